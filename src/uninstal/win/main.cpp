#include <windows.h>

#include "common/win/base_window.h"
#include "common/win/file_system_win.h"
#include "common/win/system_win.h"

namespace {

constexpr char kClassName[] = "UninstalFrontPage";

class FrmFrontPage final : public BaseWindow {
public:
    bool Open(int show) {
        HINSTANCE instance = GetModuleHandleA(nullptr);
        RegisterClass(kClassName, LoadIconA(instance, MAKEINTRESOURCEA(1)), nullptr,
                      GetSysColorBrush(COLOR_BTNFACE));
        if (!Create(kClassName, "Uninstal", WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, 6165,
                    4425)) {
            return false;
        }
        ShowWindow(hwnd(), show);
        return true;
    }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_DESTROY) {
            PostQuitMessage(0);
            return 0;
        }
        return BaseWindow::HandleMessage(message, wParam, lParam);
    }
};

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show) {
    FileSystemWin fs;
    if (!fs.ReadFile(ProgramFolder() + "\\Instal.log")) {
        ShowMessageBox(nullptr, {"A fatal error occurred in the uninstalling script. Operation aborted.",
                                 "Fatal error occurred", Buttons::Ok, Icon::Error, false, true});
        EndProgram();
    }
    FrmFrontPage page;
    if (!page.Open(show)) return 1;
    return RunMessageLoop(page.hwnd());
}
