#include "wrapped_label.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "pixels_info.h"
#include "select_object.h"
#include "unique_handle.h"
#include "wide_text.h"

namespace wrapped_label {
namespace {

UINT Format(DWORD labelStyle) {
    UINT format = DT_WORDBREAK | DT_EXPANDTABS;
    if (labelStyle & SS_NOPREFIX) format |= DT_NOPREFIX;
    return format;
}

// Where the text goes in a label: the label's width less equal margins.
RECT WrapRect(const RECT& place, int wrapWidth) {
    int left = place.left + (place.right - place.left - wrapWidth) / 2;
    return {left, place.top, left + wrapWidth, place.bottom};
}

void DrawIn(HDC dc, const std::wstring& text, const RECT& place, int wrapWidth, UINT format) {
    RECT rect = WrapRect(place, wrapWidth);
    // The ink may pass the wrap rectangle; only the label's own edges clip it.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
              format | DT_CENTER | DT_NOCLIP);
}

// How many columns of the text's ink, wrapped to `wrapWidth` in a label `width`
// wide, fall on or past the label's outermost columns. No call reports the ink:
// the text is drawn off the screen and looked at.
int InkOnEdges(HDC dc, const std::wstring& text, int width, int wrapWidth, UINT format) {
    RECT size{0, 0, wrapWidth, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &size, format | DT_CALCRECT);
    int pad = width / 4 + 16;
    BITMAPINFO info = PixelsInfo(width + 2 * pad, static_cast<int>(std::max(1L, size.bottom)));
    void* bits = nullptr;
    UniqueDc memory(CreateCompatibleDC(dc));
    UniqueBitmap bitmap(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!memory || !bitmap) return 0;
    const int columns = info.bmiHeader.biWidth;
    const int rows = -info.bmiHeader.biHeight;
    int first = columns, last = -1;
    {
        SelectedObject canvas(memory.get(), bitmap.get());
        SelectedObject font(memory.get(), GetCurrentObject(dc, OBJ_FONT));
        RECT all{0, 0, columns, rows};
        FillRect(memory.get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SetTextColor(memory.get(), RGB(0, 0, 0));
        SetBkMode(memory.get(), TRANSPARENT);
        DrawIn(memory.get(), text, {pad, 0, pad + width, rows}, wrapWidth, format);
        GdiFlush();
        const auto* pixels = static_cast<const DWORD*>(bits);
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < columns; ++x) {
                if ((pixels[y * columns + x] & 0xFFFFFF) == 0xFFFFFF) continue;
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    if (last < 0) return 0;
    return std::max({0, pad + 1 - first, last - (pad + width - 2)});
}

}  // namespace

int WrapWidth(HDC dc, const std::string& text, int width, DWORD labelStyle) {
    // Each answer costs a few drawings off the screen: it is worked out once per
    // text, width, style and font, not at every paint.
    struct Known {
        std::string text;
        int width;
        DWORD style;
        LOGFONTW font;
        int wrapWidth;
    };
    static std::vector<Known> known;
    LOGFONTW font{};
    GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof font, &font);
    for (const Known& k : known) {
        if (k.width == width && k.style == labelStyle && k.text == text &&
            std::memcmp(&k.font, &font, sizeof font) == 0) {
            return k.wrapWidth;
        }
    }
    // One column each side keeps the ink off the label's edges where the face
    // inks within the width it reports; narrower where it does not.
    int wrapWidth = width - 2;
    const std::wstring wide = Wide(text);
    for (int round = 0; round < 8 && wrapWidth > 0; ++round) {
        int over = InkOnEdges(dc, wide, width, wrapWidth, Format(labelStyle));
        if (over == 0) break;
        wrapWidth -= 2 * over;
    }
    wrapWidth = std::max(0, wrapWidth);
    known.push_back({text, width, labelStyle, font, wrapWidth});
    return wrapWidth;
}

SIZE Measure(HDC dc, const std::string& text, int width, DWORD labelStyle) {
    RECT rect{0, 0, WrapWidth(dc, text, width, labelStyle), 0};
    const std::wstring wide = Wide(text);
    DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &rect,
              Format(labelStyle) | DT_CALCRECT);
    return {rect.right, rect.bottom};
}

void Draw(HDC dc, const std::string& text, const RECT& place, DWORD labelStyle,
          bool hideAccessKeys) {
    UINT format = Format(labelStyle) | (hideAccessKeys ? DT_HIDEPREFIX : 0);
    DrawIn(dc, Wide(text), place, WrapWidth(dc, text, place.right - place.left, labelStyle),
           format);
}

}  // namespace wrapped_label
