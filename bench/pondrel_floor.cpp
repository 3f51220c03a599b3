// The floor of Pondrel's start: the same welcome page, made as Pondrel makes it
// (its class, frame, size, layout table, fonts, icons and manifest), with the
// welcome text, owned by a hidden window and shown in front. Nothing else: no
// shortcut script read, no folder page, no checks. Unlike the page it closes on
// WM_CLOSE, so that each run ends at once.
#include <windows.h>

#include "common/win/fixed_page.h"
#include "common/win/hidden_owner.h"
#include "common/win/set_text.h"
#include "pondrel/win/page_layouts.h"

namespace {

using namespace pondrel_layout;

// The page's own text, byte for byte.
constexpr char kWelcomeText[] =
    "SYSTEM CHECK SUCCESSFUL\r\n"
    "The necessary Visual Basic 6 runtime files are already correctly installed on this "
    "computer.\r\n"
    "\r\n"
    "THIS INSTALLATION\r\n"
    "This drag and drop installation is all that was required to instal this program. To "
    "uninstal, just delete the program folder or use the uninstaller provided.\r\n"
    "\r\n"
    "CREATING START MENU SHORTCUTS\r\n"
    "Select a folder for a Start Menu shortcut. Shortcuts will be deleted when the program is "
    "uninstalled.";

class FloorPage final : public FixedPage {
  public:
    bool Open(HWND owner) {
        if (!CreatePage("PondrelFrontPage", "Drag and Drop Installation", kFrontPageWidth,
                        kFrontPageHeight, owner)) {
            return false;
        }
        LayOut(kFrontPageLayout);
        UseFormFonts();
        SetTextIfDifferent(Item(lblWelcome), kWelcomeText);
        SetTopmost(true);
        ShowPage(true, cmdCreateLink);
        return true;
    }

  protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_CLOSE) {
            PostQuitMessage(0);
            return 0;
        }
        return FixedPage::HandleMessage(message, wParam, lParam);
    }
    int DefaultButton() const override { return cmdCreateLink; }
};

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    HiddenOwner owner("Pondrel");
    FloorPage page;
    if (!page.Open(owner.get())) return 1;
    return RunMessageLoop(page.hwnd());
}
