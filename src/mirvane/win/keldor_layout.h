#pragma once
#include <span>

#include "common/win/base_window.h"
#include "pictures.h"

namespace mirvane {

// frmKeldor's controls in twips of its client area. The order is the tab order
// and the stacking order: the done panel lies over the list, label and note.
std::span<const ControlSpec> KeldorLayout();
// imgDone, within picDone.
std::span<const ControlSpec> DoneLayout();

struct PictureSpec {
    int id;
    Drawing drawing;
};
std::span<const PictureSpec> KeldorPictures();

inline constexpr int kKeldorWidth = 7260;
inline constexpr int kKeldorHeight = 4380;

}  // namespace mirvane
