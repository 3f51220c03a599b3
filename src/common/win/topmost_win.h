#pragma once
#include <windows.h>

#include "common/flag.h"

// Makes the window always-on-top when the flag is true, an ordinary window
// otherwise; position and size stay. The flag then tells whether Windows agreed.
void SetTopmost(HWND window, Flag& flag);
