/*
 * A Win32 window for the uninstall page. It builds the controls from the layout table, forwards
 * button and list notifications to the FrontPage model, and copies the model's captions, list
 * selections, default button and focus back onto the controls through Mirror. Create must run
 * before Open, because Mirror does nothing until created_ is set. Static labels are owner-drawn
 * with wrapped_label, and labels and lists share one colour scheme from PaintLikeLabels.
 */
#include "frm_front_page.h"

#include <vector>

#include "common/win/process_win.h"
#include "common/win/select_object.h"
#include "common/win/set_text.h"
#include "common/win/wide_text.h"
#include "common/win/wrapped_label.h"
#include "front_page_fit.h"
#include "front_page_layout.h"

namespace {

constexpr char kClassName[] = "UninstalFrontPage";
// Posted to the page itself so that Mirror runs only after a list has finished handling its own
// notification.
constexpr UINT kMirrorMessage = WM_APP + 1;

using namespace front_page;

// The one look of the page's labels and lists: window text on the button face.
HBRUSH PaintLikeLabels(HDC dc) {
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    // A system colour brush is not to be deleted, so the same brush can be returned for every
    // colour message.
    return GetSysColorBrush(COLOR_BTNFACE);
}

void DrawLabel(const DRAWITEMSTRUCT& item) {
    FillRect(item.hDC, &item.rcItem, PaintLikeLabels(item.hDC));
    // Draws with the font the label was given, so the sub-heading's larger font applies. The style
    // bits carry the alignment, and ODS_NOACCEL hides the underlines of access keys.
    SelectedObject font(item.hDC,
                        reinterpret_cast<HGDIOBJ>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0)));
    wrapped_label::Draw(item.hDC, WindowTextOf(item.hwndItem), item.rcItem,
                        static_cast<DWORD>(GetWindowLongPtrW(item.hwndItem, GWL_STYLE)),
                        (item.itemState & ODS_NOACCEL) != 0);
}

}  // namespace

namespace uninstal {

bool FrmFrontPage::Create() {
    if (!CreatePage(kClassName, "Uninstal", kClientWidth, kClientHeight, owner_.get())) {
        return false;
    }
    LayOut(kLayout);
    MakeFontAndPicture();
    // Runs after the fonts are set, since the measured text heights depend on them.
    FitFrontPageLabels(hwnd(), dpi());
    // Set last. Until then Mirror and WM_SIZE leave the controls alone.
    created_ = true;
    return true;
}

bool FrmFrontPage::Open(int show) {
    // On failure the model has already shown its box, and the window is never shown.
    if (!page_.Open()) return false;
    // The lists are filled only here. Mirror copies just their selection.
    FillLists();
    Mirror();
    ShowWindow(hwnd(), show);
    // Showing is the page's one resize.
    page_.OnResize();
    Mirror();
    return true;
}

// The new font and picture are in place before the old ones go.
void FrmFrontPage::MakeFontAndPicture() {
    UniqueFont font = SubHeadingFont(dpi());
    SendMessageW(Item(lblSubHeading), WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
    subHeadingFont_ = std::move(font);

    int size = Px(480);
    UniqueIcon trash(static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0)));
    SendMessageW(Item(imgTrash), STM_SETICON, reinterpret_cast<WPARAM>(trash.get()), 0);
    trash_ = std::move(trash);
    SetWindowPos(Item(imgTrash), nullptr, Px(255), Px(60), size, size,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void FrmFrontPage::OnDpiChanged() {
    MakeFontAndPicture();
    FitFrontPageLabels(hwnd(), dpi());
}

HWND FrmFrontPage::ItemOf(Control control) const {
    switch (control) {
        case Control::cmdUninstal:
            return Item(cmdUninstal);
        case Control::cmdCancel:
            return Item(cmdCancel);
        case Control::lstFiles:
            return Item(lstFiles);
        case Control::lstLinks:
            return Item(lstLinks);
        case Control::None:
            break;
    }
    return nullptr;
}

int FrmFrontPage::DefaultButton() const {
    // The model only ever returns cmdUninstal or cmdCancel, so ItemOf finds a window here.
    return GetDlgCtrlID(ItemOf(page_.DefaultButton()));
}

std::array<std::pair<int, const ListBox*>, 2> FrmFrontPage::Lists() const {
    return {{{lstFiles, &page_.lstFiles}, {lstLinks, &page_.lstLinks}}};
}

void FrmFrontPage::FillLists() {
    for (auto [id, list] : Lists()) {
        HWND box = Item(id);
        // A log can list thousands of files: fill the list in one go, drawn once.
        SendMessageW(box, WM_SETREDRAW, FALSE, 0);
        SendMessageW(box, LB_RESETCONTENT, 0, 0);
        std::vector<std::wstring> items;
        items.reserve(list->items.size());
        std::size_t bytes = 0;
        for (const auto& item : list->items) {
            items.push_back(Wide(item));
            // Each string counts its terminator. For example, L"a.txt" takes (5 + 1) * 2 = 12
            // bytes toward the LB_INITSTORAGE reservation.
            bytes += (items.back().size() + 1) * sizeof(wchar_t);
        }
        SendMessageW(box, LB_INITSTORAGE, items.size(), bytes);
        for (const auto& item : items) {
            SendMessageW(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
        }
        SendMessageW(box, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(box, nullptr, TRUE);
    }
}

void FrmFrontPage::Mirror() {
    if (!created_) return;
    bool newHeadings = SetTextIfDifferent(Item(lblSubHeading), page_.lblSubHeading.caption);
    newHeadings |= SetTextIfDifferent(Item(lblHeading), page_.lblHeading.caption);
    if (newHeadings) FitFrontPageLabels(hwnd(), dpi());
    SetTextIfDifferent(Item(lblStartMenuFolder), page_.lblStartMenuFolder.caption);
    SetTextIfDifferent(Item(lblDeskTopLink), page_.lblDeskTopLink.caption);
    for (auto [id, list] : Lists()) {
        // A list's current is -1 after any list event, so LB_SETCURSEL with -1 clears whatever the
        // user selected.
        if (SendMessageW(Item(id), LB_GETCURSEL, 0, 0) != list->current) {
            SendMessageW(Item(id), LB_SETCURSEL, list->current, 0);
        }
    }
    Control defaultButton = page_.DefaultButton();
    for (Control button : {Control::cmdUninstal, Control::cmdCancel}) {
        // Exactly one of the two buttons carries BS_DEFPUSHBUTTON, the one the model names.
        DWORD style = button == defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        SendMessageW(ItemOf(button), BM_SETSTYLE, style, TRUE);
    }
    HWND focus = ItemOf(page_.focus);
    // Control::None gives no window, so nothing takes the focus.
    if (focus && IsWindowVisible(hwnd()) && GetFocus() != focus) SetFocus(focus);
}

void FrmFrontPage::Finish(Ending ending) {
    if (ending == Ending::End) EndProgram();
    // Mirror follows every outcome, so after a Stay from the confirm box the window still matches
    // the model.
    Mirror();
}

void FrmFrontPage::OnCommand(int id, int code) {
    switch (id) {
        case cmdUninstal:
        case cmdCancel:
            if (code == BN_CLICKED) {
                Finish(id == cmdUninstal ? page_.OnUninstalClick() : page_.OnCancelClick());
            } else if (code == BN_SETFOCUS) {
                page_.OnButtonFocus(id == cmdUninstal ? Control::cmdUninstal : Control::cmdCancel);
                Mirror();
            }
            break;
        case lstFiles:
        case lstLinks:
            // All three notifications only clear the selection and put the focus back on
            // cmdUninstal.
            if (code == LBN_SELCHANGE || code == LBN_DBLCLK || code == LBN_SETFOCUS) {
                page_.OnListEvent(id == lstFiles ? Control::lstFiles : Control::lstLinks);
                // Moving the focus while the list is still handling its own click or
                // focus change would confuse it: mirror once it is done.
                PostMessageW(hwnd(), kMirrorMessage, 0, 0);
            }
            break;
    }
}

LRESULT FrmFrontPage::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            // Esc arrives as IDCANCEL and presses nothing.
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case kMirrorMessage:
            Mirror();
            return 0;
        case WM_SIZE:
            // Sizes before creation or while hidden are ignored. Open handles the first showing
            // itself.
            if (created_ && IsWindowVisible(hwnd())) {
                page_.OnResize();
                Mirror();
            }
            return 0;
        case WM_ACTIVATE:
            // Back from a box or another program: the focus goes where the page has it.
            if (LOWORD(wParam) != WA_INACTIVE && ItemOf(page_.focus)) {
                SetFocus(ItemOf(page_.focus));
                // Returning here skips the base handling, so the focus stays on the page's
                // control.
                return 0;
            }
            break;
        case WM_QUERYENDSESSION:
            return TRUE;  // the page may be closed, and so may the session end
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORSTATIC:
            return reinterpret_cast<LRESULT>(PaintLikeLabels(reinterpret_cast<HDC>(wParam)));
        case WM_DRAWITEM: {
            const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            // Only owner-drawn statics are drawn here. Other owner-drawn items go to FixedPage.
            if (item.CtlType != ODT_STATIC) break;
            DrawLabel(item);
            return TRUE;
        }
        case WM_CLOSE:
            Finish(page_.OnClose());
            return 0;
    }
    return FixedPage::HandleMessage(message, wParam, lParam);
}

}  // namespace uninstal
