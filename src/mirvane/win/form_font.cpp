/*
 * Makes the forms' 8-point font at a DPI and gives one font to every child window of a parent.
 */
#include "form_font.h"

UniqueFont FormFont(UINT dpi) {
    // A negative height asks for character height: at 96 DPI this is -MulDiv(8, 96, 72) = -11
    // pixels.
    return UniqueFont(CreateFontA(-MulDiv(8, static_cast<int>(dpi), 72), 0, 0, 0, FW_NORMAL, FALSE,
                                  FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS,
                                  "MS Sans Serif"));
}

namespace {

BOOL CALLBACK SetFontOf(HWND child, LPARAM font) {
    SendMessageA(child, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
    return TRUE;
}

}  // namespace

void SetChildFonts(HWND parent, HFONT font) {
    EnumChildWindows(parent, SetFontOf, reinterpret_cast<LPARAM>(font));
}
