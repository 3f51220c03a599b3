/*
 * Draws a full trash can on its 51 x 71 design canvas. Crumpled paper and a note are drawn first,
 * then the can body, its lighter panel, the outline, the rim and a recycling sign, each painted
 * over what came before. The rim therefore hides the lower edge of the paper.
 */
#include <vector>

#include "picture_parts.h"

namespace mirvane {

namespace {

constexpr COLORREF kLine = RGB(40, 50, 60);

// Three green arrows chasing each other round a circle.
void DrawRecyclingSign(Canvas& c, Pt centre, float radius) {
    constexpr COLORREF green = RGB(0, 150, 60);
    constexpr float half = 1.7f;
    // Three bands, each 78 degrees long, start 120 degrees apart: from -80 to -2, from 40 to 118
    // and from 160 to 238. Each leaves a 42-degree gap, which its 26-degree head partly fills.
    for (int k = 0; k < 3; ++k) {
        float a0 = -80.0f + 120.0f * static_cast<float>(k);
        float a1 = a0 + 78.0f;
        std::vector<Pt> band;
        // The outer arc is traced forward and the inner arc backward, so together they close one
        // band polygon.
        AppendArc(band, centre, radius + half, a0, a1, 8);
        AppendArc(band, centre, radius - half, a1, a0, 8);
        c.Polygon(band, green);
        // The head's base sticks out 2.6 units past each side of the band at its end. Its tip lies
        // on the middle radius, 26 degrees further on.
        const Pt head[] = {Polar(centre, radius + half + 2.6f, a1), Polar(centre, radius, a1 + 26),
                           Polar(centre, radius - half - 2.6f, a1)};
        c.Polygon(head, green);
    }
}

}  // namespace

void DrawTrashCan(Canvas& c) {
    // What makes it full: paper heaped above the rim.
    const Pt sheet[] = {{21, 3}, {37, 6.5f}, {34, 25}, {18, 22}};
    c.Polygon(sheet, RGB(205, 225, 255));
    c.Outline(sheet, RGB(90, 110, 150), 0.8f);
    for (float y : {9.5f, 13.0f, 16.5f}) {
        const Pt line[] = {{22, y}, {34, y + 2.6f}};
        c.Outline(line, RGB(90, 110, 200), 0.6f, false);
    }
    const Pt note[] = {{32, 11}, {46, 9}, {47, 24}, {33, 24}};
    c.Polygon(note, RGB(255, 235, 140));
    c.Outline(note, RGB(150, 120, 40), 0.8f);
    c.Ellipse(5, 9, 22, 25, RGB(120, 120, 120));
    c.Ellipse(6, 10, 21, 24, RGB(250, 250, 250));
    const Pt creases[] = {{9, 14}, {13, 17}, {11, 20}, {17, 18}};
    c.Outline(creases, RGB(150, 150, 150), 0.6f, false);
    c.Ellipse(38, 15, 49, 26, RGB(120, 120, 120));
    c.Ellipse(39, 16, 48, 25, RGB(245, 245, 245));

    // The can: rim, body, a lighter front panel with the recycling sign.
    const Pt body[] = {{5, 26}, {46, 26}, {42, 70}, {9, 70}};
    c.Polygon(body, RGB(70, 110, 150));
    const Pt panel[] = {{10, 30}, {41, 30}, {38.5f, 66}, {12.5f, 66}};
    c.Polygon(panel, RGB(130, 170, 205));
    c.Outline(body, kLine, 1.0f);
    // The rim covers the top edge of the body (y 26) and of its outline, since it spans y 21 to
    // 27.5.
    c.RoundRect(2, 21, 49, 27.5f, 2, RGB(55, 75, 95));
    // The centre (25.5, 48) with radius 9.5 keeps the sign within the panel (x 10 to 41, y 30 to
    // 66).
    DrawRecyclingSign(c, {25.5f, 48}, 9.5f);
}

}  // namespace mirvane
