#pragma once
#include <windows.h>

// Makes the window always-on-top or an ordinary window again; position and size
// stay. Whether Windows agreed.
bool SetTopmost(HWND window, bool topmost);
