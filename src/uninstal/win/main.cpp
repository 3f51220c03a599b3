#include <windows.h>

#include "common/win/file_system_win.h"
#include "common/win/message_box_win.h"
#include "common/win/process_win.h"
#include "frm_front_page.h"
#include "uninstal_system_win.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show) {
    FileSystemWin fs;
    MessageBoxesWin boxes;
    UninstalSystemWin system;
    uninstal::FrontPage page(fs, boxes, system);
    uninstal::FrmFrontPage window(page);
    if (!window.Create()) return 1;
    system.SetWindow(window.hwnd());
    // The fatal box of the loading stands alone: the page is never shown then.
    if (!window.Open(show)) EndProgram();
    boxes.SetOwner(window.hwnd());
    return RunMessageLoop(window.hwnd());
}
