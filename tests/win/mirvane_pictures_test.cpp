// Mirvane's pictures as a paint puts them on the screen.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <vector>

#include "common/win/select_object.h"
#include "common/win/unique_handle.h"
#include "mirvane/win/picture_cache.h"

using namespace mirvane;

namespace {

// A picture painted into a bitmap of its size, read back as 0x00RRGGBB rows.
std::vector<std::uint32_t> Painted(Drawing drawing, int look, int width, int height) {
    BITMAPINFO info = PixelsInfo(width, height);
    void* bits = nullptr;
    UniqueDc dc(CreateCompatibleDC(nullptr));
    UniqueBitmap bitmap(CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bits) return {};
    SelectedObject target(dc.get(), bitmap.get());
    DrawPicture(dc.get(), width, height, drawing, look);
    GdiFlush();
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    std::vector<std::uint32_t> rows(pixels, pixels + width * height);
    for (auto& p : rows) p &= 0xFFFFFF;
    return rows;
}

// The arrows are red when they can be used and light grey when not, at any size.
TEST(PicturesTest, ArrowsAreRedOrLightGreyAtEverySize) {
    for (int size : {55, 83, 110}) {
        for (int look : {0, 1}) {
            int red = 0, grey = 0, yellow = 0;
            for (std::uint32_t p : Painted(Drawing::ArrowTwistRight, look, size, size)) {
                red += p == 0xFF0000;
                grey += p == 0xC0C0C0;
                yellow += p == 0xFFFFC0;  // the windows' light yellow
            }
            int area = size * size;
            EXPECT_GT(look ? grey : red, area / 6) << size << " " << look;
            EXPECT_EQ(look ? red : grey, 0) << size << " " << look;
            EXPECT_GT(yellow, area / 3) << "on the windows' background";
        }
    }
}

// A paint shows the picture in the look and at the size asked for, whatever was
// painted before: renderings kept from earlier paints are told apart by all three.
TEST(PicturesTest, EveryPaintShowsItsOwnLookAndSizeWhateverCameBefore) {
    struct Paint {
        Drawing drawing;
        int look;
        int width, height;
    };
    const Paint paints[] = {
        {Drawing::ArrowDown, 0, 22, 22},  {Drawing::ArrowDown, 1, 22, 22},
        {Drawing::ArrowDown, 0, 22, 22},  {Drawing::ArrowDown, 0, 33, 33},
        {Drawing::ArrowRight, 0, 22, 22}, {Drawing::Computer, 1, 101, 77},
        {Drawing::Computer, 0, 101, 77},  {Drawing::TrashCan, 1, 51, 71},
        {Drawing::TrashCan, 0, 51, 71},   {Drawing::TrashCan, 0, 77, 107},
        {Drawing::ArrowDown, 1, 22, 22},  {Drawing::Title, 0, 414, 33},
        {Drawing::Title, 0, 414, 40},
    };
    for (const Paint& p : paints) {
        auto expected = RenderPicture(p.drawing, p.look, p.width, p.height);
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(p.width * p.height));
        EXPECT_EQ(Painted(p.drawing, p.look, p.width, p.height), expected)
            << static_cast<int>(p.drawing) << " look " << p.look << " at " << p.width << "x"
            << p.height;
    }
}

}  // namespace
