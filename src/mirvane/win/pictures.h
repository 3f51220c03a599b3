#pragma once
#include <windows.h>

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

// Draws a picture filling width x height pixels of a device context, on the light
// yellow of the windows. Look 0 is the enabled look, 1 the disabled one.
void DrawPicture(HDC dc, int width, int height, Drawing drawing, int look);
