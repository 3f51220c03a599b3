/*
 * Gives the installer's pages a shared window frame. CreatePage registers the class and opens a
 * fixed-size dialog-style window with a caption. Later calls set the window's fonts, its z-order
 * and its visibility. HandleMessage refuses moving, closing and the end of the session, and it
 * answers the dialog manager's question about the default button through the derived class's
 * DefaultButton. It also keeps the keyboard focus in savedFocus_ while the window is inactive.
 * UseFormFonts needs the controls to exist already, because it reaches only the children present
 * when it runs.
 */
#include "fixed_page.h"

bool FixedPage::CreatePage(const char* className, const char* caption, int clientWidthTwips,
                           int clientHeightTwips, HWND owner) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    // Icon resource 1 is loaded twice: once at the default size and once at the small-icon size
    // the system metrics give. The background is the button-face brush.
    RegisterClass(className, LoadIconA(instance, MAKEINTRESOURCEA(1)),
                  static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(1), IMAGE_ICON,
                                                GetSystemMetrics(SM_CXSMICON),
                                                GetSystemMetrics(SM_CYSMICON), 0)),
                  GetSysColorBrush(COLOR_BTNFACE));
    if (!Create(className, caption, WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, clientWidthTwips,
                clientHeightTwips, owner)) {
        return false;
    }
    // Takes the restore, move, size, minimise and maximise entries out of the window menu;
    // HandleMessage refuses moving as well.
    HMENU menu = GetSystemMenu(hwnd(), FALSE);
    for (UINT command : {SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE}) {
        DeleteMenu(menu, command, MF_BYCOMMAND);
    }
    return true;
}

UniqueFont PageFont(UINT dpi, bool bold, bool underline) {
    LOGFONTA font{};
    // A negative height asks for the character height of 8.25 points at this DPI, which is 825 ×
    // dpi / 7200, for example 11 pixels at 96 DPI.
    font.lfHeight = -MulDiv(825, static_cast<int>(dpi), 7200);
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfUnderline = underline;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    lstrcpyA(font.lfFaceName, "MS Sans Serif");
    return UniqueFont(CreateFontIndirectA(&font));
}

namespace {

BOOL CALLBACK SetFontOf(HWND child, LPARAM font) {
    SendMessageA(child, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
    return TRUE;
}

}  // namespace

void FixedPage::UseFormFonts() {
    formFont_ = PageFont(dpi(), false, false);
    boldFont_ = PageFont(dpi(), true, false);
    linkFont_ = PageFont(dpi(), false, true);
    // Only the plain font goes to every child; the bold and link fonts wait for the callers of
    // boldFont and linkFont.
    EnumChildWindows(hwnd(), SetFontOf, reinterpret_cast<LPARAM>(formFont_.get()));
}

void FixedPage::SetTopmost(bool topmost) {
    // topmost_ starts false, as a new window is not topmost, so repeated mirroring calls
    // SetWindowPos only on a change.
    if (topmost == topmost_) return;
    topmost_ = topmost;
    SetWindowPos(hwnd(), topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void FixedPage::ShowPage(bool visible, int firstFocus) {
    // Acting only on a change keeps a repeated call from bringing the page to the front and moving
    // the focus again.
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
            // The system uses the low four bits of the command, hence the mask.
            if ((wParam & 0xFFF0) == SC_MOVE) return 0;
            break;
        case WM_CLOSE:
            return 0;  // every request to close the page is refused
        case WM_QUERYENDSESSION:
            return FALSE;
        case DM_GETDEFID:
            // IsDialogMessage asks for this to learn which button Enter presses.
            return MAKELRESULT(DefaultButton(), DC_HASDEFID);
        case WM_ACTIVATE:
            // Back from a box or another program, the keyboard goes where it was.
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus && IsChild(hwnd(), focus)) savedFocus_ = focus;
            } else if (savedFocus_ && IsWindow(savedFocus_)) {
                SetFocus(savedFocus_);
                // Returning here skips the base handling, so the restored focus stands.
                return 0;
            }
            break;
    }
    return BaseWindow::HandleMessage(message, wParam, lParam);
}
