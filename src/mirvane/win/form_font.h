#pragma once
#include <windows.h>

#include "common/win/unique_handle.h"

// The font the forms' layouts were made for: MS Sans Serif, 8 points, at a DPI.
UniqueFont FormFont(UINT dpi);
// Gives every child window (and theirs) the font.
void SetChildFonts(HWND parent, HFONT font);
