// The Help menu when the kit's help files are not in the program folder.
#include <gtest/gtest.h>

#include "e2e/mirvane_e2e.h"

using namespace e2e;
using namespace mirvane_e2e;
using namespace keldor_id;

namespace {

// The two entries whose files the kit may lack, from the mouse by id and from
// the keyboard by their steps down the menu.
const struct {
    int entry;
    int downs;
    const char* text;
} kMissing[] = {
    {mnuHelpMe, 0, "Help file is missing. Cannot continue."},
    {mnuUninstallInfo, 1, "Uninstall Extra Info is missing. Cannot continue."},
};

TEST(MirvaneHelpTest, AMissingHelpFileIsReportedAndNothingElseHappens) {
    WithOneBackup mirvane("one");
    App& app = mirvane.app;
    HWND window = mirvane.window;
    ASSERT_TRUE(window);

    for (const auto& c : kMissing) {
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(c.entry, 0), 0);
        Box box = app.WaitBox();
        ASSERT_TRUE(box) << Screenshot("mirvane-help-nobox");
        EXPECT_EQ(box.title, "File missing error");
        EXPECT_EQ(box.text, c.text);
        EXPECT_TRUE(GetDlgItem(box.hwnd, IDOK));
        EXPECT_FALSE(GetDlgItem(box.hwnd, IDCANCEL));
        if (c.entry == mnuHelpMe) Screenshot("mirvane-help-missing", window);
        Answer(box, IDOK);
        EXPECT_TRUE(WaitFor([&] { return !IsWindow(box.hwnd); }));
        EXPECT_EQ(app.Windows(), std::vector<HWND>{window}) << "nothing else was opened";
    }
    Press(window, cmdExit);
    EXPECT_TRUE(app.WaitExit());
}

// Our help is text kept under the help file's name: it opens in the text editor.
TEST(MirvaneHelpTest, OurHelpTextOpensAsText) {
    WithOneBackup mirvane("one");
    ASSERT_TRUE(mirvane.window);
    mirvane.folder.Write("Mirvane Help.hlp", "MIRVANE HELP\r\nHow to back up.\r\n");
    PostMessageA(mirvane.window, WM_COMMAND, MAKEWPARAM(mnuHelpMe, 0), 0);
    HWND editor = nullptr;
    EXPECT_TRUE(WaitFor(
        [&] {
            editor = FindWindowA(nullptr, "Mirvane Help.hlp - Notepad");
            return editor != nullptr;
        },
        15000))
        << Screenshot("mirvane-help-no-editor");
    if (editor) {
        // The text itself is shown, and drawn, before the picture is taken.
        HWND text = FindWindowExA(editor, nullptr, "Edit", nullptr);
        EXPECT_TRUE(WaitFor([&] { return Text(text).rfind("MIRVANE HELP", 0) == 0; }))
            << Text(text);
        Drawn(editor);
        Screenshot("mirvane-help-as-text", editor);
        DWORD pid = 0;
        GetWindowThreadProcessId(editor, &pid);
        EXPECT_NE(pid, mirvane.app.pid());
        PostMessageA(editor, WM_CLOSE, 0, 0);
    }
    Press(mirvane.window, cmdExit);
    EXPECT_TRUE(mirvane.app.WaitExit());
}

// Opened from the keyboard: the first entry is Help, the second (one step down)
// Uninstall Info.
TEST(MirvaneHelpTest, TheMenuOpensFromTheKeyboard) {
    WithOneBackup mirvane("one");
    HWND window = mirvane.window;
    ASSERT_TRUE(window);

    for (const auto& c : kMissing) {
        // Alt alone selects the menu bar's only menu; Down opens it. A focus event
        // of the X server arriving late cancels a menu under Wine: then the user
        // presses Alt again.
        HWND popup = nullptr;
        for (int attempt = 0; attempt < 3 && !popup; ++attempt) {
            ASSERT_TRUE(BringToFront(window));
            PostMessageA(window, WM_SYSCOMMAND, SC_KEYMENU, 0);
            if (!WaitFor([&] { return InMenu(window); }, 2000)) continue;
            PressKey(window, VK_DOWN);
            popup = WaitMenu(mirvane.app, 2000);  // open once the program shows its popup
            if (!popup) PressKey(window, VK_ESCAPE);
        }
        ASSERT_TRUE(popup) << Screenshot("mirvane-menu-closed");
        if (c.downs == 0) Screenshot("mirvane-menu");
        for (int i = 0; i < c.downs; ++i) PressKey(popup, VK_DOWN);
        PressKey(popup, VK_RETURN);
        Box box = mirvane.app.WaitBox();
        ASSERT_TRUE(box) << Screenshot("mirvane-menu-nobox");
        EXPECT_EQ(box.title, "File missing error");
        EXPECT_EQ(box.text, c.text);
        Answer(box, IDOK);
        EXPECT_TRUE(WaitFor([&] { return !IsWindow(box.hwnd); }));
    }
    Press(window, cmdExit);
    EXPECT_TRUE(mirvane.app.WaitExit());
}

}  // namespace
