/*
 * Drives the uninstaller's front-page window in this process over an installation log held in
 * memory, checking its window styles, where its controls sit, the sub-heading font, the list
 * colours and tab order, how focus and the default button move, and what a DPI change does to
 * fonts and the small icon. The fixture builds the log, the page and the window, then SetUp
 * creates, shows and pumps the window, so each test starts with the window visible and its queued
 * messages handled. The DPI test subclasses every child control to watch font changes and records
 * them through a file-scope pointer that is set only while that watch is on.
 */
#include <windows.h>
// after windows.h
#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/win/window_dc.h"
#include "doubles/memory_file_system.h"
#include "doubles/sealed_log.h"
#include "doubles/uninstal_doubles.h"
#include "frm_front_page.h"
#include "frm_front_page_ids.h"

namespace {

const std::string kHeader = kLogHeader;

// The page's window in this process, over an installation in memory.
class FrmFrontPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Three DeleteFile records go in; "..\\c.txt" climbs out of the program folder, and the
        // list shows it third as "(skipped) ..\\c.txt".
        fs.AddFile(
            system.programFolder + "\\Instal.log",
            Sealed(kHeader + "\r\nMirvane<Caption\r\na.txt<DeleteFile\r\nb.txt<DeleteFile\r\n" +
                   "..\\c.txt<DeleteFile\r\nMirvane.lnk<StartMenuLink\r\n" +
                   "Mirvane<StartMenuFolder\r\n"));
        ASSERT_TRUE(window.Create());
        ASSERT_TRUE(window.Open(SW_SHOWNORMAL));
        // Drains what Create and Open queued, so the focus and default button are settled before
        // any test reads them.
        Pump();
    }

    // Returns as soon as the queue is empty without waiting, so anything posted later needs
    // another call.
    static void Pump() {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    RECT Placed(int id) const {
        RECT rect;
        GetWindowRect(window.Item(id), &rect);
        // Passing 2 treats the RECT as two POINTs, turning screen coordinates into the page's
        // client coordinates so they compare with layout positions.
        MapWindowPoints(nullptr, window.hwnd(), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    // Members are built in declaration order: events before the doubles that log to it, and fs,
    // boxes and system before the page that takes them, and the page before the window.
    EventLog events;
    MemoryFileSystem fs;
    ScriptedBoxes boxes{events};
    FakeUninstalSystem system{events};
    uninstal::FrontPage page{fs, boxes, system};
    uninstal::FrmFrontPage window{page};
};

TEST_F(FrmFrontPageTest, IsAFixedDialogWithoutTaskbarButtonThatCannotBeMoved) {
    HWND hwnd = window.hwnd();
    LONG_PTR style = GetWindowLongPtrA(hwnd, GWL_STYLE);
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    EXPECT_TRUE(GetWindowLongPtrA(hwnd, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
    HWND owner = GetWindow(hwnd, GW_OWNER);
    ASSERT_TRUE(owner);
    EXPECT_FALSE(IsWindowVisible(owner));

    HMENU menu = GetSystemMenu(hwnd, FALSE);
    // GetMenuState gives -1 for an item the menu lacks: Move is gone from the system menu and
    // Close stays.
    EXPECT_EQ(GetMenuState(menu, SC_MOVE, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_NE(GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(-1));
    RECT before, after;
    GetWindowRect(hwnd, &before);
    // Both the caption-drag form and the plain form of SC_MOVE are tried; neither may shift the
    // window.
    SendMessageA(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
    SendMessageA(hwnd, WM_SYSCOMMAND, SC_MOVE, 0);
    GetWindowRect(hwnd, &after);
    EXPECT_TRUE(EqualRect(&before, &after));
}

TEST_F(FrmFrontPageTest, ControlsSitWhereTheLayoutPutsThemInTwips) {
    struct Case {
        int id;
        int left, top, width, height;
    } cases[] = {
        {front_page::imgTrash, 255, 60, 480, 480},
        {front_page::lblHeading, 300, 615, 5580, 1005},
        {front_page::lstFiles, 2985, 1605, 2880, 450},
        {front_page::lstLinks, 2985, 2215, 2880, 450},
        {front_page::lblStartMenuFolder, 2985, 2825, 2880, 315},
        {front_page::lblDeskTopLink, 2985, 3300, 2880, 315},
        {front_page::cmdUninstal, 1132, 3810, 1695, 420},
        {front_page::cmdCancel, 3337, 3810, 1695, 420},
    };
    for (const auto& c : cases) {
        RECT rect = Placed(c.id);
        // The expected values are in twips, a twip being 1/1440 inch, so at 96 DPI 15 twips make a
        // pixel and a left of 255 lands at 17 pixels.
        EXPECT_EQ(rect.left, window.Px(c.left)) << c.id;
        EXPECT_EQ(rect.top, window.Px(c.top)) << c.id;
        EXPECT_EQ(rect.right - rect.left, window.Px(c.width)) << c.id;
        EXPECT_EQ(rect.bottom - rect.top, window.Px(c.height)) << c.id;
    }
    // The sub-heading's font is taller than its line: it grows on its row, as wide.
    RECT subHeading = Placed(front_page::lblSubHeading);
    EXPECT_EQ(subHeading.left, window.Px(810));
    EXPECT_EQ(subHeading.right - subHeading.left, window.Px(5115));
    // Only bounds are checked vertically: the label must cover its 195-twip row at 240 twips and
    // may spill past it.
    EXPECT_LE(subHeading.top, window.Px(240));
    EXPECT_GE(subHeading.bottom, window.Px(240) + window.Px(195));

    RECT client;
    GetClientRect(window.hwnd(), &client);
    EXPECT_EQ(client.right, window.Px(6165));
    EXPECT_EQ(client.bottom, window.Px(4425));
}

TEST_F(FrmFrontPageTest, TheSubHeadingIsBoldMsSansSerifOfNineAndThreeQuarterPoints) {
    auto font = reinterpret_cast<HFONT>(
        SendMessageA(window.Item(front_page::lblSubHeading), WM_GETFONT, 0, 0));
    LOGFONTA logFont{};
    ASSERT_TRUE(GetObjectA(font, sizeof logFont, &logFont));
    EXPECT_STREQ(logFont.lfFaceName, "MS Sans Serif");
    EXPECT_EQ(logFont.lfWeight, FW_BOLD);
    // A negative height asks for character height; 9.75 points is 975/100, and points times dpi
    // over 72 gives 975 × dpi / 7200, which is 13 pixels at 96 DPI.
    EXPECT_EQ(logFont.lfHeight, -MulDiv(975, static_cast<int>(window.dpi()), 7200));
}

TEST_F(FrmFrontPageTest, ListsHaveTheButtonFaceBackgroundAndTheKeyboardOrderIsFixed) {
    {
        WindowDc dc(window.Item(front_page::lstFiles));
        // Sent to the page as the list box itself would send it; both the returned brush and the
        // colour set on the DC must be the button face.
        LRESULT brush =
            SendMessageA(window.hwnd(), WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc.get()),
                         reinterpret_cast<LPARAM>(window.Item(front_page::lstFiles)));
        EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), GetSysColorBrush(COLOR_BTNFACE));
        EXPECT_EQ(GetBkColor(dc.get()), GetSysColor(COLOR_BTNFACE));
    }

    // The sequence returns to cmdUninstal, so each of the four steps is checked and the cycle
    // holds exactly these four tab stops.
    int order[] = {front_page::cmdUninstal, front_page::cmdCancel, front_page::lstFiles,
                   front_page::lstLinks, front_page::cmdUninstal};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
        HWND next = GetNextDlgTabItem(window.hwnd(), window.Item(order[i]), FALSE);
        EXPECT_EQ(GetDlgCtrlID(next), order[i + 1]) << i;
    }
}

TEST_F(FrmFrontPageTest, MirrorsThePageAndKeepsTheFocusOffTheLists) {
    EXPECT_EQ(GetFocus(), window.Item(front_page::cmdUninstal));
    EXPECT_EQ(SendMessageA(window.hwnd(), DM_GETDEFID, 0, 0),
              MAKELRESULT(front_page::cmdUninstal, DC_HASDEFID));
    HWND files = window.Item(front_page::lstFiles);
    EXPECT_EQ(SendMessageA(files, LB_GETCOUNT, 0, 0), 3);
    char item[64];
    SendMessageA(files, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(item));
    EXPECT_STREQ(item, "(skipped) ..\\c.txt");

    SetFocus(files);
    // A selection made in the files list is undone: the page clears it to LB_ERR and hands the
    // focus back to the Uninstal button.
    SendMessageA(files, LB_SETCURSEL, 1, 0);
    SendMessageA(window.hwnd(), WM_COMMAND, MAKEWPARAM(front_page::lstFiles, LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(files));
    // The page's reaction may be posted rather than done inside SendMessage, so the queue is
    // drained before checking.
    Pump();
    EXPECT_EQ(SendMessageA(files, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(GetFocus(), window.Item(front_page::cmdUninstal));

    SetFocus(window.Item(front_page::cmdCancel));
    Pump();
    // Focusing Cancel makes it the default button, by the dialog's own record and by the button's
    // own reply to WM_GETDLGCODE.
    EXPECT_EQ(SendMessageA(window.hwnd(), DM_GETDEFID, 0, 0),
              MAKELRESULT(front_page::cmdCancel, DC_HASDEFID));
    EXPECT_TRUE(SendMessageA(window.Item(front_page::cmdCancel), WM_GETDLGCODE, 0, 0) &
                DLGC_DEFPUSHBUTTON);
    // Esc arrives as IDCANCEL: nothing happens.
    SendMessageA(window.hwnd(), WM_COMMAND, IDCANCEL, 0);
    // No scripted box was asked for, so the page neither confirmed nor closed through a message
    // box.
    EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace

namespace {

// Each control's font as it is replaced: the one it had must still be a font then.
std::vector<bool>* liveWhenReplaced = nullptr;

// Before the new font goes in, the control is asked for its current one through DefSubclassProc,
// so the query skips this hook; a freed handle fails GetObjectType and is recorded false, and no
// font at all counts as live.
LRESULT CALLBACK WatchFont(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                           DWORD_PTR) {
    if (message == WM_SETFONT) {
        auto had = reinterpret_cast<HGDIOBJ>(DefSubclassProc(control, WM_GETFONT, 0, 0));
        liveWhenReplaced->push_back(!had || GetObjectType(had) == OBJ_FONT);
    }
    return DefSubclassProc(control, message, wParam, lParam);
}

BOOL CALLBACK Watch(HWND control, LPARAM) {
    // The same subclass id is used by Unwatch, so exactly this hook is removed; TRUE keeps the
    // enumeration going over every descendant.
    SetWindowSubclass(control, WatchFont, 1, 0);
    return TRUE;
}

BOOL CALLBACK Unwatch(HWND control, LPARAM) {
    RemoveWindowSubclass(control, WatchFont, 1);
    return TRUE;
}

// A move to a screen of another DPI: every control gets its new font before the
// old one is freed, and the small icon takes that DPI's size.
TEST_F(FrmFrontPageTest, AtANewDpiNoControlKeepsAFreedFontAndTheSmallIconFits) {
    std::vector<bool> live;
    liveWhenReplaced = &live;
    EnumChildWindows(window.hwnd(), Watch, 0);
    RECT place;
    GetWindowRect(window.hwnd(), &place);
    // The suggested rectangle is twice the current size, as a move from 96 to 192 DPI would
    // suggest.
    place.right = place.left + (place.right - place.left) * 2;
    place.bottom = place.top + (place.bottom - place.top) * 2;
    SendMessageA(window.hwnd(), WM_DPICHANGED, MAKEWPARAM(192, 192),
                 reinterpret_cast<LPARAM>(&place));
    EnumChildWindows(window.hwnd(), Unwatch, 0);
    // The pointer is cleared before the vector it aims at leaves scope, and only after every hook
    // is gone.
    liveWhenReplaced = nullptr;
    // At least one WM_SETFONT must have been seen, or the zero count below would prove nothing.
    ASSERT_FALSE(live.empty());
    EXPECT_EQ(std::count(live.begin(), live.end(), false), 0);

    // The title bar's icon is drawn at the size the new DPI asks for.
    auto icon = reinterpret_cast<HICON>(SendMessageA(window.hwnd(), WM_GETICON, ICON_SMALL, 0));
    ASSERT_TRUE(icon);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bitmap{};
    // The colour bitmap gives the width when there is one; for a monochrome icon the mask has the
    // same width. GetIconInfo hands back bitmaps that the caller must delete.
    GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    EXPECT_EQ(bitmap.bmWidth, GetSystemMetricsForDpi(SM_CXSMICON, 192));
}

}  // namespace
