#pragma once
#include <windows.h>

#include "common/win/font_at_dpi.h"

namespace mirvane {

// The font the forms' layouts were made for: MS Sans Serif, 8 points, at a DPI.
inline UniqueFont FormFont(UINT dpi) {
    return FontAtDpi(dpi, "MS Sans Serif", 800);
}

}  // namespace mirvane
