#include <vector>

#include "picture_parts.h"

namespace mirvane {

void DrawBentArrow(Canvas& c, bool turnUp, COLORREF colour) {
    // Drawn going up from the bottom edge and turning right; the other one is the
    // same arrow turned a quarter, coming in from the right edge and going up.
    constexpr float thickness = 9, legX = 14, legY = 16, radius = 11;
    constexpr float headBase = 38, tip = 54, headHalf = 11;
    constexpr float half = thickness / 2;
    std::vector<Pt> path;
    path.push_back({legX - half, 55});
    AppendArc(path, {legX + radius, legY + radius}, radius + half, 180, 270);
    path.push_back({headBase, legY - half});
    path.push_back({headBase, legY - headHalf});
    path.push_back({tip, legY});
    path.push_back({headBase, legY + headHalf});
    path.push_back({headBase, legY + half});
    AppendArc(path, {legX + radius, legY + radius}, radius - half, 270, 180);
    path.push_back({legX + half, 55});
    if (turnUp) {
        for (Pt& p : path) p = {p.y, 54 - p.x};
    }
    c.Polygon(path, colour);
}

void DrawSmallArrow(Canvas& c, bool right, COLORREF colour) {
    std::vector<Pt> path = {{7, 0}, {15, 0}, {15, 10}, {21, 10}, {11, 21.5f}, {1, 10}, {7, 10}};
    if (right) {
        for (Pt& p : path) p = {p.y, p.x};
    }
    c.Polygon(path, colour);
}

}  // namespace mirvane
