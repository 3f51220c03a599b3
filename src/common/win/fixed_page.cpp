/*
 * Builds fixed page windows on BaseWindow. CreatePage registers the class, creates the framed
 * window, trims its system menu and loads the icons; UseIcons runs again after each DPI change,
 * and UseFormFonts refits every control's font to the current DPI. HandleMessage refuses moves,
 * closing and session end, gives the dialog keyboard handling its default button, and keeps the
 * keyboard focus across deactivation.
 */
#include "fixed_page.h"

#include <utility>

bool FixedPage::CreatePage(const char* className, const char* caption, int clientWidthTwips,
                           int clientHeightTwips, HWND owner) {
    // No class icons: the window gets its own through WM_SETICON, sized for its DPI.
    RegisterClass(className, nullptr, nullptr, GetSysColorBrush(COLOR_BTNFACE));
    if (!Create(className, caption, WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, clientWidthTwips,
                clientHeightTwips, owner)) {
        return false;
    }
    // Only these command ids go; moves are also refused in HandleMessage.
    HMENU menu = GetSystemMenu(hwnd(), FALSE);
    for (UINT command : {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE}) {
        DeleteMenu(menu, command, MF_BYCOMMAND);
    }
    UseIcons();
    return true;
}

// The program's icon in the sizes the window's DPI asks for; the window lets go of
// the old ones before they are destroyed.
void FixedPage::UseIcons() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    auto load = [&](int size) {
        return UniqueIcon(static_cast<HICON>(
            LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0)));
    };
    UniqueIcon icon = load(GetSystemMetricsForDpi(SM_CXICON, dpi()));
    UniqueIcon smallIcon = load(GetSystemMetricsForDpi(SM_CXSMICON, dpi()));
    SendMessageW(hwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon.get()));
    SendMessageW(hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon.get()));
    // Swapping hands the previous icons to the locals, which destroy them on return, after the
    // window already holds the new ones.
    std::swap(icon_, icon);
    std::swap(smallIcon_, smallIcon);
}

namespace {

struct FontSwap {
    HFONT oldBold, oldLink;
    HFONT form, bold, link;
};

BOOL CALLBACK SwapFontOf(HWND child, LPARAM lParam) {
    const auto& swap = *reinterpret_cast<const FontSwap*>(lParam);
    auto had = reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0));
    // A label that had the old bold font gets the new bold, one with the old link font the new
    // link, and every other control (a null font too) the form font.
    HFONT font = had && had == swap.oldBold   ? swap.bold
                 : had && had == swap.oldLink ? swap.link
                                              : swap.form;
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    return TRUE;
}

}  // namespace

void FixedPage::UseFormFonts() {
    Fonts next{PageFont(dpi(), false, false), PageFont(dpi(), true, false),
               PageFont(dpi(), false, true)};
    FontSwap swap{fonts_.bold.get(), fonts_.link.get(), next.form.get(), next.bold.get(),
                  next.link.get()};
    EnumChildWindows(hwnd(), SwapFontOf, reinterpret_cast<LPARAM>(&swap));
    // The old fonts go only now that no control has them.
    std::swap(fonts_, next);
}

void FixedPage::SetTopmost(bool topmost) {
    // topmost_ starts false, so an early SetTopmost(false) makes no call.
    if (topmost == topmost_) return;
    topmost_ = topmost;
    SetWindowPos(hwnd(), topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void FixedPage::ShowPage(bool visible, int firstFocus) {
    // Only a change of visibility acts, so a second show leaves the focus alone.
    bool shown = IsWindowVisible(hwnd());
    if (visible && !shown) {
        ShowWindow(hwnd(), SW_SHOW);
        SetForegroundWindow(hwnd());
        SetFocus(Item(firstFocus));
    } else if (!visible && shown) {
        ShowWindow(hwnd(), SW_HIDE);
    }
}

LRESULT FixedPage::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SYSCOMMAND:
            // The low four bits of wParam are the system's own; a title-bar drag sends SC_MOVE
            // with them set, which the mask still catches.
            if ((wParam & 0xFFF0) == SC_MOVE) return 0;
            break;
        case WM_CLOSE:
            return 0;  // every request to close the page is refused
        case WM_QUERYENDSESSION:
            return FALSE;
        case DM_GETDEFID:
            return MAKELRESULT(DefaultButton(), DC_HASDEFID);
        case WM_DPICHANGED: {
            LRESULT result = BaseWindow::HandleMessage(message, wParam, lParam);
            UseIcons();
            return result;
        }
        case WM_ACTIVATE:
            // Back from a box or another program, the keyboard goes where it was.
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus && IsChild(hwnd(), focus)) savedFocus_ = focus;
            } else if (savedFocus_ && IsWindow(savedFocus_)) {
                // Returning 0 skips the base handling, so the restored focus is not moved again.
                SetFocus(savedFocus_);
                return 0;
            }
            break;
    }
    return BaseWindow::HandleMessage(message, wParam, lParam);
}
