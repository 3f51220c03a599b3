#pragma once
#include <windows.h>

#include "unique_handle.h"

// A font at a DPI. With no face and no size it is the system's message font, the
// one a window gives its controls, which other processes can make again; with a
// face, that face at the size in hundredths of a point ("MS Sans Serif" 8.25
// point is 825), variable pitch, in the font's own character set.
UniqueFont FontAtDpi(UINT dpi, const char* face = nullptr, int hundredthsOfPoint = 0,
                     bool bold = false, bool underline = false);

// Gives every child window (and theirs) the font.
void SetChildFonts(HWND parent, HFONT font);
