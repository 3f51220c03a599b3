#include <windows.h>

#include "frm_keldor.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show) {
    FrmKeldor window;
    if (!window.Open(show)) return 1;
    return RunMessageLoop(window.hwnd());
}
