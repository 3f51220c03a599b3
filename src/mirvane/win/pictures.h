#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

#include "common/win/pixels_info.h"

namespace mirvane {

// The pictures of Mirvane's windows, drawn at whatever pixel size their control
// has, so they stay crisp at any DPI.
enum class Drawing {
    None,
    Title,  // the banner across the top
    Logo,
    Computer,         // look 0 the screen with a browser, look 1 the DONE burst
    Done,             // the DONE burst
    ArrowTwistRight,  // bent arrow up from the computer, turning right
    ArrowTwistUp,     // bent arrow left from the install button, turning up
    ArrowDown,
    ArrowRight,
    TrashCan,
    AreYouSure,  // the question of the delete confirmation
};

inline constexpr COLORREF kLightYellow = RGB(255, 255, 192);
// What the title banner says, which screen readers read out too.
inline constexpr char kTitleText[] = "Backup & Restore Internet Explorer Settings";

// Renders a picture at width x height pixels, on the light yellow of the windows:
// top-down rows of 0x00RRGGBB, none when GDI could not draw it. Look 0 is the
// enabled look, 1 the disabled one.
std::vector<std::uint32_t> RenderPicture(Drawing drawing, int look, int width, int height);

}  // namespace mirvane
