/*
 * Draws pictures with GDI into a 32-bit DIB section four times the target size in each direction.
 * Pixels then averages each 4×4 block down to one pixel, which smooths the edges. Shapes take
 * design-unit coordinates, which X and Y scale to device pixels of the large drawing. Each shape
 * creates its own brush or pen and selects it only for its own call. ToLightGrey and Pixels read
 * the bits directly after GdiFlush, so drawing that GDI still holds lands first. Polar and
 * AppendArc build the point paths that Polygon and Outline take.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/win/wide_text.h"
#include "pictures.h"

namespace mirvane {

namespace {

// Drawn at this many times the real size in each direction.
constexpr int kSuper = 4;

// A COLORREF holds red in its low byte, while the DIB wants 0x00RRGGBB, so RGB(255, 0, 0), stored
// as 0x0000FF, becomes 0xFF0000.
std::uint32_t Pixel(COLORREF colour) {
    return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

}  // namespace

// Sizes below 1 are raised to 1, so the bitmap and the scales are never zero. For example, width
// 32 over designWidth 16 gives scaleX_ 8, that is 2 × 4.
Canvas::Canvas(int width, int height, float designWidth, float designHeight, COLORREF background)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      scaleX_(static_cast<float>(width_ * kSuper) / designWidth),
      scaleY_(static_cast<float>(height_ * kSuper) / designHeight),
      background_(background),
      dc_(CreateCompatibleDC(nullptr)) {
    BITMAPINFO info = PixelsInfo(width_ * kSuper, height_ * kSuper);
    void* bits = nullptr;
    bitmap_.reset(CreateDIBSection(dc_.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    bits_ = static_cast<std::uint32_t*>(bits);
    // drawingOn_ is declared after dc_ and bitmap_, so it is destroyed before the bitmap and the
    // DC.
    drawingOn_ = SelectedObject(dc_.get(), bitmap_.get());
    // bits_ stays null when CreateDIBSection fails. Otherwise every pixel starts as the exact
    // background value, which is what ToLightGrey compares against.
    if (bits_) std::fill_n(bits_, width_ * kSuper * height_ * kSuper, Pixel(background));
    SetBkMode(dc_.get(), TRANSPARENT);
    // WINDING also fills the parts of a self-crossing outline that the even-odd rule would leave
    // open.
    SetPolyFillMode(dc_.get(), WINDING);
}

int Canvas::X(float x) const {
    return static_cast<int>(std::lround(x * scaleX_));
}
int Canvas::Y(float y) const {
    return static_cast<int>(std::lround(y * scaleY_));
}

void Canvas::Polygon(std::span<const Pt> points, COLORREF fill) {
    std::vector<POINT> device;
    device.reserve(points.size());
    for (const Pt& p : points) device.push_back({X(p.x), Y(p.y)});
    UniqueBrush brush(CreateSolidBrush(fill));
    SelectedObject filling(dc_.get(), brush.get());
    // Only the fill is drawn; with the null pen the polygon's edge is not stroked in a second
    // colour.
    SelectedObject noPen(dc_.get(), GetStockObject(NULL_PEN));
    ::Polygon(dc_.get(), device.data(), static_cast<int>(device.size()));
}

void Canvas::Outline(std::span<const Pt> points, COLORREF colour, float width, bool closed) {
    std::vector<POINT> device;
    for (const Pt& p : points) device.push_back({X(p.x), Y(p.y)});
    // A closed outline repeats its first point so that Polyline draws the closing edge; an empty
    // path stays empty.
    if (closed && !device.empty()) device.push_back(device.front());
    LOGBRUSH brush{BS_SOLID, colour, 0};
    UniqueGdiObject pen(ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND,
                                     std::max(1, X(width)), &brush, 0, nullptr));
    SelectedObject drawing(dc_.get(), pen.get());
    Polyline(dc_.get(), device.data(), static_cast<int>(device.size()));
}

void Canvas::Rect(float left, float top, float right, float bottom, COLORREF fill) {
    RECT rect{X(left), Y(top), X(right), Y(bottom)};
    UniqueBrush brush(CreateSolidBrush(fill));
    FillRect(dc_.get(), &rect, brush.get());
}

void Canvas::RoundRect(float left, float top, float right, float bottom, float radius,
                       COLORREF fill) {
    // A shape drawn with the null pen comes out one pixel short on the right and bottom, so the
    // call adds one there. The corner ellipse is twice the radius wide and high.
    UniqueBrush brush(CreateSolidBrush(fill));
    SelectedObject filling(dc_.get(), brush.get());
    SelectedObject noPen(dc_.get(), GetStockObject(NULL_PEN));
    ::RoundRect(dc_.get(), X(left), Y(top), X(right) + 1, Y(bottom) + 1, X(radius * 2),
                Y(radius * 2));
}

void Canvas::Ellipse(float left, float top, float right, float bottom, COLORREF fill) {
    UniqueBrush brush(CreateSolidBrush(fill));
    SelectedObject filling(dc_.get(), brush.get());
    SelectedObject noPen(dc_.get(), GetStockObject(NULL_PEN));
    ::Ellipse(dc_.get(), X(left), Y(top), X(right) + 1, Y(bottom) + 1);
}

void Canvas::Text(const char* text, float left, float top, float right, float bottom, float height,
                  COLORREF colour, bool bold, bool italic) {
    RECT box{X(left), Y(top), X(right), Y(bottom)};
    const std::wstring wide = Wide(text);
    const int length = static_cast<int>(wide.size());
    // Shrinks the font until the text fits the box's width.
    for (int pixels = Y(height); pixels > 4; pixels = pixels * 15 / 16) {
        UniqueFont font(CreateFontW(-pixels, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic, FALSE,
                                    FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                                    NONANTIALIASED_QUALITY, VARIABLE_PITCH | FF_SWISS, L"Tahoma"));
        SelectedObject writing(dc_.get(), font.get());
        SIZE size{};
        GetTextExtentPoint32W(dc_.get(), wide.c_str(), length, &size);
        // The text is drawn at the first size that fits, or at the last size tried even if too
        // wide. A height that scales to 4 device pixels or fewer draws nothing.
        if (size.cx <= box.right - box.left || pixels * 15 / 16 <= 4) {
            SetTextColor(dc_.get(), colour);
            DrawTextW(dc_.get(), wide.c_str(), length, &box,
                      DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            return;
        }
    }
}

void Canvas::ToLightGrey() {
    if (!bits_) return;
    // The pixels are read directly, so GDI's queued drawing must be finished first.
    GdiFlush();
    std::uint32_t back = Pixel(background_);
    for (int i = 0, n = width_ * kSuper * height_ * kSuper; i < n; ++i) {
        std::uint32_t p = bits_[i] & 0xFFFFFF;
        // Only pixels exactly equal to the background are kept, which works because no averaging
        // has happened yet at the large size.
        if (p == back) continue;
        int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        // The brightness weights red, green and blue by 30, 59 and 11 percent. Pure red gives
        // brightness 76, then grey 160 + 76 × 80 / 255 = 183.
        int brightness = (r * 30 + g * 59 + b * 11) / 100;
        int grey = 160 + brightness * 80 / 255;  // 160 (dark lines) to 240 (white)
        bits_[i] = static_cast<std::uint32_t>((grey << 16) | (grey << 8) | grey);
    }
}

std::vector<std::uint32_t> Canvas::Pixels() const {
    if (!bits_) return {};
    GdiFlush();
    const int superWidth = width_ * kSuper;
    std::vector<std::uint32_t> small(static_cast<std::size_t>(width_) * height_);
    for (int row = 0; row < height_; ++row) {
        for (int col = 0; col < width_; ++col) {
            unsigned r = 0, g = 0, b = 0;
            for (int dy = 0; dy < kSuper; ++dy) {
                // This points at the first of the four samples in sub-row dy for output column
                // col.
                const std::uint32_t* line = bits_ + (row * kSuper + dy) * superWidth + col * kSuper;
                for (int dx = 0; dx < kSuper; ++dx) {
                    r += (line[dx] >> 16) & 0xFF;
                    g += (line[dx] >> 8) & 0xFF;
                    b += line[dx] & 0xFF;
                }
            }
            constexpr unsigned n = kSuper * kSuper;
            // The division truncates: 8 white and 8 black samples give 2040 / 16 = 127 in each
            // channel.
            small[row * width_ + col] = ((r / n) << 16) | ((g / n) << 8) | (b / n);
        }
    }
    return small;
}

// Because y grows downwards, 90 degrees points down: Polar({0, 0}, 10, 90) is about {0, 10}.
Pt Polar(Pt centre, float radius, float degrees) {
    float a = degrees * std::numbers::pi_v<float> / 180.0f;
    return {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
}

void AppendArc(std::vector<Pt>& path, Pt centre, float radius, float a0, float a1, int steps) {
    // Both ends are appended, steps + 1 points in all, so arcs appended one after another repeat
    // the point where they meet. steps must be at least 1, because 0 divides zero by zero.
    for (int i = 0; i <= steps; ++i) {
        path.push_back(Polar(centre, radius,
                             a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps)));
    }
}

}  // namespace mirvane
