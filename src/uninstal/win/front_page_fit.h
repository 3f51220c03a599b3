#pragma once
#include <windows.h>

// Gives the page's labels the room their texts need in the fonts they have,
// starting again from the layout table, so it can run after every change of
// text or DPI. The client size and the other controls stay as the table has them.
void FitFrontPageLabels(HWND page, UINT dpi);
