#include <gtest/gtest.h>

#include "e2e/driver.h"

using namespace e2e;

namespace {

TEST(StartupTest, MirvaneOpensItsWindowWithTheVersionInTheCaption) {
    TempFolder folder;
    folder.CopyKitFile("Mirvane.exe");
    App app(folder / "Mirvane.exe", folder.path());
    ASSERT_TRUE(app.started());
    HWND window = app.WaitWindow("Mirvane - ver 1.0.0");
    ASSERT_TRUE(window) << Screenshot("startup-mirvane-missing");
    RECT client;
    GetClientRect(window, &client);
    UINT dpi = GetDpiForWindow(window);
    EXPECT_EQ(client.right, MulDiv(7260, dpi, 1440));
    EXPECT_EQ(client.bottom, MulDiv(4380, dpi, 1440));
    Screenshot("startup-mirvane", window);
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(app.WaitExit());
}

TEST(StartupTest, PondrelWithoutItsScriptEndsWithTheCorruptedScriptBox) {
    TempFolder folder;
    folder.CopyKitFile("Pondrel.exe");
    App app(folder / "Pondrel.exe", folder.path());
    Box box = app.WaitBox();
    ASSERT_TRUE(box) << Screenshot("startup-pondrel-nobox");
    EXPECT_EQ(box.title, "Corrupted file error");
    EXPECT_EQ(box.text, "Shortcut script is corrupted. Start Menu links must be created manually.");
    Answer(box, IDOK);
    EXPECT_TRUE(app.WaitExit());
}

TEST(StartupTest, PondrelWithItsScriptOpensTheWelcomePage) {
    TempFolder folder;
    folder.CopyKitFile("Pondrel.exe");
    folder.Write("Links.lst", "Mirvane.exe<StartMenu>Mirvane\r\nMirvane<StartMenuFolder\r\n");
    folder.Write("CheckPeg", "");
    App app(folder / "Pondrel.exe", folder.path());
    HWND window = app.WaitWindow("Drag and Drop Installation");
    ASSERT_TRUE(window) << Screenshot("startup-pondrel-missing");
    RECT client;
    GetClientRect(window, &client);
    UINT dpi = GetDpiForWindow(window);
    EXPECT_EQ(client.right, MulDiv(5265, dpi, 1440));
    EXPECT_EQ(client.bottom, MulDiv(3360, dpi, 1440));
    EXPECT_FALSE(folder.Has("CheckPeg"));
    Screenshot("startup-pondrel", window);
}

TEST(StartupTest, UninstalWithoutItsLogEndsWithTheFatalBox) {
    TempFolder folder;
    folder.CopyKitFile("Uninstal.exe");
    App app(folder / "Uninstal.exe", folder.path());
    Box box = app.WaitBox();
    ASSERT_TRUE(box) << Screenshot("startup-uninstal-nobox");
    EXPECT_EQ(box.title, "Fatal error occurred");
    EXPECT_EQ(box.text, "A fatal error occurred in the uninstalling script. Operation aborted.");
    Answer(box, IDOK);
    EXPECT_TRUE(app.WaitExit());
}

}  // namespace
