#pragma once
#include <windows.h>

#include "pictures.h"

namespace mirvane {

// Paints a picture filling width x height pixels of a device context. Each picture
// is rendered once per look and pixel size and kept for the program's life, so a
// paint only copies pixels: a new DPI gives new sizes and so renderings of its own,
// and going back to a DPI finds its renderings still there.
void DrawPicture(HDC dc, int width, int height, Drawing drawing, int look);

}  // namespace mirvane
