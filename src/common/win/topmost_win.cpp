/*
 * Switches a window's topmost state without moving or resizing it.
 */
#include "topmost_win.h"

bool SetTopmost(HWND window, bool topmost) {
    return SetWindowPos(window, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                        SWP_NOMOVE | SWP_NOSIZE) != 0;
}
