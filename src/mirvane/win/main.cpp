#include <windows.h>

#include "common/win/callback_guard.h"
#include "frm_keldor.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show) {
    // The start-up backup runs here, before any window procedure.
    return Guarded([&] {
        mirvane::FrmKeldor window;
        if (!window.Open(show)) return 1;
        return RunMessageLoop(window.hwnd());
    });
}
