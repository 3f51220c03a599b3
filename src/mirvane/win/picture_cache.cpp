#include "picture_cache.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace mirvane {

namespace {

struct Rendering {
    Drawing drawing;
    int look;
    int width, height;
    std::vector<std::uint32_t> pixels;
};

// A dozen pictures in two looks at one or two DPIs: a list is enough.
std::vector<Rendering>& Renderings() {
    static std::vector<Rendering> renderings;
    return renderings;
}

const Rendering* Find(Drawing drawing, int look, int width, int height) {
    for (const Rendering& r : Renderings()) {
        if (r.drawing == drawing && r.look == look && r.width == width && r.height == height)
            return &r;
    }
    return nullptr;
}

}  // namespace

void DrawPicture(HDC dc, int width, int height, Drawing drawing, int look) {
    if (width <= 0 || height <= 0) return;
    const Rendering* rendering = Find(drawing, look, width, height);
    if (!rendering) {
        auto pixels = RenderPicture(drawing, look, width, height);
        // A rendering GDI failed is tried again at the next paint.
        if (pixels.empty()) return;
        rendering =
            &Renderings().emplace_back(Rendering{drawing, look, width, height, std::move(pixels)});
    }
    BITMAPINFO info = PixelsInfo(width, height);
    SetDIBitsToDevice(dc, 0, 0, width, height, 0, 0, 0, height, rendering->pixels.data(), &info,
                      DIB_RGB_COLORS);
}

}  // namespace mirvane
