/*
 * Opens the welcome page's window and keeps it in step with the FrontPage state. Create lays out
 * the controls before UseFormFonts, which sets the font only on controls that exist. The button's
 * click goes to the page, and then ui_.Refresh mirrors both pages, since the click can change the
 * folder page too.
 */
#include "frm_front_page.h"

#include "common/win/set_text.h"
#include "page_layouts.h"
#include "pondrel_ids.h"

using namespace pondrel_ids;
using namespace pondrel_layout;

namespace {

constexpr char kClassName[] = "PondrelFrontPage";

}  // namespace

namespace pondrel {

bool FrmFrontPage::Create(HWND owner) {
    if (!CreatePage(kClassName, "Drag and Drop Installation", kFrontPageWidth, kFrontPageHeight,
                    owner)) {
        return false;
    }
    LayOut(kFrontPageLayout);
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

}  // namespace pondrel
