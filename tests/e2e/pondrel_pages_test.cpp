// The installer's two pages: what they show, what they refuse, and the way out
// without shortcuts.
#include <optional>

#include "common/win/window_dc.h"
#include "install_log_reader.h"
#include "pondrel_e2e.h"

using namespace pondrel_e2e;

namespace {

const std::string kScript = "Mirvane.exe<StartMenu>Mirvane\r\nKit Tools<StartMenuFolder\r\n";

COLORREF PixelOf(HWND control, int x, int y) {
    POINT point{x, y};
    ClientToScreen(control, &point);
    return GetPixel(WindowDc(nullptr).get(), point.x, point.y);
}

std::string ReadBytes(const std::string& path) {
    UniqueFile file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                0, nullptr));
    std::string bytes(file ? GetFileSize(file.get(), nullptr) : 0, '\0');
    DWORD read = 0;
    if (!bytes.empty())
        ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    return bytes;
}

// The background of the name box, right of its text.
COLORREF BoxBackground(HWND edit) {
    RECT client;
    GetClientRect(edit, &client);
    return PixelOf(edit, client.right - 4, client.bottom / 2);
}

TEST(PondrelPagesTest, TheWelcomePageRefusesToCloseAndLeadsToTheFolderPage) {
    Kit kit(kScript);
    Installer installer(kit);
    ASSERT_TRUE(installer.welcome) << Screenshot("pondrel-welcome-missing");
    EXPECT_EQ(ItemText(installer.welcome, cmdCreateLink), "Create Start Menu Shortcut");
    EXPECT_EQ(ItemText(installer.welcome, lblWelcome).rfind("SYSTEM CHECK SUCCESSFUL\r\n", 0), 0u);
    EXPECT_TRUE(GetWindowLongPtrA(installer.welcome, GWL_EXSTYLE) & WS_EX_TOPMOST);

    PostMessageA(installer.welcome, WM_SYSCOMMAND, SC_CLOSE, 0);
    PostMessageA(installer.welcome, WM_CLOSE, 0, 0);
    RECT before, after;
    GetWindowRect(installer.welcome, &before);
    PostMessageA(installer.welcome, WM_SYSCOMMAND, SC_MOVE | HTCAPTION,
                 MAKELPARAM(before.left + 5, before.top + 5));
    EXPECT_TRUE(Handled(GetDlgItem(installer.welcome, cmdCreateLink)));
    EXPECT_TRUE(IsWindowVisible(installer.welcome));
    EXPECT_FALSE(installer.app.WaitExit(0));
    GetWindowRect(installer.welcome, &after);
    EXPECT_TRUE(EqualRect(&before, &after));

    ASSERT_TRUE(installer.OpenFolderPage()) << Screenshot("pondrel-folder-page-missing");
    EXPECT_FALSE(IsWindowVisible(installer.welcome));
    EXPECT_EQ(Text(installer.Edit()), "Kit Tools");
    EXPECT_EQ(FocusOf(installer.page), GetDlgItem(installer.page, cmdExit));
    PostMessageA(installer.page, WM_CLOSE, 0, 0);
    EXPECT_TRUE(Handled(GetDlgItem(installer.page, cmdExit)));
    EXPECT_TRUE(IsWindowVisible(installer.page));
}

TEST(PondrelPagesTest, TypingKeepsIllegalCharactersOutAndPastedOnesAreRefused) {
    Kit kit(kScript);
    Installer installer(kit);
    ASSERT_TRUE(installer.OpenFolderPage());
    HWND edit = installer.Edit();
    SetText(edit, "");
    for (char c : std::string("\\/*?#:<>|;,\""))
        PostMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
    for (char c : std::string("A. b"))
        PostMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
    EXPECT_TRUE(WaitFor([&] { return Text(edit) == "A. b"; })) << Text(edit);

    // Pasted text is not filtered; the create button refuses it, and from the
    // second refusal on offers the manual way.
    SetText(edit, "a/b");
    Press(installer.page, cmdExit);
    Box box = installer.app.WaitBox();
    EXPECT_EQ(box.title, "Illegal characters in folder name");
    EXPECT_EQ(box.text, "Folder names cannot contain \\ / * ? # ; < > : | ,\"");
    installer.AnswerBox(IDOK);
    Press(installer.page, cmdExit);
    installer.AnswerBox(IDOK);
    box = installer.app.WaitBox();
    EXPECT_EQ(box.title, "Problem creating Start Menu folder");
    EXPECT_EQ(box.text, "Would you prefer to create start Menu Shortcuts manually?");
    installer.AnswerBox(IDNO);
    EXPECT_EQ(Text(edit), "a/b");
    EXPECT_TRUE(IsWindowVisible(installer.page));
    // The keyboard is back on the button that was pressed.
    EXPECT_TRUE(WaitFor([&] {
        return FocusOf(installer.page) == GetDlgItem(installer.page, cmdExit);
    })) << FocusOf(installer.page);
}

// A control's text as a program of another process asks for it, wide.
std::wstring WideText(HWND window) {
    wchar_t text[256] = L"";
    SendMessageW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
    return text;
}

// A script in UTF-8 proposes a Greek name; Greek letters typed into the box stay
// whole, and the characters a name may not hold are still dropped.
TEST(PondrelPagesTest, TheNameBoxHoldsLettersOutsideTheCodePage) {
    Kit kit(
        "\xEF\xBB\xBFMirvane.exe<StartMenu>Mirvane\r\n"
        "\xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7 Tools<StartMenuFolder\r\n");
    Installer installer(kit);
    ASSERT_TRUE(installer.welcome) << Screenshot("pondrel-utf8-script");
    ASSERT_TRUE(installer.OpenFolderPage());
    HWND edit = installer.Edit();
    EXPECT_EQ(WideText(edit), L"\u0395\u03BB\u03AD\u03BD\u03B7 Tools");

    SetText(edit, "");
    for (wchar_t c : std::wstring(L"\u0396*\u03C9\u0142/\u00E9")) PostMessageW(edit, WM_CHAR, c, 1);
    EXPECT_TRUE(WaitFor([&] { return WideText(edit) == L"\u0396\u03C9\u0142\u00E9"; }))
        << WideText(edit).size() << " characters";
    ClickAt(GetDlgItem(installer.page, lblUseDefaultFolderName), 5, 5);
    EXPECT_TRUE(WaitFor([&] { return WideText(edit) == L"\u0395\u03BB\u03AD\u03BD\u03B7 Tools"; }));
}

TEST(PondrelPagesTest, AnExistingNameTurnsRedAndTheLabelFlashes) {
    const std::string programs = ShellFolder(CSIDL_PROGRAMS);
    ASSERT_FALSE(programs.empty());
    const std::string existing = programs + "\\Kit Existing";
    CreateDirectoryA(existing.c_str(), nullptr);
    Kit kit("Mirvane.exe<StartMenu>Mirvane\r\nKit Existing<StartMenuFolder\r\n");
    Installer installer(kit);
    ASSERT_TRUE(installer.OpenFolderPage());
    HWND edit = installer.Edit();
    HWND label = GetDlgItem(installer.page, lblAlreadyExists);
    EXPECT_EQ(Text(label), "Folder\r\nalready\r\nexists.");
    EXPECT_TRUE(WaitFor([&] { return BoxBackground(edit) == RGB(255, 0, 0); }));
    // The label flashes: two pictures of the page, one in each state, differ. A busy
    // machine may flip the label while a picture is taken; then try again.
    bool flashes = false;
    for (int attempt = 0; attempt < 10 && !flashes; ++attempt) {
        auto shotWhile = [&](bool visible, const char* name) -> std::optional<std::string> {
            if (!WaitFor([&] { return (IsWindowVisible(label) != 0) == visible; }, 2000)) {
                return std::nullopt;
            }
            Drawn(installer.page);
            std::string shot = ReadBytes(Screenshot(name, installer.page));
            if ((IsWindowVisible(label) != 0) != visible) return std::nullopt;
            return shot;
        };
        auto shown = shotWhile(true, "pondrel-exists-shown");
        auto hidden = shotWhile(false, "pondrel-exists-hidden");
        flashes = shown && hidden && *shown != *hidden;
    }
    EXPECT_TRUE(flashes) << "the label flashes";

    // A new name: normal colours, no label; the default name comes back by its link.
    SetText(edit, "Kit Brand New");
    EXPECT_TRUE(WaitFor([&] { return BoxBackground(edit) != RGB(255, 0, 0); }));
    // Over two ticks of the flashing timer the label goes, and stays gone.
    auto seen = Observe([&] { return IsWindowVisible(label) != 0; },
                        [](const std::vector<bool>&) { return false; }, 450);
    EXPECT_FALSE(seen.back());
    EXPECT_LE(seen.size(), 2u) << "the label flashed on";
    ClickAt(GetDlgItem(installer.page, lblUseDefaultFolderName), 5, 5);
    EXPECT_TRUE(WaitFor([&] { return Text(edit) == "Kit Existing"; }));

    // The create button refuses the existing name and makes nothing.
    Press(installer.page, cmdExit);
    Box box = installer.app.WaitBox();
    EXPECT_EQ(box.title, "Select only a unique folder path");
    EXPECT_EQ(box.text, "Start Menu folder \"Kit Existing\" already exists. Cannot continue.");
    installer.AnswerBox(IDOK);
    RemoveDirectoryA(existing.c_str());
}

TEST(PondrelPagesTest, ANameWindowsRefusesGetsAClearBoxAndThePageStays) {
    Kit kit(kScript);
    Installer installer(kit);
    ASSERT_TRUE(installer.OpenFolderPage());
    const std::string tooLong(300, 'n');
    SetText(installer.Edit(), tooLong);
    // Enter in the name box presses the create button.
    SetFocus(installer.Edit());
    PressKey(installer.Edit(), VK_RETURN);
    Box box = installer.app.WaitBox();
    ASSERT_EQ(box.title, "Confirm to create folder");
    installer.AnswerBox(IDYES);
    box = installer.app.WaitBox();
    EXPECT_EQ(box.title, "Cannot create folder");
    EXPECT_NE(box.text.find("\\" + tooLong + "\". "), std::string::npos) << box.text;
    Screenshot("pondrel-too-long", nullptr);
    installer.AnswerBox(IDOK);
    EXPECT_TRUE(IsWindowVisible(installer.page));
    EXPECT_EQ(kit.Read("Instal.log"), kPackedLog);
    EXPECT_TRUE(kit.Has("Links.lst"));
}

TEST(PondrelPagesTest, LeavingWithoutShortcutsSealsTheLogAndTheInstallerGoes) {
    Kit kit(kScript);
    Installer installer(kit);
    ASSERT_TRUE(installer.OpenFolderPage());
    Press(installer.page, cmdNO);
    Box box = installer.app.WaitBox();
    EXPECT_EQ(box.title, "Are you sure?");
    EXPECT_EQ(box.text, "Are you sure you wish to exit without creating start menu shortcuts?");
    installer.AnswerBox(IDYES);
    ASSERT_TRUE(installer.app.WaitExit());
    const std::string log = kit.Read("Instal.log");
    EXPECT_EQ(log, Sealed(kPackedLog));
    EXPECT_TRUE(uninstal::ReadInstallLog(log).Accepted());
    EXPECT_TRUE(WaitFor([&] { return !kit.Has("Pondrel.exe"); }, 30000));
    EXPECT_TRUE(WaitFor([&] { return !Exists(TempBatch()); }, 30000));
    EXPECT_FALSE(kit.Has("Links.lst"));
    EXPECT_FALSE(kit.Has("Stkit432.dll"));
    EXPECT_TRUE(kit.Has("Mirvane.exe"));
    EXPECT_TRUE(kit.Has("Uninstal.exe"));
}

// A device's name, or a folder that the shell keeps in the Start Menu, is never
// the kit's folder: nothing is made and the page stays.
TEST(PondrelPagesTest, DeviceNamesAndFoldersTheShellKeepsAreRefused) {
    // The Startup folder, which a fresh profile may not have made yet.
    const std::string startup = ShellFolder(CSIDL_STARTUP);
    ASSERT_FALSE(startup.empty());
    const bool hadStartup = Exists(startup);
    if (hadStartup) {
        ASSERT_TRUE(RemoveDirectoryA(startup.c_str())) << "Startup is not empty";
    }
    const std::string startupName = startup.substr(startup.find_last_of('\\') + 1);

    Kit kit(kScript);
    Installer installer(kit);
    ASSERT_TRUE(installer.OpenFolderPage());
    const std::pair<std::string, std::string> cases[] = {
        {"NUL",
         "Folder names cannot be device names such as CON, PRN, AUX, NUL, COM1 or LPT1, "
         "with or without an extension."},
        {"com1.txt",
         "Folder names cannot be device names such as CON, PRN, AUX, NUL, COM1 or "
         "LPT1, with or without an extension."},
        {startupName, "Start Menu folder \"" + startupName +
                          "\" is a folder that Windows keeps. Please choose another name."},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        SetText(installer.Edit(), name);
        Press(installer.page, cmdExit);
        Box box = installer.app.WaitBox();
        EXPECT_EQ(box.text, text);
        Screenshot("pondrel-refused-" + name.substr(0, 3));
        installer.AnswerBox(IDOK);
        EXPECT_TRUE(IsWindowVisible(installer.page));
    }
    EXPECT_FALSE(Exists(startup));
    if (hadStartup) {
        CreateDirectoryA(startup.c_str(), nullptr);
    }
    EXPECT_EQ(kit.Read("Instal.log"), kPackedLog);
}

// Without a desktop line in the script the page offers no desktop shortcut.
TEST(PondrelPagesTest, WithoutADesktopLineTheDesktopBoxIsClearedAndDisabled) {
    struct Case {
        std::string script;
        bool offered;
    } cases[] = {
        {kScript, false},
        {kScript + "Mirvane.exe<Desktop>Kit Mirvane\r\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offered ? "with a desktop line" : "without");
        Kit kit(c.script);
        Installer installer(kit);
        ASSERT_TRUE(installer.OpenFolderPage());
        EXPECT_EQ(IsDlgButtonChecked(installer.page, chkDesktopLink) == BST_CHECKED, c.offered);
        EXPECT_EQ(IsEnabled(installer.page, chkDesktopLink), c.offered);
        if (!c.offered) Screenshot("pondrel-no-desktop-line", installer.page);
    }
}

TEST(PondrelPagesTest, TabGoesThroughTheFolderPageInItsOrder) {
    Kit kit(kScript + "Mirvane.exe<Desktop>Kit Mirvane\r\n");
    Installer installer(kit);
    ASSERT_TRUE(installer.OpenFolderPage());
    for (int id : {cmdExit, txtSubFolder, chkDesktopLink, cmdNO, cmdExit}) {
        HWND expected = GetDlgItem(installer.page, id);
        EXPECT_TRUE(WaitFor([&] { return FocusOf(installer.page) == expected; }, 3000)) << id;
        PressKey(FocusOf(installer.page), VK_TAB);
    }
}

// One installer at a time for a kit, and none on a kit that is installed: each
// says so and ends, and the kit is as it was.
TEST(PondrelPagesTest, ASecondInstallerAndAnInstalledKitEndAtOnce) {
    Kit kit(kScript);
    {
        Installer first(kit);
        ASSERT_TRUE(first.welcome);
        App second(kit.folder + "\\Pondrel.exe", kit.folder);
        Box box = second.WaitBox();
        EXPECT_EQ(box.title, "Already running");
        EXPECT_EQ(box.text, "The installer is already running for this program folder.");
        Answer(box, IDOK);
        EXPECT_TRUE(second.WaitExit());
        EXPECT_TRUE(IsWindowVisible(first.welcome)) << "the first goes on";
        ASSERT_TRUE(first.OpenFolderPage());
        Press(first.page, cmdNO);
        first.AnswerBox(IDYES);
        ASSERT_TRUE(first.app.WaitExit());
    }
    const std::string sealed = kit.Read("Instal.log");
    ASSERT_EQ(sealed, Sealed(kPackedLog));

    // The batch has taken the installer away; a copy left behind meets the sealed log.
    kit.Write("Links.lst", kScript);
    ASSERT_TRUE(
        CopyFileA(KitFile("Pondrel.exe").c_str(), (kit.folder + "\\Pondrel.exe").c_str(), FALSE));
    App again(kit.folder + "\\Pondrel.exe", kit.folder);
    Box box = again.WaitBox();
    EXPECT_EQ(box.title, "Already installed");
    EXPECT_EQ(box.text,
              "This program is already installed: its install log has been completed. To install "
              "it again, uninstall it first.");
    Screenshot("pondrel-already-installed");
    Answer(box, IDOK);
    EXPECT_TRUE(again.WaitExit());
    EXPECT_TRUE(again.Windows().empty());
    EXPECT_EQ(kit.Read("Instal.log"), sealed);
    EXPECT_TRUE(kit.Has("Links.lst"));
    EXPECT_TRUE(kit.Has("Pondrel.exe"));
}

}  // namespace
