#pragma once
#include <windows.h>

namespace mirvane {

// What a screen reader learns of a picture: the title banner reads as its text,
// a DONE burst as "DONE" while it shows, and the pictures that only decorate
// (arrows, computer, trash can, logo) are hidden from it.
LRESULT AnswerPictureObject(HWND picture, WPARAM wParam, LPARAM lParam);

}  // namespace mirvane
