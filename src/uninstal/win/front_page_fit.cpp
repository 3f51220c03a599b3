#include "front_page_fit.h"

#include <algorithm>
#include <string>

#include "common/win/select_object.h"
#include "common/win/set_text.h"
#include "common/win/window_dc.h"
#include "common/win/wrapped_label.h"
#include "front_page_layout.h"

using namespace front_page;

namespace {

// From top to bottom, so each label takes the room its upper neighbour left.
// The side labels were made two lines high for a narrow bitmap font; the faces
// at hand are wider at some DPIs, so a label may need more width or a line
// more. The headings span the page already: they only grow in height.
constexpr struct {
    int id;
    bool widen;
} kFitted[] = {
    {lblSubHeading, false}, {lblHeading, false},   {lblFilesToGo, true},
    {lblLinksToGo, true},   {lblFolderToGo, true}, {lblDeskTopLinkToGo, true},
};

const ControlSpec& TableEntryOf(int id) {
    return *std::find_if(std::begin(kLayout), std::end(kLayout),
                         [id](const ControlSpec& entry) { return entry.id == id; });
}

RECT TablePlace(int id, UINT dpi) {
    const ControlSpec& entry = TableEntryOf(id);
    int left = TwipsToPixels(entry.left, dpi);
    int top = TwipsToPixels(entry.top, dpi);
    return {left, top, left + TwipsToPixels(entry.width, dpi),
            top + TwipsToPixels(entry.height, dpi)};
}

RECT PlaceOf(HWND control) {
    RECT rect;
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The height the label's text takes when wrapped as the label draws it.
int TextHeight(HWND label, const std::string& text, int width) {
    WindowDc dc(label);
    SelectedObject font(dc.get(), reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0)));
    return wrapped_label::Measure(dc.get(), text, width,
                                  static_cast<DWORD>(GetWindowLongPtrW(label, GWL_STYLE)))
        .cy;
}

// The free room around a place: how far it may reach left, up and down before
// it meets another control, taking the controls as they are now.
struct Room {
    int left, top, bottom;
};

Room RoomAround(HWND page, HWND self, const RECT& place, int margin) {
    RECT client;
    GetClientRect(page, &client);
    Room room{margin, margin, client.bottom - margin};
    int middle = (place.top + place.bottom) / 2;
    for (HWND other = GetWindow(page, GW_CHILD); other; other = GetWindow(other, GW_HWNDNEXT)) {
        // By style: the page itself may not be shown yet.
        if (other == self || !(GetWindowLongPtrW(other, GWL_STYLE) & WS_VISIBLE)) continue;
        RECT rect = PlaceOf(other);
        bool besideRow = rect.top < place.bottom && rect.bottom > place.top;
        bool inColumn = rect.left < place.right && rect.right > place.left;
        if (besideRow && rect.right <= place.left) room.left = std::max<int>(room.left, rect.right);
        if (!inColumn) continue;
        if (rect.bottom <= middle) room.top = std::max<int>(room.top, rect.bottom);
        if (rect.top >= middle) room.bottom = std::min<int>(room.bottom, rect.top);
    }
    return room;
}

// The least width between `width` and `widest` that takes the text in as few
// lines as the widest does; word wrapping never needs more lines when wider.
int NarrowestForFewestLines(HWND label, const std::string& text, int width, int widest) {
    int fewest = TextHeight(label, text, widest);
    if (TextHeight(label, text, width) <= fewest) return width;
    while (width + 1 < widest) {
        int middle = (width + widest) / 2;
        if (TextHeight(label, text, middle) <= fewest) {
            widest = middle;
        } else {
            width = middle;
        }
    }
    return widest;
}

void Fit(HWND page, int id, UINT dpi, bool widen) {
    HWND label = GetDlgItem(page, id);
    const std::string text = WindowTextOf(label);
    const RECT table = TablePlace(id, dpi);
    const int tableHeight = table.bottom - table.top;
    if (TextHeight(label, text, table.right - table.left) <= tableHeight) return;

    Room room = RoomAround(page, label, table, TwipsToPixels(kMargin, dpi));
    RECT place = table;
    // Wider first, into the free space on the left: the right edge lines up with
    // the other labels and keeps its distance from the lists.
    if (widen && room.left < place.left) {
        place.left = place.right - NarrowestForFewestLines(label, text, table.right - table.left,
                                                           table.right - room.left);
    }
    // Then taller, centred on its row, within the rows above and below and never
    // off its own place.
    int height = std::max(TextHeight(label, text, place.right - place.left), tableHeight);
    int top = std::min<int>(room.top, table.top);
    int bottom = std::max<int>(room.bottom, table.bottom);
    place.top = (table.top + table.bottom - height) / 2;
    place.bottom = place.top + height;
    if (place.bottom > bottom) {
        place.top -= place.bottom - bottom;
        place.bottom = bottom;
    }
    if (place.top < top) {
        place.top = top;
        place.bottom = std::min(bottom, top + height);
    }
    SetWindowPos(label, nullptr, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

void FitFrontPageLabels(HWND page, UINT dpi) {
    // From the table each time, so that no label keeps room it no longer needs
    // or counts a neighbour's old growth against its own.
    for (const auto& label : kFitted) {
        RECT table = TablePlace(label.id, dpi);
        SetWindowPos(GetDlgItem(page, label.id), nullptr, table.left, table.top,
                     table.right - table.left, table.bottom - table.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    for (const auto& label : kFitted) Fit(page, label.id, dpi, label.widen);
}
