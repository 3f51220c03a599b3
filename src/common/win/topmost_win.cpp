#include "topmost_win.h"

void SetTopmost(HWND window, Flag& flag) {
    HWND after = IsTrue(flag) ? HWND_TOPMOST : HWND_NOTOPMOST;
    flag = ToFlag(SetWindowPos(window, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE) != 0);
}
