#include <windows.h>

#include "common/win/base_window.h"
#include "common/win/file_system_win.h"
#include "common/win/system_win.h"

namespace {

constexpr char kClassName[] = "PondrelFrontPage";

class FrmFrontPage final : public BaseWindow {
  public:
    bool Open(int show) {
        HINSTANCE instance = GetModuleHandleA(nullptr);
        RegisterClass(kClassName, LoadIconA(instance, MAKEINTRESOURCEA(1)), nullptr,
                      GetSysColorBrush(COLOR_BTNFACE));
        if (!Create(kClassName, "Drag and Drop Installation", WS_CAPTION | WS_SYSMENU,
                    WS_EX_DLGMODALFRAME, 5265, 3360)) {
            return false;
        }
        ShowWindow(hwnd(), show);
        return true;
    }

  protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_CLOSE) return 0;  // the welcome page cannot be closed
        return BaseWindow::HandleMessage(message, wParam, lParam);
    }
};

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show) {
    FileSystemWin fs;
    std::string folder = ProgramFolder();
    fs.DeleteFiles(folder + "\\CheckPeg");
    if (!fs.ReadFile(folder + "\\Links.lst")) {
        ShowMessageBox(nullptr,
                       {"Shortcut script is corrupted. Start Menu links must be created manually.",
                        "Corrupted file error", Buttons::Ok, Icon::Error});
        EndProgram();
    }
    FrmFrontPage page;
    if (!page.Open(show)) return 1;
    return RunMessageLoop(page.hwnd());
}
