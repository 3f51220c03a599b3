#pragma once
#include <windows.h>

#include <cstdint>
#include <span>
#include <vector>

#include "common/win/select_object.h"
#include "common/win/unique_handle.h"

namespace mirvane {

// A point of a drawing, in the drawing's own units (its pixels at 96 DPI).
struct Pt {
    float x, y;
};

// Draws a picture with GDI at several times its pixel size and averages it down,
// so that the pictures have smooth edges at any size and DPI. Coordinates are in
// design units: the picture's size at 96 DPI, scaled to the real size.
class Canvas {
  public:
    Canvas(int width, int height, float designWidth, float designHeight, COLORREF background);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void Polygon(std::span<const Pt> points, COLORREF fill);
    void Outline(std::span<const Pt> points, COLORREF colour, float width, bool closed = true);
    void Rect(float left, float top, float right, float bottom, COLORREF fill);
    void RoundRect(float left, float top, float right, float bottom, float radius, COLORREF fill);
    void Ellipse(float left, float top, float right, float bottom, COLORREF fill);
    // Text centred in a box, as large as fits in it up to the given height.
    void Text(const char* text, float left, float top, float right, float bottom, float height,
              COLORREF colour, bool bold = true, bool italic = false);

    // Turns every pixel that is not background into a light grey of its brightness.
    void ToLightGrey();
    // The drawing averaged down to its real size: top-down rows of 0x00RRGGBB,
    // none when GDI could not make the drawing.
    std::vector<std::uint32_t> Pixels() const;

  private:
    int X(float x) const;
    int Y(float y) const;

    int width_, height_;
    float scaleX_, scaleY_;
    COLORREF background_;
    UniqueDc dc_;
    UniqueBitmap bitmap_;
    SelectedObject drawingOn_;       // the bitmap, in dc_
    std::uint32_t* bits_ = nullptr;  // top-down 0x00RRGGBB, at the drawing scale
};

// Angles are in degrees, clockwise from the right (y grows downwards).
Pt Polar(Pt centre, float radius, float degrees);
// Appends the points of an arc from angle a0 to a1 around a centre to a path.
void AppendArc(std::vector<Pt>& path, Pt centre, float radius, float a0, float a1, int steps = 12);

}  // namespace mirvane
