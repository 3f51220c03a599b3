/*
 * Makes fonts for a given DPI, either a named face at a set size or the system's message font, and
 * hands one font to every child of a window.
 */
#include "font_at_dpi.h"

#include <algorithm>

#include "wide_text.h"

UniqueFont FontAtDpi(UINT dpi, const char* face, int hundredthsOfPoint, bool bold, bool underline) {
    LOGFONTW font{};
    if (face) {
        font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        const std::wstring name = Wide(face);
        // At most LF_FACESIZE - 1 characters go in, so the zeroed LOGFONT keeps its terminator.
        std::copy_n(name.begin(), std::min<std::size_t>(name.size(), LF_FACESIZE - 1),
                    font.lfFaceName);
    } else {
        // SystemParametersInfoForDpi has only a wide form.
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        if (SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi)) {
            font = metrics.lfMessageFont;
        } else {
            font.lfHeight = -MulDiv(8, static_cast<int>(dpi), 72);
            lstrcpyW(font.lfFaceName, L"MS Shell Dlg 2");
        }
    }
    // Names beyond ASCII in the ANSI code page need the font's own character set.
    font.lfCharSet = DEFAULT_CHARSET;
    // A negative height asks for the character height: 825 at 96 DPI gives 825*96/7200 = 11
    // pixels, and at 144 DPI 16.5, which MulDiv rounds to 17.
    if (hundredthsOfPoint) font.lfHeight = -MulDiv(hundredthsOfPoint, static_cast<int>(dpi), 7200);
    font.lfWeight = bold ? FW_BOLD : (face ? FW_NORMAL : font.lfWeight);
    font.lfUnderline = underline;
    return UniqueFont(CreateFontIndirectW(&font));
}

namespace {

BOOL CALLBACK SetFontOf(HWND child, LPARAM font) {
    SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
    return TRUE;
}

}  // namespace

void SetChildFonts(HWND parent, HFONT font) {
    EnumChildWindows(parent, SetFontOf, reinterpret_cast<LPARAM>(font));
}
