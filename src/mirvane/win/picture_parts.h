#pragma once
#include "canvas.h"

namespace mirvane {

// The single drawings, each on a canvas in its own design size (its pixels at
// 96 DPI). Enabled drawings use colour, disabled ones light grey.
inline constexpr COLORREF kArrowRed = RGB(255, 0, 0);
inline constexpr COLORREF kArrowGrey = RGB(192, 192, 192);

void DrawBentArrow(Canvas& canvas, bool turnUp, COLORREF colour);  // 55 x 55
void DrawSmallArrow(Canvas& canvas, bool right, COLORREF colour);  // 22 x 22
void DrawTrashCan(Canvas& canvas);                                 // 51 x 71
void DrawComputer(Canvas& canvas);                                 // 101 x 77
void DrawDoneBurst(Canvas& canvas);                                // 101 x 77

}  // namespace mirvane
