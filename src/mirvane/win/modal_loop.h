#pragma once
#include <windows.h>

namespace mirvane {

// Shows a window modally to its owner: the owner is disabled, the window gets
// the focus on the given control, and messages are handled here, with dialog
// keys for the window, until `done` is set. The owner is enabled again before
// the caller destroys the window, so that it gets the activation back.
void RunModal(HWND window, HWND owner, HWND focus, const bool& done);

}  // namespace mirvane
