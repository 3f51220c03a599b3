#pragma once
#include <windows.h>

#include "pictures.h"

namespace mirvane {

// A child window that shows one drawing in one of its two looks, painted at the
// control's own size. Its class name goes into a layout table.
inline constexpr char kPictureClass[] = "MirvanePicture";

void RegisterPictureClass();
// The light yellow of the windows' backgrounds, for the life of the program.
HBRUSH LightYellowBrush();
void SetPictureDrawing(HWND picture, Drawing drawing);
// Repaints only when the look changes.
void SetPictureLook(HWND picture, int look);
Drawing PictureDrawing(HWND picture);
int PictureLook(HWND picture);

}  // namespace mirvane
