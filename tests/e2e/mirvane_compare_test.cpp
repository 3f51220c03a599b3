// What a backup would change, shown before anything is changed: the backup list's
// context menu, opened by mouse and by keyboard, and the comparison window, read
// back from its list; nothing in the registry or the program folder changes.
#include <gtest/gtest.h>

#include <algorithm>

#include "e2e/mirvane_e2e.h"
#include "e2e/what_stays.h"

using namespace e2e;
using namespace mirvane_e2e;
using namespace keldor_id;

namespace {

const std::string kIe = "HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer";
const std::string kOwn = std::string("HKEY_CURRENT_USER\\") + kTestKey;

// Settings as a browser leaves them, under the tests' own key: a start page, a
// zone, a proxy, a long binary blob wrapped over lines, every value kind, and
// names and data outside ASCII.
std::string RealWorldSettings() {
    std::string blob;
    for (int i = 0; i < 300; ++i) {
        char byte[4];
        snprintf(byte, sizeof byte, "%02x", (i * 37) & 0xFF);
        blob += std::string(i ? "," : "") + (i && i % 24 == 0 ? "\\\r\n  " : "") + byte;
    }
    return "Windows Registry Editor Version 5.00\r\n\r\n"
           "[" +
           kOwn +
           "]\r\n\r\n"
           "[" +
           kOwn +
           "\\Main]\r\n"
           "\"Start Page\"=\"http://www.example.com/\"\r\n"
           "\"Search Page\"=\"http://www.example.com/search?q=\\\"x\\\"\"\r\n"
           "\"Gr\u00f6\u00dfe \u03b1\"=dword:0000002a\r\n"
           "\"Window_Placement\"=hex:2c,00,00,00,00,00,00,00,01,00,00,00\r\n\r\n"
           "[" +
           kOwn +
           "\\Zones\\3]\r\n"
           "@=\"\"\r\n"
           "\"DisplayName\"=\"Internet \u2013 \u00e9t\u00e9\"\r\n"
           "\"1200\"=dword:00000000\r\n"
           "\"1A00\"=dword:00020000\r\n\r\n"
           "[" +
           kOwn +
           "\\Proxy]\r\n"
           "\"ProxyEnable\"=dword:00000001\r\n"
           "\"ProxyServer\"=\"proxy.example.com:8080\"\r\n"
           "\"ProxyOverride\"=\"<local>\"\r\n\r\n"
           "[" +
           kOwn +
           "\\Kinds]\r\n"
           "\"Expand\"=hex(2):25,00,54,00,45,00,4d,00,50,00,25,00,00,00\r\n"
           "\"Multi\"=hex(7):61,00,00,00,62,00,00,00,00,00\r\n"
           "\"Qword\"=hex(b):01,02,03,04,05,06,07,08\r\n"
           "\"Blob\"=hex:" +
           blob + "\r\n\r\n";
}

// The text as the registry editor of this Windows reads it: UTF-16 after its mark.
std::string Utf16File(const std::string& text) {
    std::wstring wide = Wide(text);
    std::string bytes = "\xFF\xFE";
    for (wchar_t c : wide) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

// Runs the registry editor's silent import of a file and waits for it.
bool Import(const std::string& file) {
    wchar_t windows[MAX_PATH];
    GetWindowsDirectoryW(windows, MAX_PATH);
    std::wstring program = std::wstring(windows) + L"\\regedit.exe";
    std::wstring line = L"\"" + program + L"\" /s \"" + Wide(file) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
        return false;
    }
    UniqueHandle process(info.hProcess);
    UniqueHandle thread(info.hThread);
    return WaitForSingleObject(info.hProcess, 60000) == WAIT_OBJECT_0;
}

// A right click on an entry's text, as the mouse gives it.
void RightClick(HWND window, int index) {
    HWND list = List(window);
    int height = static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    LPARAM point = MAKELPARAM(60, index * height + height / 2);
    PostMessageA(list, WM_RBUTTONDOWN, MK_RBUTTON, point);
    PostMessageA(list, WM_RBUTTONUP, 0, point);
}

// Shift+F10 typed on the keyboard, to the active window's focus.
void ShiftF10() {
    INPUT keys[4]{};
    WORD codes[] = {VK_SHIFT, VK_F10, VK_F10, VK_SHIFT};
    for (int i = 0; i < 4; ++i) {
        keys[i].type = INPUT_KEYBOARD;
        keys[i].ki.wVk = codes[i];
        keys[i].ki.dwFlags = i < 2 ? 0 : KEYEVENTF_KEYUP;
    }
    SendInput(4, keys, sizeof keys[0]);
}

using Rows = std::vector<std::vector<std::string>>;

struct Compared {
    HWND window = nullptr;
    std::string summary;
    Rows rows;
};

Compared ReadComparison(const App& app, const std::string& label) {
    Compared seen;
    seen.window = app.WaitWindow("Compare: " + label + " with current settings", 30000);
    if (!seen.window) return seen;
    seen.summary = ItemText(seen.window, compareSummary);
    seen.rows = ListViewRows(GetDlgItem(seen.window, compareList));
    return seen;
}

class MirvaneCompareTest : public ::testing::Test {
  protected:
    void SetUp() override { Reg("delete \"HKCU\\" + std::string(kTestKey) + "\" /f"); }
    void TearDown() override { Reg("delete \"HKCU\\" + std::string(kTestKey) + "\" /f"); }
};

TEST_F(MirvaneCompareTest, TheMenuShowsExactlyWhatARestoreWouldChangeAndChangesNothing) {
    TempFolder folder;
    folder.Write("settings.reg", Utf16File(RealWorldSettings()));
    ASSERT_TRUE(Import(folder / "settings.reg"));
    ASSERT_TRUE(HkcuString(std::string(kTestKey) + "\\Proxy", "ProxyServer"));
    RemoveTree(folder / "settings.reg");
    folder.CopyKitFile("Mirvane.exe");
    App app(folder / "Mirvane.exe", folder.path());
    HWND window = app.WaitWindow(kCaption, 60000);  // after the first backup, made at start-up
    ASSERT_TRUE(window);
    auto names = BackupFolders(folder);
    ASSERT_EQ(names.size(), 1u);
    const std::string label = Label(names[0]);

    // Two values and one key changed since.
    const std::string own = "HKCU\\" + std::string(kTestKey);
    ASSERT_TRUE(Reg("add \"" + own + "\\Main\" /v \"Start Page\" /d about:blank /f"));
    ASSERT_TRUE(Reg("add \"" + own + "\\Zones\\3\" /v 1200 /t REG_DWORD /d 3 /f"));
    ASSERT_TRUE(Reg("delete \"" + own + "\\Proxy\" /f"));
    const std::string keys = MirvaneKeys();
    const Files files = Snapshot(folder.path());

    const Rows expected = {
        {kOwn + "\\Main", "Start Page", "\"http://www.example.com/\"", "\"about:blank\""},
        {kOwn + "\\Proxy", "", "key with 3 values", "(absent)"},
        {kOwn + "\\Zones\\3", "1200", "dword:00000000", "dword:00000003"},
    };
    const std::string summary = "2 values differ, 1 would be added back";

    // By mouse: a right click on the entry; the menu's one item.
    ASSERT_TRUE(BringToFront(window));
    RightClick(window, 0);
    HWND menu = WaitMenu(app);
    ASSERT_TRUE(menu) << Screenshot("mirvane-compare-no-menu");
    Drawn(menu);
    Screenshot("mirvane-compare-menu");
    PressKey(menu, VK_DOWN);
    PressKey(menu, VK_RETURN);
    Compared shown = ReadComparison(app, label);
    ASSERT_TRUE(shown.window);
    EXPECT_EQ(ListViewColumns(GetDlgItem(shown.window, compareList)),
              (std::vector<std::string>{"Key", "Value", "In the backup", "Now"}));
    EXPECT_EQ(shown.summary, summary);
    EXPECT_EQ(shown.rows, expected);
    EXPECT_FALSE(IsWindowEnabled(window)) << "modal to Mirvane";
    Screenshot("mirvane-compare-96", shown.window);
    // Esc closes it.
    PressKey(FocusOf(shown.window), VK_ESCAPE);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(shown.window); }));
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(window); }));

    // By keyboard: the context-menu key, then Shift+F10, on the current entry; Enter
    // closes the window the second time.
    for (bool shiftF10 : {false, true}) {
        ASSERT_TRUE(BringToFront(window));
        HWND list = List(window);
        ClickText(window, 0);
        ASSERT_TRUE(WaitFor([&] { return FocusOf(window) == list; }));
        HWND keyed = nullptr;
        for (int attempt = 0; attempt < 3 && !keyed; ++attempt) {
            if (shiftF10) {
                ShiftF10();
            } else {
                PressKey(list, VK_APPS);
            }
            keyed = WaitMenu(app);
        }
        ASSERT_TRUE(keyed) << (shiftF10 ? "Shift+F10 " : "menu key ")
                           << Screenshot("mirvane-compare-no-key-menu");
        PressKey(keyed, 'C');
        Compared again = ReadComparison(app, label);
        ASSERT_TRUE(again.window);
        EXPECT_EQ(again.rows, expected);
        EXPECT_EQ(again.summary, summary);
        PressKey(FocusOf(again.window), shiftF10 ? VK_RETURN : VK_ESCAPE);
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(again.window); }));
    }

    EXPECT_EQ(MirvaneKeys(), keys) << "the registry is as it was";
    EXPECT_EQ(Snapshot(folder.path()), files) << "the program folder is as it was";
    Press(window, cmdExit);
    EXPECT_TRUE(app.WaitExit());
}

// Below the entries, on nothing, no menu opens; nor while a command asks.
TEST_F(MirvaneCompareTest, NoMenuOffTheEntriesOrWhileACommandRuns) {
    WithOneBackup mirvane("one");
    HWND window = mirvane.window;
    ASSERT_TRUE(window);
    HWND list = List(window);
    RECT client;
    GetClientRect(list, &client);
    PostMessageA(list, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(60, client.bottom - 2));
    PostMessageA(list, WM_RBUTTONUP, 0, MAKELPARAM(60, client.bottom - 2));
    EXPECT_FALSE(WaitMenu(mirvane.app, 1000)) << "below the only entry";

    Press(window, cmdCreateNewBackup);  // asks for a note
    HWND note = mirvane.app.WaitWindow("Add a reference note");
    ASSERT_TRUE(note);
    SendMessageA(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), MAKELPARAM(-1, -1));
    EXPECT_FALSE(WaitMenu(mirvane.app, 1000)) << "while the backup asks";
    Press(note, IDCANCEL);
    ASSERT_TRUE(WaitFor([&] { return ListItems(list).size() == 2; }, 30000));
    Press(window, cmdExit);
    EXPECT_TRUE(mirvane.app.WaitExit());
}

// At 144 DPI the window keeps its margins, and after a DPI change and a resize too.
TEST_F(MirvaneCompareTest, TheWindowIsLaidOutAtAnyDpiAndAfterAChange) {
    ScreenDpi screen{144};
    WithOneBackup mirvane("one");  // exports of absent keys: the keys now would go
    HWND window = mirvane.window;
    ASSERT_TRUE(window);
    ASSERT_TRUE(BringToFront(window));
    RightClick(window, 0);
    HWND menu = WaitMenu(mirvane.app);
    ASSERT_TRUE(menu);
    PressKey(menu, 'C');
    Compared shown = ReadComparison(mirvane.app, Label("230115143022"));
    ASSERT_TRUE(shown.window);
    EXPECT_TRUE(shown.summary.ends_with(" would be removed")) << shown.summary;
    EXPECT_FALSE(shown.rows.empty());
    auto expectMargins = [&](int dpi, const char* when) {
        auto px = [&](int twips) { return MulDiv(twips, dpi, 1440); };
        RECT client;
        GetClientRect(shown.window, &client);
        RECT list = PlaceIn(GetDlgItem(shown.window, compareList));
        RECT close = PlaceIn(GetDlgItem(shown.window, IDCANCEL));
        RECT summary = PlaceIn(GetDlgItem(shown.window, compareSummary));
        EXPECT_EQ(summary.left, px(120)) << when;
        EXPECT_EQ(list.right, client.right - px(120)) << when;
        EXPECT_EQ(close.right, client.right - px(120)) << when;
        EXPECT_EQ(close.bottom, client.bottom - px(120)) << when;
        EXPECT_EQ(close.bottom - close.top, px(375)) << when;
        EXPECT_EQ(list.bottom, close.top - px(120)) << when;
        EXPECT_GE(list.top, summary.bottom) << when;
    };
    expectMargins(144, "at 144 DPI");
    Drawn(shown.window);
    Screenshot("mirvane-compare-144", shown.window);

    RECT outer;
    GetWindowRect(shown.window, &outer);
    RECT suggested{outer.left, outer.top, outer.left + (outer.right - outer.left) * 2 / 3,
                   outer.top + (outer.bottom - outer.top) * 2 / 3};
    SendMessageA(shown.window, WM_DPICHANGED, MAKEWPARAM(96, 96),
                 reinterpret_cast<LPARAM>(&suggested));
    expectMargins(96, "after a change to 96 DPI");
    SetWindowPos(shown.window, nullptr, 0, 0, 900, 500, SWP_NOMOVE | SWP_NOZORDER);
    expectMargins(96, "resized");
    // Escape goes to the focus of the window in front.
    ASSERT_TRUE(BringToFront(shown.window));
    PressKey(FocusOf(shown.window), VK_ESCAPE);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(shown.window); }));
    Press(window, cmdExit);
    EXPECT_TRUE(mirvane.app.WaitExit());
}

}  // namespace
