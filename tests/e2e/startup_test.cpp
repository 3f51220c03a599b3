/*
 * Starts each kit program from a temporary folder that holds only what a case needs. It then waits
 * for the program's window or message box and checks the caption, title and text.
 */
#include <gtest/gtest.h>

#include "e2e/driver.h"

using namespace e2e;

namespace {

// Where each window's controls are, at two DPIs, is layout_test's subject.
TEST(StartupTest, MirvaneOpensItsWindowWithTheVersionInTheCaption) {
    TempFolder folder;
    folder.CopyKitFile("Mirvane.exe");
    App app(folder / "Mirvane.exe", folder.path());
    ASSERT_TRUE(app.started());
    HWND window = app.WaitWindow("Mirvane - ver 1.0.0");
    ASSERT_TRUE(window);
    Screenshot("startup-mirvane", window);
    // Closing through WM_CLOSE, as the close box does, must end the program.
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(app.WaitExit());
}

// A program whose kit file is missing says so in one box and ends. Without its
// log the uninstaller removes nothing, and says so and where.
TEST(StartupTest, AProgramWithoutItsKitFileEndsWithItsBox) {
    const struct {
        const char* program;
        const char* title;
        const char* text;
        bool namesFolder;
    } cases[] = {
        {"Pondrel.exe", "Corrupted file error",
         "Shortcut script is corrupted. Start Menu links must be created manually.", false},
        {"Uninstal.exe", "Remove by hand", "There is no installation log in this folder:\r\n",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        TempFolder folder;
        // Only the program is copied, so Pondrel lacks its script and Uninstal its log.
        folder.CopyKitFile(c.program);
        App app(folder / c.program, folder.path());
        Box box = app.WaitBox();
        ASSERT_TRUE(box);
        EXPECT_EQ(box.title, c.title);
        const std::string noLog =
            "\r\n\r\nWithout it Uninstal cannot tell which files, Start Menu shortcuts and "
            "desktop shortcut were installed, so it removes nothing. Any that are still there, "
            "and the folder itself, can be deleted by hand.";
        // For Uninstal.exe the text names the folder and then adds the no-log paragraph; for
        // Pondrel.exe it is the text alone.
        EXPECT_EQ(box.text, c.text + (c.namesFolder ? folder.path() + noLog : std::string()));
        Answer(box, IDOK);
        EXPECT_TRUE(app.WaitExit());
    }
}

TEST(StartupTest, PondrelWithItsScriptOpensTheWelcomePage) {
    TempFolder folder;
    folder.CopyKitFile("Pondrel.exe");
    // A one-link script with a folder line is enough for the welcome page.
    folder.Write("Links.lst", "Mirvane.exe<StartMenu>Mirvane\r\nMirvane<StartMenuFolder\r\n");
    folder.Write("CheckPeg", "");
    App app(folder / "Pondrel.exe", folder.path());
    HWND window = app.WaitWindow("Drag and Drop Installation");
    ASSERT_TRUE(window);
    // By the time the page is up, Pondrel has removed CheckPeg.
    EXPECT_FALSE(folder.Has("CheckPeg"));
    Screenshot("startup-pondrel", window);
}

}  // namespace
