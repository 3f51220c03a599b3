/*
 * Turns a Drawing and a look into pixels. RenderPicture makes a Canvas of the requested pixel
 * size, addressed in the drawing's design size, lets one draw function paint on it and returns its
 * pixels. The draw functions' coordinates assume the design sizes given by SizeOf. Look changes
 * the colour of the arrows, greys the whole trash can and turns the computer into the DONE burst.
 */
#include "pictures.h"

#include "picture_parts.h"

namespace mirvane {

namespace {

struct DesignSize {
    float width, height;
};

// The sizes must agree with the coordinates each draw function uses. None falls through to 1 x 1,
// so a canvas never gets a zero design size.
DesignSize SizeOf(Drawing drawing) {
    switch (drawing) {
        case Drawing::Title:
            return {414, 33};
        case Drawing::Logo:
            return {175, 80};
        case Drawing::Computer:
        case Drawing::Done:
            return {101, 77};
        case Drawing::ArrowTwistRight:
        case Drawing::ArrowTwistUp:
            return {55, 55};
        case Drawing::ArrowDown:
        case Drawing::ArrowRight:
            return {22, 22};
        case Drawing::TrashCan:
            return {51, 71};
        case Drawing::AreYouSure:
            return {169, 32};
        case Drawing::None:
            break;
    }
    return {1, 1};
}

void DrawTitle(Canvas& c) {
    const char* text = kTitleText;
    // The same text is drawn first 1.5 units down and right in a pale blue as a shadow, then in
    // the main blue on top.
    c.Text(text, 1.5f, 1.5f, 414.5f, 34.5f, 26, RGB(160, 176, 255), true, true);
    c.Text(text, 0, 0, 413, 33, 26, RGB(0, 0, 200), true, true);
}

void DrawLogo(Canvas& c) {
    // A blue disc with two white arrows chasing each other: back up, restore.
    c.Ellipse(3, 3, 77, 77, RGB(0, 64, 160));
    c.Ellipse(7, 7, 73, 73, RGB(40, 120, 220));
    const Pt centre{40, 40};
    // Two arcs, one from 200 to 330 degrees and one from 20 to 150, lie half a turn apart. Each
    // head reaches 35 degrees past the end of its band.
    for (int half = 0; half < 2; ++half) {
        float start = half ? 20.0f : 200.0f;
        std::vector<Pt> band;
        AppendArc(band, centre, 24, start, start + 130);
        AppendArc(band, centre, 15, start + 130, start);
        c.Polygon(band, RGB(255, 255, 255));
        const Pt head[] = {Polar(centre, 29, start + 130), Polar(centre, 19.5f, start + 165),
                           Polar(centre, 10, start + 130)};
        c.Polygon(head, RGB(255, 255, 255));
    }
    c.Text("Mirvane", 80, 10, 174, 50, 34, RGB(0, 0, 140), true, true);
    c.Text("your IE settings, kept safe", 80, 50, 174, 70, 12, RGB(0, 64, 160), false);
}

void DrawAreYouSure(Canvas& c) {
    c.Text("Are you sure?", 0, 0, 169, 32, 27, RGB(255, 0, 0));
}

}  // namespace

std::vector<std::uint32_t> RenderPicture(Drawing drawing, int look, int width, int height) {
    // A size of zero or less gives no pixels, the same result as a failed GDI render.
    if (width <= 0 || height <= 0) return {};
    DesignSize size = SizeOf(drawing);
    Canvas canvas(width, height, size.width, size.height, kLightYellow);
    // Any non-zero look counts as the disabled look, so arrows turn grey for look 1 or any higher
    // value.
    COLORREF arrow = look ? kArrowGrey : kArrowRed;
    switch (drawing) {
        case Drawing::Title:
            DrawTitle(canvas);
            break;
        case Drawing::Logo:
            DrawLogo(canvas);
            break;
        case Drawing::Computer:
            // The computer's look 1 is the DONE burst, not a greyed computer.
            if (look) {
                DrawDoneBurst(canvas);
            } else {
                DrawComputer(canvas);
            }
            break;
        case Drawing::Done:
            DrawDoneBurst(canvas);
            break;
        case Drawing::ArrowTwistRight:
            DrawBentArrow(canvas, false, arrow);
            break;
        case Drawing::ArrowTwistUp:
            DrawBentArrow(canvas, true, arrow);
            break;
        case Drawing::ArrowDown:
            DrawSmallArrow(canvas, false, arrow);
            break;
        case Drawing::ArrowRight:
            DrawSmallArrow(canvas, true, arrow);
            break;
        case Drawing::TrashCan:
            DrawTrashCan(canvas);
            // The greying is applied to the finished canvas, so it covers every colour of the can.
            if (look) canvas.ToLightGrey();
            break;
        case Drawing::AreYouSure:
            DrawAreYouSure(canvas);
            break;
        // None leaves a blank canvas of the light yellow background.
        case Drawing::None:
            break;
    }
    return canvas.Pixels();
}

}  // namespace mirvane
