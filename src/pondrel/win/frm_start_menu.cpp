#include "frm_start_menu.h"

#include <algorithm>

#include "common/win/process_win.h"
#include "common/win/select_object.h"
#include "common/win/set_text.h"
#include "common/win/wide_text.h"
#include "common/win/window_dc.h"
#include "link_accessible.h"
#include "page_layouts.h"
#include "pondrel_ids.h"

using namespace pondrel_ids;
using namespace pondrel_layout;

namespace {

constexpr char kClassName[] = "PondrelStartMenu";
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr int kOutOfSightTwips = 800;
constexpr int kCheckGapTwips = 120;  // between the check box and the link
// The least room a label that grows keeps to the page's edges.
constexpr int kMarginTwips = 60;

// The name box holds any folder name: its text goes through the wide calls.
std::wstring BoxText(HWND edit) {
    int length = GetWindowTextLengthW(edit);
    std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
    length = GetWindowTextW(edit, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    return text;
}

}  // namespace

namespace pondrel {

bool FrmStartMenu::Create(HWND owner) {
    if (!CreatePage(kClassName, "Creating Start Menu Links", kStartMenuWidth, kStartMenuHeight,
                    owner)) {
        return false;
    }
    LayOut(kStartMenuLayout);
    MakeAccessibleLink(Item(lblUseDefaultFolderName));
    MakeFonts();
    CheckDlgButton(hwnd(), chkDesktopLink, BST_CHECKED);
    // The name box drops the characters a folder name may not hold as they are
    // typed; pasted text passes and is checked when the folder is made.
    HWND edit = Item(txtSubFolder);
    SetWindowLongPtrW(edit, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    editProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubFolderProc)));
    return true;
}

void FrmStartMenu::MakeFonts() {
    UseFormFonts();
    for (int id : {lblAlreadyExists, lblRemoveAdvice}) {
        SendMessageA(Item(id), WM_SETFONT, reinterpret_cast<WPARAM>(boldFont()), TRUE);
    }
    SendMessageA(Item(lblUseDefaultFolderName), WM_SETFONT, reinterpret_cast<WPARAM>(linkFont()),
                 TRUE);
    FitLabels();
}

// The labels were laid out for a narrow bitmap font; where the face at hand is
// wider they grow to show their whole text, into the free space beside them.
void FrmStartMenu::FitLabels() {
    auto textSize = [](HWND label, UINT format, int width) {
        const std::string text = WindowTextOf(label);
        WindowDc dc(label);
        SelectedObject measured(dc.get(),
                                reinterpret_cast<HGDIOBJ>(SendMessageA(label, WM_GETFONT, 0, 0)));
        RECT rect{0, 0, width, 0};
        DrawTextA(dc.get(), text.c_str(), static_cast<int>(text.size()), &rect,
                  format | DT_CALCRECT);
        return SIZE{rect.right, rect.bottom};
    };
    auto place = [&](int id) {
        RECT rect;
        GetWindowRect(Item(id), &rect);
        MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    };
    const RECT edit = place(txtSubFolder);

    // The heading wraps onto as many lines as it needs above the name box and the
    // flashing label (hidden or not, it comes back); what does not fit below its
    // place it takes from the free room above.
    RECT heading = place(lblHeading);
    SIZE size =
        textSize(Item(lblHeading), DT_WORDBREAK | DT_NOPREFIX, heading.right - heading.left);
    int bottom = std::min<int>(edit.top - 1, place(lblAlreadyExists).top);
    int height = std::max<int>(size.cy, heading.bottom - heading.top);
    int top = std::max<int>(Px(kMarginTwips), std::min<int>(heading.top, bottom - height));
    SetWindowPos(Item(lblHeading), nullptr, heading.left, top, heading.right - heading.left,
                 std::min(height, bottom - top), SWP_NOZORDER | SWP_NOACTIVATE);

    // The name label takes the size of its text and stays clear of the box.
    RECT name = place(lblStartMenuFolderName);
    size = textSize(Item(lblStartMenuFolderName), DT_SINGLELINE | DT_NOPREFIX, 0);
    int left = std::min<int>(name.left, edit.left - size.cx);
    SetWindowPos(Item(lblStartMenuFolderName), nullptr, std::max(0, left), name.top, size.cx,
                 size.cy, SWP_NOZORDER | SWP_NOACTIVATE);

    RECT link = place(lblUseDefaultFolderName);
    size = textSize(Item(lblUseDefaultFolderName), DT_SINGLELINE | DT_NOPREFIX, 0);
    SetWindowPos(Item(lblUseDefaultFolderName), nullptr, 0, 0,
                 std::max<int>(size.cx, link.right - link.left), link.bottom - link.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

    // The check box takes the free room up to the link: some faces draw wider
    // than they measure, and a button clips its text at its edge.
    RECT check = place(chkDesktopLink);
    int right = std::max<int>(check.right, link.left - Px(kCheckGapTwips));
    SetWindowPos(Item(chkDesktopLink), nullptr, 0, 0, right - check.left, check.bottom - check.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FrmStartMenu::OnDpiChanged() {
    MakeFonts();
}

int FrmStartMenu::DefaultButton() const {
    return cmdExit;
}

LRESULT CALLBACK FrmStartMenu::SubFolderProc(HWND edit, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
    auto* self = reinterpret_cast<FrmStartMenu*>(GetWindowLongPtrW(edit, GWLP_USERDATA));
    // The characters the page drops are all ASCII; every other letter passes.
    if (message == WM_CHAR && wParam < 0x80 &&
        !self->page_.SubFolderKeyPress(static_cast<char>(wParam))) {
        return 0;
    }
    return CallWindowProcW(self->editProc_, edit, message, wParam, lParam);
}

void FrmStartMenu::Act(pondrel::Ending ending) {
    if (ending == pondrel::Ending::End) EndProgram();
    Mirror();
}

void FrmStartMenu::MirrorSubFolderText() {
    HWND edit = Item(txtSubFolder);
    const std::wstring shown = BoxText(edit);
    const std::wstring text = Wide(page_.txtSubFolder.text);
    if (shown == text) return;
    DWORD caret = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
    // When leading blanks were taken off, the caret keeps its place in the rest;
    // any other new text puts it at the end.
    DWORD place = static_cast<DWORD>(text.size());
    if (shown.size() > text.size() && shown.ends_with(text)) {
        DWORD removed = static_cast<DWORD>(shown.size() - text.size());
        place = caret > removed ? caret - removed : 0;
    }
    mirroring_ = true;
    SetWindowTextW(edit, text.c_str());
    mirroring_ = false;
    SendMessageW(edit, EM_SETSEL, place, place);
}

void FrmStartMenu::Mirror() {
    MirrorSubFolderText();
    if (page_.txtSubFolder.existsLook != existsLook_) {
        existsLook_ = page_.txtSubFolder.existsLook;
        InvalidateRect(Item(txtSubFolder), nullptr, TRUE);
    }
    SetTextIfDifferent(Item(lblAlreadyExists), page_.lblAlreadyExists);
    HWND label = Item(lblAlreadyExists);
    if (static_cast<bool>(IsWindowVisible(label)) != page_.lblAlreadyExistsVisible) {
        ShowWindow(label, page_.lblAlreadyExistsVisible ? SW_SHOWNA : SW_HIDE);
    }
    if (page_.tmrFlashInterval != flashInterval_) {
        flashInterval_ = page_.tmrFlashInterval;
        if (flashInterval_) {
            SetTimer(hwnd(), kTmrFlash, static_cast<UINT>(flashInterval_), nullptr);
        } else {
            KillTimer(hwnd(), kTmrFlash);
        }
    }
    HWND desktopBox = Item(chkDesktopLink);
    if (static_cast<bool>(IsWindowEnabled(desktopBox)) != page_.chkDesktopLinkEnabled) {
        EnableWindow(desktopBox, page_.chkDesktopLinkEnabled);
    }
    bool checked = IsDlgButtonChecked(hwnd(), chkDesktopLink) == BST_CHECKED;
    if (checked != page_.chkDesktopLink) {
        CheckDlgButton(hwnd(), chkDesktopLink, page_.chkDesktopLink ? BST_CHECKED : BST_UNCHECKED);
    }
    SetTopmost(page_.topmost);
    if (page_.outOfSight) {
        RECT place;
        GetWindowRect(hwnd(), &place);
        int right = GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN);
        if (place.left < right) {
            SetWindowPos(hwnd(), nullptr, right + Px(kOutOfSightTwips), place.top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    ShowPage(page_.visible, cmdExit);
    // Repainted at once: the page is not drawn again while the shortcuts are made.
    RedrawWindow(hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void FrmStartMenu::OnCommand(int id, int code) {
    switch (id) {
        case txtSubFolder:
            if (code == EN_CHANGE && !mirroring_) {
                page_.SubFolderChange(Utf8(BoxText(Item(txtSubFolder))));
                Mirror();
            }
            break;
        case chkDesktopLink:
            if (code == BN_CLICKED) {
                page_.DesktopLinkClick(IsDlgButtonChecked(hwnd(), chkDesktopLink) == BST_CHECKED);
            }
            break;
        case lblUseDefaultFolderName:
            if (code == STN_CLICKED) {
                page_.UseDefaultFolderNameClick();
                Mirror();
            }
            break;
        case cmdExit:
            if (code == BN_CLICKED) Act(page_.CreateShortcutClick());
            break;
        case cmdNO:
            if (code == BN_CLICKED) Act(page_.ExitWithoutShortcutClick());
            break;
    }
}

LRESULT FrmStartMenu::OnControlColour(HDC dc, HWND control) {
    int id = GetDlgCtrlID(control);
    if (id == txtSubFolder) {
        if (page_.txtSubFolder.existsLook) {
            SetBkColor(dc, kRed);
            SetTextColor(dc, kWhite);
            return reinterpret_cast<LRESULT>(existsBrush_.get());
        }
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    }
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
    if (id == lblAlreadyExists) text = kRed;
    if (id == lblUseDefaultFolderName) text = kBlue;
    SetTextColor(dc, text);
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

LRESULT FrmStartMenu::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_TIMER:
            if (wParam == kTmrFlash) {
                page_.FlashTimer();
                Mirror();
            }
            return 0;
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
            return OnControlColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        case WM_SETCURSOR:
            if (reinterpret_cast<HWND>(wParam) == Item(lblUseDefaultFolderName)) {
                SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_HAND)));
                return TRUE;
            }
            break;
    }
    return FixedPage::HandleMessage(message, wParam, lParam);
}

}  // namespace pondrel
