// Every window of the kit started at 96, 120, 144 and 192 DPI: each control
// where the window's own layout table puts it at that DPI, found by its id in the
// real window. The few controls the shell sizes to their text are held to the
// rules the shell documents for them instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "common/win/fixed_page.h"
#include "common/win/pixels_info.h"
#include "common/win/select_object.h"
#include "common/win/window_dc.h"
#include "common/win/wrapped_label.h"
#include "doubles/sealed_log.h"
#include "e2e/driver.h"
#include "e2e/mirvane_e2e.h"
#include "e2e/pondrel_e2e.h"
#include "mirvane/win/keldor_layout.h"
#include "pondrel/win/page_layouts.h"
#include "uninstal/win/front_page_layout.h"

using namespace e2e;

namespace {

struct Twips {
    int dpi;
    int operator()(int twips) const { return MulDiv(twips, dpi, 1440); }
};

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string ClassOf(HWND window) {
    char name[64];
    int length = GetClassNameA(window, name, sizeof name);
    return std::string(name, length > 0 ? length : 0);
}

std::string Describe(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" +
           std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

bool Near(int actual, int expected) {
    return std::abs(actual - expected) <= 1;
}

bool Overlap(const RECT& a, const RECT& b) {
    RECT both;
    return IntersectRect(&both, &a, &b) != 0;
}

int DirectChildren(HWND parent) {
    int count = 0;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        ++count;
    return count;
}

RECT TablePlace(const ControlSpec& entry, Twips px) {
    return {px(entry.left), px(entry.top), px(entry.left) + px(entry.width),
            px(entry.top) + px(entry.height)};
}

// Holds each control of a table in a parent: there, of the table's class, a
// button with the table's caption, and (unless the shell sizes it) placed as the
// table says at the DPI. Nothing is there that the table does not list. Gives
// the controls' places by id, for the rules of those the shell sizes.
std::map<int, RECT> ExpectTable(HWND parent, std::span<const ControlSpec> table, Twips px,
                                const std::vector<int>& sizedByShell = {}) {
    std::map<int, RECT> places;
    EXPECT_EQ(DirectChildren(parent), static_cast<int>(table.size()))
        << "the controls in the window are those of its table";
    for (const ControlSpec& entry : table) {
        SCOPED_TRACE("control " + std::to_string(entry.id));
        HWND control = GetDlgItem(parent, entry.id);
        if (!control) {
            ADD_FAILURE() << "missing";
            continue;
        }
        EXPECT_EQ(GetParent(control), parent);
        EXPECT_EQ(Lower(ClassOf(control)), Lower(entry.className));
        if (Lower(entry.className) == "button") {
            EXPECT_EQ(Text(control), entry.caption);
        }
        RECT place = PlaceIn(control);
        places[entry.id] = place;
        if (std::find(sizedByShell.begin(), sizedByShell.end(), entry.id) != sizedByShell.end())
            continue;
        RECT want = TablePlace(entry, px);
        if ((entry.style & SS_TYPEMASK) == SS_ETCHEDHORZ && Lower(entry.className) == "static") {
            // The system draws an etched line in its own thickness, with an edge.
            EXPECT_TRUE(Near(place.left, want.left) && Near(place.top, want.top) &&
                        std::abs(place.right - want.right) <= 2 && place.bottom > place.top &&
                        place.bottom <= want.bottom + 1)
                << "at " << Describe(place) << ", the table says " << Describe(want);
            continue;
        }
        EXPECT_TRUE(Near(place.left, want.left) && Near(place.top, want.top) &&
                    Near(place.right, want.right) && Near(place.bottom, want.bottom))
            << "at " << Describe(place) << ", the table says " << Describe(want);
    }
    return places;
}

void ExpectClientSize(HWND window, int widthTwips, int heightTwips, Twips px) {
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, px(widthTwips));
    EXPECT_EQ(client.bottom, px(heightTwips));
}

bool Inside(HWND window, const RECT& place) {
    RECT client;
    GetClientRect(window, &client);
    return place.left >= 0 && place.top >= 0 && place.right <= client.right &&
           place.bottom <= client.bottom;
}

// Each static label shows its whole text: word-wrapped as the label wraps it
// (within its margins, when the window draws it) the text takes no more lines
// than its height holds, and no word is wider. The program's fonts belong to its
// process, so each is made again here by the program's own function at the DPI
// the test set.
void ExpectTextsFit(HWND window, std::initializer_list<std::pair<int, HFONT>> labels) {
    WindowDc dc(nullptr);
    for (const auto& [id, font] : labels) {
        HWND label = GetDlgItem(window, id);
        ASSERT_TRUE(label && font) << id;
        RECT client;
        GetClientRect(label, &client);
        DWORD style = static_cast<DWORD>(GetWindowLongPtrA(label, GWL_STYLE));
        const std::string text = Text(label);
        SelectedObject selected(dc.get(), font);
        SIZE needed;
        int width = client.right;
        if ((style & SS_TYPEMASK) == SS_OWNERDRAW) {
            needed = wrapped_label::Measure(dc.get(), text, client.right, style);
            width = wrapped_label::WrapWidth(dc.get(), text, client.right, style);
        } else {
            UINT format = DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS;
            if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
            RECT rect{0, 0, client.right, 0};
            DrawTextA(dc.get(), text.c_str(), static_cast<int>(text.size()), &rect, format);
            needed = {rect.right, rect.bottom};
        }
        EXPECT_TRUE(needed.cy <= client.bottom && needed.cx <= width)
            << id << " \"" << text << "\" needs " << needed.cx << "x" << needed.cy << " and has "
            << width << "x" << client.bottom;
    }
}

// The colours of a part of the screen, row by row, as 0x00BBGGRR.
struct ScreenPixels {
    int width = 0, height = 0;
    std::vector<COLORREF> colours;
    COLORREF at(int x, int y) const { return colours[static_cast<std::size_t>(y * width + x)]; }
};

ScreenPixels PixelsOf(const RECT& area) {
    ScreenPixels pixels{area.right - area.left, area.bottom - area.top, {}};
    if (pixels.width <= 0 || pixels.height <= 0) return pixels;
    WindowDc screen(nullptr);
    UniqueDc memory(CreateCompatibleDC(screen.get()));
    BITMAPINFO info = PixelsInfo(pixels.width, pixels.height);
    void* bits = nullptr;
    UniqueBitmap bitmap(CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap) return pixels;
    {
        SelectedObject copyInto(memory.get(), bitmap.get());
        BitBlt(memory.get(), 0, 0, pixels.width, pixels.height, screen.get(), area.left, area.top,
               SRCCOPY);
        GdiFlush();
    }
    const auto* bgrx = static_cast<const BYTE*>(bits);
    for (int i = 0; i < pixels.width * pixels.height; ++i, bgrx += 4) {
        pixels.colours.push_back(RGB(bgrx[2], bgrx[1], bgrx[0]));
    }
    return pixels;
}

// What each label shows on the screen: its text has ink, and none of it on the
// label's outermost columns, where a label cuts off text wider than itself.
// The number of pixel rows in a column of the area that differ from the background.
int InkRows(const ScreenPixels& pixels, int x, COLORREF background) {
    int rows = 0;
    for (int y = 0; y < pixels.height; ++y) rows += pixels.at(x, y) != background;
    return rows;
}

void ExpectInkInside(HWND window, std::span<const int> labels, COLORREF background) {
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    for (int id : labels) {
        HWND label = GetDlgItem(window, id);
        RECT area;
        GetWindowRect(label, &area);
        SCOPED_TRACE(std::to_string(id) + " \"" + Text(label) + "\" at " + Describe(area));
        // What was painted can reach the screen a moment later under Wine.
        ScreenPixels pixels;
        int ink = 0;
        WaitFor([&] {
            pixels = PixelsOf(area);
            ink = 0;
            for (int x = 0; x < pixels.width; ++x) ink += InkRows(pixels, x, background);
            return ink > 0;
        });
        ASSERT_GT(pixels.width, 2);
        auto inkRows = [&](int x) { return InkRows(pixels, x, background); };
        EXPECT_GT(ink, 0) << "no text to be seen";
        EXPECT_EQ(inkRows(0), 0) << "ink on the left edge";
        EXPECT_EQ(inkRows(pixels.width - 1), 0) << "ink on the right edge";
    }
}

// A picture of the window at the DPI, once it has been drawn.
void Keep(const std::string& name, HWND window, Twips px) {
    Drawn(window);
    Screenshot("layout-" + name + "-" + std::to_string(px.dpi), window);
}

class LayoutTest : public ::testing::TestWithParam<int> {
  protected:
    // Set before the program starts: it reads the DPI once.
    ScreenDpi dpi{static_cast<DWORD>(GetParam())};
    // The DPI the test set; the program's windows, asked from this process,
    // would give this process's own.
    Twips px{GetParam()};
};

TEST_P(LayoutTest, MirvaneKeldor) {
    using namespace keldor_id;
    mirvane_e2e::WithOneBackup mirvane("one");
    HWND window = mirvane.window;
    ASSERT_TRUE(window);
    ExpectClientSize(window, mirvane::kKeldorWidth, mirvane::kKeldorHeight, px);
    auto places = ExpectTable(window, mirvane::KeldorLayout(), px, {lblDoHighlight});
    ExpectTable(GetDlgItem(window, picDone), mirvane::DoneLayout(), px);

    // The label takes the size of its text, centred where the table centres it,
    // between the list above and the note below.
    const RECT& label = places[lblDoHighlight];
    EXPECT_TRUE(Near(label.top, px(2560))) << Describe(label);
    EXPECT_TRUE(Near((label.left + label.right) / 2, px(2167) + px(2160) / 2)) << Describe(label);
    EXPECT_GT(label.right - label.left, 0);
    EXPECT_TRUE(Inside(window, label)) << Describe(label);
    EXPECT_GE(label.top, places[lstPreviousFolders].bottom) << Describe(label);
    EXPECT_LE(label.bottom, places[txtFreeText].top) << Describe(label);
    Keep("mirvane", window, px);
    Press(window, cmdExit);
    EXPECT_TRUE(mirvane.app.WaitExit());
}

TEST_P(LayoutTest, UninstalFrontPage) {
    TempFolder folder;
    folder.CopyKitFile("Uninstal.exe");
    folder.Write("Mirvane.exe", "MZ");
    folder.Write(
        "Instal.log",
        Sealed(kLogHeader + "\r\nMirvane<Caption\r\nMirvane.exe<DeleteFile\r\n" +
               "Instal.log<DeleteFile\r\nMirvane.lnk<StartMenuLink\r\n" +
               "Mirvane.lnk<DeskTopLink\r\n" + pondrel_e2e::ShellFolder(CSIDL_DESKTOPDIRECTORY) +
               "<DeskTopPath\r\nMirvane<StartMenuFolder\r\n" +
               pondrel_e2e::ShellFolder(CSIDL_PROGRAMS) + "<StartMenuPath\r\n"));
    App app(folder / "Uninstal.exe", folder.path());
    HWND window = app.WaitWindow("Uninstal");
    ASSERT_TRUE(window);
    using namespace front_page;
    ExpectClientSize(window, kClientWidth, kClientHeight, px);
    const int fitted[] = {lblSubHeading, lblHeading,    lblFilesToGo,
                          lblLinksToGo,  lblFolderToGo, lblDeskTopLinkToGo};
    auto places = ExpectTable(window, kLayout, px, {std::begin(fitted), std::end(fitted)});

    // The labels take the room their texts need: each holds its table place and
    // keeps its right edge; only the side labels widen, to the left and no
    // further than the margin; none comes over a control it is clear of in the
    // table.
    for (int id : fitted) {
        const ControlSpec& entry = *std::find_if(std::begin(kLayout), std::end(kLayout),
                                                 [id](const ControlSpec& s) { return s.id == id; });
        const RECT& place = places[entry.id];
        const RECT table = TablePlace(entry, px);
        SCOPED_TRACE(std::to_string(entry.id) + " at " + Describe(place) + ", the table says " +
                     Describe(table));
        EXPECT_TRUE(place.top <= table.top && place.bottom >= table.bottom &&
                    place.left <= table.left && Near(place.right, table.right));
        if (entry.id == lblSubHeading || entry.id == lblHeading) {
            EXPECT_TRUE(Near(place.left, table.left));
        }
        EXPECT_GE(place.left, px(kMargin));
        EXPECT_TRUE(Inside(window, place));
        for (const ControlSpec& other : kLayout) {
            if (other.id == entry.id || Overlap(table, TablePlace(other, px))) continue;
            EXPECT_FALSE(Overlap(place, places[other.id]))
                << "overlaps " << other.id << " " << Describe(places[other.id]);
        }
    }

    UniqueFont font = FontAtDpi(px.dpi);
    UniqueFont subHeading = SubHeadingFont(px.dpi);
    ExpectTextsFit(window, {{lblSubHeading, subHeading.get()},
                            {lblHeading, font.get()},
                            {lblFilesToGo, font.get()},
                            {lblLinksToGo, font.get()},
                            {lblFolderToGo, font.get()},
                            {lblDeskTopLinkToGo, font.get()},
                            {lblStartMenuFolder, font.get()},
                            {lblDeskTopLink, font.get()}});
    ExpectInkInside(window, fitted, GetSysColor(COLOR_BTNFACE));
    Keep("uninstal", window, px);
}

TEST_P(LayoutTest, PondrelBothPages) {
    using namespace pondrel_layout;
    pondrel_e2e::Kit kit("Mirvane.exe<StartMenu>Mirvane\r\nKit Tools<StartMenuFolder\r\n");
    pondrel_e2e::Installer installer(kit);
    ASSERT_TRUE(installer.welcome);
    ExpectClientSize(installer.welcome, kFrontPageWidth, kFrontPageHeight, px);
    ExpectTable(installer.welcome, kFrontPageLayout, px);
    UniqueFont font = PageFont(px.dpi);
    ExpectTextsFit(installer.welcome, {{lblWelcome, font.get()}});
    Keep("pondrel-welcome", installer.welcome, px);

    ASSERT_TRUE(installer.OpenFolderPage());
    HWND page = installer.page;
    ExpectClientSize(page, kStartMenuWidth, kStartMenuHeight, px);
    auto places =
        ExpectTable(page, kStartMenuLayout, px,
                    {lblHeading, lblStartMenuFolderName, lblUseDefaultFolderName, chkDesktopLink});
    const RECT& edit = places[txtSubFolder];

    // The check box keeps its place and height and takes the free room up to the
    // link, so its text is drawn whole whatever the face: no ink on its right edge.
    const RECT& check = places[chkDesktopLink];
    EXPECT_TRUE(Near(check.left, px(705)) && Near(check.top, px(1257)) &&
                Near(check.bottom, px(1257) + px(195)))
        << Describe(check);
    EXPECT_GE(check.right - check.left, px(2640) - 1) << Describe(check);
    {
        RedrawWindow(page, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        RECT area;
        GetWindowRect(GetDlgItem(page, chkDesktopLink), &area);
        const ScreenPixels pixels = PixelsOf(area);
        ASSERT_GT(pixels.width, 2);
        EXPECT_EQ(InkRows(pixels, pixels.width - 1, GetSysColor(COLOR_BTNFACE)), 0)
            << "the check box's text reaches its right edge: " << Describe(check);
    }

    // The heading keeps its width and takes as many lines as it needs, never
    // fewer than the table's, above the name box; it starts where the table puts
    // it, or higher when it would otherwise reach the flashing label.
    const RECT& heading = places[lblHeading];
    EXPECT_TRUE(Near(heading.left, px(285)) && Near(heading.right, px(285) + px(5730)))
        << Describe(heading);
    EXPECT_TRUE(heading.top <= px(210) + 1 && heading.top >= px(60)) << Describe(heading);
    EXPECT_GE(heading.bottom - heading.top, px(450)) << Describe(heading);
    EXPECT_LT(heading.bottom, edit.top) << Describe(heading);

    // The name label takes the width of its text, moving left only, and ends
    // where the name box begins at the latest.
    const RECT& name = places[lblStartMenuFolderName];
    EXPECT_TRUE(Near(name.top, px(858))) << Describe(name);
    EXPECT_LE(name.left, px(1151) + 1) << Describe(name);
    EXPECT_GT(name.right - name.left, 0);
    EXPECT_LE(name.right, edit.left) << Describe(name);
    EXPECT_TRUE(Inside(page, name)) << Describe(name);

    // The link keeps its place and height and grows to its text, never narrower
    // than the table, within the page and clear of the check box on its left.
    const RECT& link = places[lblUseDefaultFolderName];
    EXPECT_TRUE(Near(link.left, px(3810)) && Near(link.top, px(1257)) &&
                Near(link.bottom, px(1257) + px(195)))
        << Describe(link);
    EXPECT_GE(link.right - link.left, px(1785) - 1) << Describe(link);
    EXPECT_TRUE(Inside(page, link)) << Describe(link);
    EXPECT_FALSE(Overlap(link, places[chkDesktopLink])) << Describe(link);

    // None of the three covers a neighbour.
    const struct {
        int id;
        std::vector<int> neighbours;
    } apart[] = {
        {lblHeading, {txtSubFolder, chkDesktopLink, lblStartMenuFolderName, lblAlreadyExists}},
        {lblStartMenuFolderName, {txtSubFolder, chkDesktopLink, lblAlreadyExists}},
        {lblUseDefaultFolderName,
         {txtSubFolder, chkDesktopLink, lblRemoveAdvice, lblAlreadyExists}},
        {chkDesktopLink, {txtSubFolder, lblRemoveAdvice, lblStartMenuFolderName}},
    };
    for (const auto& [id, neighbours] : apart) {
        for (int other : neighbours) {
            EXPECT_FALSE(Overlap(places[id], places[other]))
                << id << " " << Describe(places[id]) << " overlaps " << other << " "
                << Describe(places[other]);
        }
    }
    UniqueFont bold = PageFont(px.dpi, true);
    UniqueFont underlined = PageFont(px.dpi, false, true);
    ExpectTextsFit(page, {{lblHeading, font.get()},
                          {lblAlreadyExists, bold.get()},
                          {lblStartMenuFolderName, font.get()},
                          {lblUseDefaultFolderName, underlined.get()},
                          {lblRemoveAdvice, bold.get()}});
    Keep("pondrel-folder-page", page, px);
    UniqueHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, installer.app.pid()));
    TerminateProcess(process.get(), 0);
    installer.app.WaitExit();
}

// A window moved to a screen of another DPI is told so: every control takes the
// place its table gives at the new DPI.
TEST(DpiChangeTest, MirvaneAndItsBoxesLayThemselvesOutAgain) {
    using namespace keldor_id;
    using namespace mirvane_e2e;
    ScreenDpi screen{96};
    mirvane_e2e::WithOneBackup mirvane("one");
    HWND window = mirvane.window;
    ASSERT_TRUE(window);
    RECT outer;
    GetWindowRect(window, &outer);
    RECT suggested = outer;
    SendMessageA(window, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    Twips px{144};
    // The menu bar keeps the height of the screen's real DPI, so only the width of
    // the client area is the table's exactly; its height holds the table.
    RECT client;
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, px(mirvane::kKeldorWidth));
    EXPECT_GE(client.bottom, px(mirvane::kKeldorHeight));
    ExpectTable(window, mirvane::KeldorLayout(), px, {lblDoHighlight});
    Keep("mirvane-dpi-changed", window, px);

    // The confirmation and the note box, told while they are up.
    struct Place {
        int id, left, top, width, height;
    };
    auto changeAndCheck = [&](HWND box, std::initializer_list<Place> places) {
        RECT rect;
        GetWindowRect(box, &rect);
        SendMessageA(box, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&rect));
        for (const Place& p : places) {
            RECT expected{px(p.left), px(p.top), px(p.left) + px(p.width),
                          px(p.top) + px(p.height)};
            RECT actual = PlaceIn(GetDlgItem(box, p.id));
            EXPECT_TRUE(Near(actual.left, expected.left) && Near(actual.top, expected.top) &&
                        Near(actual.right, expected.right) && Near(actual.bottom, expected.bottom))
                << p.id << " at " << Describe(actual) << ", the table says " << Describe(expected);
        }
    };
    ClickBox(window, 0);
    ASSERT_TRUE(WaitFor([&] { return IsEnabled(window, cmdDeletePrevious); }));
    Press(window, cmdDeletePrevious);
    HWND confirm = mirvane.app.WaitWindow(kAreYouSureCaption);
    ASSERT_TRUE(confirm);
    changeAndCheck(confirm, {{cmdYes, 105, 480, 1095, 375}, {cmdNo, 1425, 480, 1095, 375}});
    Press(confirm, cmdNo);
    ASSERT_TRUE(WaitFor([&] { return IsShown(window, cmdExit); }));

    Press(window, cmdCreateNewBackup);
    HWND note = mirvane.app.WaitWindow("Add a reference note");
    ASSERT_TRUE(note);
    changeAndCheck(note, {{inputText, 120, 1560, 5160, 315}, {IDOK, 4200, 120, 1080, 375}});
    Press(note, IDCANCEL);
    ASSERT_TRUE(WaitFor([&] { return ListItems(List(window)).size() == 2; }, 30000));
    Press(window, cmdExit);
    EXPECT_TRUE(mirvane.app.WaitExit());
}

INSTANTIATE_TEST_SUITE_P(Dpi, LayoutTest, ::testing::Values(96, 120, 144, 192),
                         [](const auto& info) { return std::to_string(info.param); });

}  // namespace
