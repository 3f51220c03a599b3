#pragma once
#include <windows.h>

namespace mirvane {

// frmAreYouSure: the borderless delete confirmation, shown modally with its outer
// left and top at the given screen pixels. Gives 6 for Yes and 7 for No; its two
// buttons are the only way to answer.
int ShowAreYouSure(HWND owner, int left, int top);

// Its width, in twips.
inline constexpr int kAreYouSureWidthTwips = 2625;

}  // namespace mirvane
