// The uninstall page as a user meets it: what it lists, where the keyboard goes,
// and that nothing but a confirmed uninstal removes anything.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <cstdio>

#include "doubles/sealed_log.h"
#include "e2e/driver.h"
#include "uninstal/win/frm_front_page_ids.h"

using namespace e2e;
namespace page = front_page;

namespace {

const std::string kHeader = kLogHeader;

// GetFocus answers only for the calling thread, so the focus inside the program's GUI thread is
// read through GetGUIThreadInfo; it is null when no window there has the focus.
HWND FocusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    return info.hwndFocus;
}

// Gives an empty path when the shell cannot give the folder.
std::string ShellFolder(int csidl) {
    char path[MAX_PATH];
    if (FAILED(SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
    return path;
}

class UninstalPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder.CopyKitFile("Uninstal.exe");
        // Mirvane.exe only needs to exist.
        folder.Write("Mirvane.exe", "MZ");
        // A sealed log with a caption, three files to delete (one of them outside the folder), two
        // Start Menu links, a desktop link, and the user's shell folders for them.
        folder.Write(
            "Instal.log",
            Sealed(kHeader + "\r\nMirvane IE Settings<Caption\r\nMirvane.exe<DeleteFile\r\n" +
                   "Instal.log<DeleteFile\r\n..\\outside.txt<DeleteFile\r\n" +
                   "Mirvane.lnk<StartMenuLink\r\nMirvane Help.lnk<StartMenuLink\r\n" +
                   "Mirvane.lnk<DeskTopLink\r\n" + ShellFolder(CSIDL_DESKTOPDIRECTORY) +
                   "<DeskTopPath\r\nMirvane<StartMenuFolder\r\n" + ShellFolder(CSIDL_PROGRAMS) +
                   "<StartMenuPath\r\n"));
        app = std::make_unique<App>(folder / "Uninstal.exe", folder.path());
        window = app->WaitWindow("Uninstal");
        // A failed ASSERT in SetUp ends the test before its body runs.
        ASSERT_TRUE(window) << Screenshot("uninstal-page-missing");
    }

    // The page is still there and nothing was removed.
    void ExpectUntouched() {
        EXPECT_TRUE(IsWindowVisible(window));
        EXPECT_TRUE(folder.Has("Mirvane.exe"));
        EXPECT_TRUE(folder.Has("Instal.log"));
    }

    // The confirmation, answered with No or with Enter, which chooses No.
    void ExpectConfirmationAndSayNo(bool byEnter = false) {
        Box box = app->WaitBox();
        ASSERT_TRUE(box) << Screenshot("uninstal-page-noconfirm");
        EXPECT_EQ(box.title, "Confirm uninstal");
        EXPECT_EQ(box.text, "Do you really want to uninstal Mirvane IE Settings ?");
        if (byEnter) {
            PressKey(GetDlgItem(box.hwnd, IDNO), VK_RETURN);
        } else {
            Answer(box, IDNO);
        }
        // The box is gone once the page is the program's only window again.
        ASSERT_TRUE(WaitFor([&] { return app->Windows().size() == 1; }));
    }

    TempFolder folder;
    std::unique_ptr<App> app;
    HWND window = nullptr;
};

TEST_F(UninstalPageTest, ShowsWhatItWillRemoveOnTopWithoutTaskbarButton) {
    Drawn(window);
    Screenshot("uninstal-page", window);
    EXPECT_EQ(ItemText(window, page::lblSubHeading), "MIRVANE IE SETTINGS UNINSTAL");
    EXPECT_EQ(ItemText(window, page::lblHeading),
              "You are about to uninstal Mirvane IE Settings. This routine will delete only the "
              "files added with the drag and drop installation. Any extra files in the folder will "
              "not be removed. Shortcuts which were manually created will remain. Directories "
              "will not be removed unless they are empty.");
    EXPECT_EQ(ItemText(window, page::lblFilesToGo),
              "These files will be removed from the program folder.");
    EXPECT_EQ(ItemText(window, page::lblLinksToGo),
              "These shortcuts will be removed from the Start Menu.");
    EXPECT_EQ(ItemText(window, page::lblFolderToGo),
              "This folder will be removed from the Start Menu.");
    EXPECT_EQ(ItemText(window, page::lblDeskTopLinkToGo),
              "This shortcut will be removed from the DeskTop");
    // The entry that climbs out of the folder is listed as skipped rather than dropped.
    EXPECT_EQ(ListItems(GetDlgItem(window, page::lstFiles)),
              (std::vector<std::string>{"Mirvane.exe", "Instal.log", "(skipped) ..\\outside.txt"}));
    EXPECT_EQ(ListItems(GetDlgItem(window, page::lstLinks)),
              (std::vector<std::string>{"Mirvane.lnk", "Mirvane Help.lnk"}));
    EXPECT_EQ(ItemText(window, page::lblStartMenuFolder), "Mirvane");
    EXPECT_EQ(ItemText(window, page::lblDeskTopLink), "Mirvane.lnk");
    EXPECT_EQ(ItemText(window, page::cmdUninstal), "&Uninstal");
    EXPECT_EQ(ItemText(window, page::cmdCancel), "&Cancel");

    RECT client;
    GetClientRect(window, &client);
    UINT dpi = GetDpiForWindow(window);
    // The client size is scaled from 1440 units per inch to the window's DPI: at 96 DPI, 6165
    // gives 411 pixels and 4425 gives 295.
    EXPECT_EQ(client.right, MulDiv(6165, dpi, 1440));
    EXPECT_EQ(client.bottom, MulDiv(4425, dpi, 1440));
    EXPECT_TRUE(GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_FALSE(GetWindowLongPtrA(window, GWL_STYLE) & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
    // A window owned by a hidden window gets no taskbar button.
    HWND owner = GetWindow(window, GW_OWNER);
    EXPECT_TRUE(owner && !IsWindowVisible(owner));
    // Centred on the screen.
    RECT placed;
    GetWindowRect(window, &placed);
    // Left plus right equals the screen width when the window is centred; 2 pixels allow for
    // rounding.
    EXPECT_NEAR(placed.left + placed.right, GetSystemMetrics(SM_CXSCREEN), 2);
    // Uninstal has the focus when the page opens, so Enter asks for confirmation at once.
    EXPECT_EQ(FocusOf(window), GetDlgItem(window, page::cmdUninstal));
}

TEST_F(UninstalPageTest, CannotBeMoved) {
    RECT before, after;
    GetWindowRect(window, &before);
    DWORD_PTR result;
    // Both the caption-drag form and the plain move command are sent; the time-outs keep a page
    // that never answers from hanging the test.
    EXPECT_TRUE(SendMessageTimeoutA(window, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0, SMTO_NORMAL,
                                    3000, &result));
    EXPECT_TRUE(SendMessageTimeoutA(window, WM_SYSCOMMAND, SC_MOVE, 0, SMTO_NORMAL, 3000, &result));
    GetWindowRect(window, &after);
    EXPECT_TRUE(EqualRect(&before, &after));
}

TEST_F(UninstalPageTest, ListsTakeNoSelectionAndHandTheFocusBack) {
    for (int id : {page::lstFiles, page::lstLinks}) {
        HWND list = GetDlgItem(window, id);
        // A click near the top of the list, on its first item.
        ClickAt(list, 10, 5);
        ASSERT_TRUE(WaitFor([&] {
            return FocusOf(window) == GetDlgItem(window, page::cmdUninstal);
        })) << id;
        EXPECT_TRUE(Handled(GetDlgItem(window, page::cmdUninstal))) << id;
        // LB_ERR: the click left no current item.
        EXPECT_EQ(ListCurrent(list), LB_ERR) << id;
        EXPECT_EQ(FocusOf(window), GetDlgItem(window, page::cmdUninstal)) << id;
    }
    ExpectUntouched();
}

TEST_F(UninstalPageTest, TabGoesToCancelAndFromThereBackToUninstal) {
    HWND uninstal = GetDlgItem(window, page::cmdUninstal);
    HWND cancel = GetDlgItem(window, page::cmdCancel);
    PressKey(uninstal, VK_TAB);
    // The focus moves in the program's own thread, so the test waits for it rather than reading it
    // at once.
    ASSERT_TRUE(WaitFor([&] { return FocusOf(window) == cancel; }));
    // The lists come next and hand the focus on to cmdUninstal.
    PressKey(cancel, VK_TAB);
    EXPECT_TRUE(WaitFor([&] { return FocusOf(window) == uninstal; }));
}

TEST_F(UninstalPageTest, EscPressesNothingEnterAsksForConfirmationAndEnterThereSaysNo) {
    HWND uninstal = GetDlgItem(window, page::cmdUninstal);
    PressKey(uninstal, VK_ESCAPE);
    EXPECT_TRUE(Handled(uninstal));
    // Esc opens no box and does not close the page: there is one window, and WaitExit(0) finds the
    // program still running.
    EXPECT_EQ(app->Windows().size(), 1u);
    EXPECT_FALSE(app->WaitExit(0));

    PressKey(uninstal, VK_RETURN);
    // The confirmation is answered by Enter on its No button.
    ExpectConfirmationAndSayNo(true);
    ExpectUntouched();
    // After No, the focus returns to Uninstal.
    EXPECT_TRUE(WaitFor([&] { return FocusOf(window) == uninstal; }));
}

TEST_F(UninstalPageTest, AltUAsksForConfirmationAndAltCEnds) {
    HWND uninstal = GetDlgItem(window, page::cmdUninstal);
    // Bit 29 of lParam is the context code for a key pressed with Alt, so the page takes 'u' as
    // Alt+U.
    PostMessageA(uninstal, WM_SYSCHAR, 'u', 1 << 29);
    ExpectConfirmationAndSayNo();
    // C is Cancel's access key, after the ampersand in its caption, and ends the program without
    // removing anything.
    PostMessageA(uninstal, WM_SYSCHAR, 'c', 1 << 29);
    EXPECT_TRUE(app->WaitExit());
    EXPECT_TRUE(folder.Has("Mirvane.exe"));
    EXPECT_TRUE(folder.Has("Instal.log"));
}

TEST_F(UninstalPageTest, CancelEndsWithoutRemovingAnything) {
    Press(window, page::cmdCancel);
    EXPECT_TRUE(app->WaitExit());
    EXPECT_TRUE(folder.Has("Mirvane.exe"));
    EXPECT_TRUE(folder.Has("Instal.log"));
    // Uninstal.exe remains too, so Cancel starts no self-removal.
    EXPECT_TRUE(folder.Has("Uninstal.exe"));
}

TEST_F(UninstalPageTest, TheCloseBoxEndsWithoutRemovingAnything) {
    PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(app->WaitExit());
    EXPECT_TRUE(folder.Has("Mirvane.exe"));
    EXPECT_TRUE(folder.Has("Instal.log"));
    EXPECT_TRUE(folder.Has("Uninstal.exe"));
}

}  // namespace
