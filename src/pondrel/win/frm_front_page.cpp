#include "frm_front_page.h"

#include "common/win/set_text.h"
#include "pondrel_ids.h"

using namespace pondrel_ids;

namespace {

constexpr char kClassName[] = "PondrelFrontPage";

// In keyboard order: the button first.
constexpr ControlSpec kLayout[] = {
    {cmdCreateLink, "BUTTON", "Create Start Menu Shortcut",
     WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 1462, 2775, 2340, 450},
    {lblWelcome, "STATIC", "", WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 292, 210, 4680, 2430},
};

}  // namespace

bool FrmFrontPage::Create(HWND owner) {
    if (!CreatePage(kClassName, "Drag and Drop Installation", 5265, 3360, owner)) return false;
    LayOut(kLayout);
    UseFormFonts();
    return true;
}

void FrmFrontPage::Mirror() {
    SetTextIfDifferent(Item(lblWelcome), page_.lblWelcome);
    SetTopmost(page_.topmost);
    ShowPage(page_.visible, cmdCreateLink);
}

void FrmFrontPage::OnDpiChanged() {
    UseFormFonts();
}

int FrmFrontPage::DefaultButton() const {
    return cmdCreateLink;
}

LRESULT FrmFrontPage::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && LOWORD(wParam) == cmdCreateLink && HIWORD(wParam) == BN_CLICKED) {
        page_.CreateLinkClick();
        ui_.Refresh();
        return 0;
    }
    return FixedPage::HandleMessage(message, wParam, lParam);
}
