/*
 * Draws two pictures on the same 101 x 77 design canvas: a monitor showing a browser page, with
 * its stand and keyboard, and the DONE burst. RenderPicture uses the burst for Drawing::Done and
 * for the computer's look 1. Each shape is painted over the ones before it.
 */
#include <vector>

#include "picture_parts.h"

namespace mirvane {

void DrawComputer(Canvas& c) {
    constexpr COLORREF frame = RGB(214, 208, 192), line = RGB(80, 80, 80);
    // Monitor.
    c.RoundRect(13, 1, 88, 59, 4, line);
    c.RoundRect(14, 2, 87, 58, 3.5f, frame);
    c.Rect(18, 6, 83, 53, RGB(30, 30, 30));
    // A browser window on the screen: title bar, tool bar, address bar, page.
    c.Rect(19, 7, 82, 11.5f, RGB(0, 0, 128));
    c.Rect(77, 8, 81, 10.5f, RGB(192, 192, 192));
    c.Rect(19, 11.5f, 82, 16.5f, RGB(212, 208, 200));
    for (float x : {21.0f, 26.0f, 31.0f}) c.Ellipse(x, 12.3f, x + 3.4f, 15.7f, RGB(0, 110, 0));
    c.Rect(19, 16.5f, 82, 20.5f, RGB(212, 208, 200));
    c.Rect(21, 17.2f, 80, 19.8f, RGB(255, 255, 255));
    c.Rect(22, 18.1f, 46, 18.9f, RGB(120, 120, 120));
    c.Rect(19, 20.5f, 82, 53, RGB(255, 255, 255));
    c.Rect(22, 23, 62, 26, RGB(0, 60, 200));
    // A photo on the page: sky, sun, hill.
    c.Rect(22, 29, 44, 45, RGB(150, 200, 255));
    c.Ellipse(37, 31, 42, 36, RGB(255, 220, 0));
    const Pt hill[] = {{22, 45}, {22, 39}, {30, 35}, {38, 40}, {44, 38}, {44, 45}};
    c.Polygon(hill, RGB(40, 160, 40));
    for (float y : {29.0f, 33.0f, 37.0f, 41.0f}) c.Rect(47, y, 79, y + 1.6f, RGB(150, 150, 150));
    c.Rect(22, 48, 79, 49.6f, RGB(150, 150, 150));
    // Stand and keyboard.
    const Pt neck[] = {{43, 58}, {58, 58}, {61, 64}, {40, 64}};
    c.Polygon(neck, RGB(170, 165, 150));
    c.RoundRect(29, 63, 72, 67, 1.5f, RGB(150, 145, 130));
    const Pt keyboard[] = {{20, 69}, {81, 69}, {86, 76}, {15, 76}};
    c.Polygon(keyboard, line);
    const Pt keys[] = {{21, 70}, {80, 70}, {84, 75}, {17, 75}};
    c.Polygon(keys, frame);
    // Keys at x = 21, 25 … 77 make 15 columns; the second row is shifted 1 unit left.
    for (float x = 21; x < 81; x += 4) {
        c.Rect(x, 71, x + 2.5f, 72.2f, RGB(150, 145, 130));
        c.Rect(x - 1, 73, x + 1.5f, 74.2f, RGB(150, 145, 130));
    }
}

void DrawDoneBurst(Canvas& c) {
    // A many-pointed star in bright green with the word on it.
    const Pt centre{50.5f, 38.5f};
    constexpr int points = 16;
    std::vector<Pt> star;
    // The 32 vertices alternate between the outer radius (scale 1) and the inner radius (0.74).
    // The radii of 50 across and 38 down around (50.5, 38.5) put the outer points between 0.5 and
    // 100.5 and between 0.5 and 76.5, inside the canvas.
    for (int i = 0; i < points * 2; ++i) {
        float degrees = 360.0f * static_cast<float>(i) / (points * 2) - 90;
        float scale = i % 2 ? 0.74f : 1.0f;
        Pt unit = Polar({0, 0}, 1, degrees);
        star.push_back({centre.x + unit.x * 50 * scale, centre.y + unit.y * 38 * scale});
    }
    c.Polygon(star, RGB(0, 255, 0));
    // The darker outline is drawn over the fill so the points stay distinct on the light
    // background.
    c.Outline(star, RGB(0, 150, 0), 1.2f);
    c.Text("DONE", 18, 22, 83, 55, 26, RGB(0, 80, 0));
}

}  // namespace mirvane
