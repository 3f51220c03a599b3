#pragma once
#include <windows.h>

#include <string>

// Word-wrapped, centred label text that the window draws itself (SS_OWNERDRAW).
// A static wraps and clips at its own width, but some faces ink past the width
// they report for a line (under Wine, Tahoma at 14 pixels: 3 to 4 % of a line
// of this kit's texts), so the text wraps within margins wide enough for its
// ink. The layout code and its tests measure through these functions too.
namespace wrapped_label {

// The width the text wraps to in a label `width` pixels wide, in the font
// selected in `dc`: a column each side, more where the ink needs it.
int WrapWidth(HDC dc, const std::string& text, int width, DWORD labelStyle);

// The text's size when wrapped as a label `width` wide draws it, in the font
// selected in `dc`. The label's SS_NOPREFIX shows '&' as it is.
SIZE Measure(HDC dc, const std::string& text, int width, DWORD labelStyle);

// Draws the text in the place, from its top, each line centred; access keys are
// underlined unless `hideAccessKeys` (or SS_NOPREFIX).
void Draw(HDC dc, const std::string& text, const RECT& place, DWORD labelStyle,
          bool hideAccessKeys);

}  // namespace wrapped_label
