#pragma once
#include <windows.h>

// Makes a label that acts on a click known to screen readers as a link: its
// caption is its name, and its default action, "Click", tells its parent of a
// click as the label itself does.
void MakeAccessibleLink(HWND label);
