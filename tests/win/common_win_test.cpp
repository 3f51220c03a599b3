/*
 * Runs the Windows implementations against real files, windows and device contexts. The file tests
 * work in an e2e::TempFolder through FileSystemWin, whose Try calls return 0 on success or the
 * Windows error code of that call. They cover device names, an append that fails on a sharing
 * violation, the code each call gives, and listing and attributes. The system tests check that the
 * program folder prefixes the module path, that SetTopmost reports what Windows did, and how the
 * GDI selection guard restores in order.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "common/file_tests.h"
#include "common/win/base_window.h"
#include "common/win/file_system_win.h"
#include "common/win/process_win.h"
#include "common/win/select_object.h"
#include "common/win/topmost_win.h"
#include "common/win/unique_handle.h"
#include "e2e/driver.h"

namespace {

// The bytes of a file, or the reason it could not be read.
std::string Content(FileSystem& fs, const std::string& path) {
    // A failed read comes back as "error N", so a wrong comparison shows the code and not an empty
    // string.
    std::string bytes;
    ErrorCode error = fs.TryRead(path, bytes);
    return error ? "error " + std::to_string(error) : bytes;
}

TEST(FileSystemWinTest, DeviceNamesAreNeitherFilesNorFolders) {
    e2e::TempFolder dir;
    FileSystemWin fs;
    // A reserved device name stays reserved with an extension ("con.txt") or a trailing blank
    // ("lpt9 "), so the folder is never made and the call gives ERROR_INVALID_NAME.
    for (const char* name : {"CON", "con.txt", "NUL", "COM1", "lpt9 "}) {
        EXPECT_FALSE(FolderExists(fs, dir.path() + "\\" + name)) << name;
        EXPECT_EQ(fs.TryMakeFolder(dir.path() + "\\" + name),
                  static_cast<ErrorCode>(ERROR_INVALID_NAME))
            << name;
    }
    // A name that only begins with a device name is an ordinary folder.
    ASSERT_EQ(fs.TryMakeFolder(dir.path() + "\\CONSOLE"), 0u);
    EXPECT_TRUE(FolderExists(fs, dir.path() + "\\CONSOLE"));
    RemoveDirectoryA((dir.path() + "\\CONSOLE").c_str());
}

TEST(FileSystemWinTest, AnAppendThatFailsLeavesTheFileAsItWas) {
    e2e::TempFolder dir;
    FileSystemWin fs;
    const std::string file = dir.path() + "\\log.txt";
    ASSERT_EQ(fs.TryWrite(file, "kept\r\n"), 0u);
    {
        // Held open by another program that shares it with nobody.
        UniqueFile holder(
            CreateFileA(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(holder);
        EXPECT_EQ(fs.TryAppend(file, "more\r\n"), static_cast<ErrorCode>(ERROR_SHARING_VIOLATION));
    }
    // The failed append left no partial text behind.
    EXPECT_EQ(Content(fs, file), "kept\r\n");
    // The holder has closed at the end of its scope, so the same append now succeeds.
    EXPECT_EQ(fs.TryAppend(file, "more\r\n"), 0u);
    EXPECT_EQ(Content(fs, file), "kept\r\nmore\r\n");
}

// Each call gives its own reason, whatever ran after it.
TEST(FileSystemWinTest, TheCallsThatGiveTheirReasonGiveWindowsCode) {
    e2e::TempFolder dir;
    FileSystemWin fs;
    const std::string sub = dir.path() + "\\sub";
    EXPECT_EQ(fs.TryMakeFolder(sub), 0u);
    EXPECT_EQ(fs.TryMakeFolder(sub), static_cast<ErrorCode>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(fs.TryWrite(sub + "\\a.dat", "x"), 0u);
    EXPECT_EQ(fs.TryRemoveFolder(sub), static_cast<ErrorCode>(ERROR_DIR_NOT_EMPTY));
    std::vector<DirEntry> entries;
    EXPECT_EQ(fs.TryList(sub + "\\*.dat", entries), 0u);
    ASSERT_EQ(entries.size(), 1u);
    // A pattern that matches nothing succeeds, and entries comes back empty even though it held
    // one entry before the call.
    EXPECT_EQ(fs.TryList(sub + "\\*.none", entries), 0u);
    EXPECT_TRUE(entries.empty());
    EXPECT_NE(fs.TryList(dir.path() + "\\missing\\*", entries), 0u);
    EXPECT_EQ(fs.TryRemoveFile(sub + "\\a.dat"), 0u);
    EXPECT_EQ(fs.TryRemoveFile(sub + "\\a.dat"), static_cast<ErrorCode>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(fs.TryRemoveFolder(sub), 0u);
    // Once its folder is gone, a write reports the missing path, not the missing file.
    EXPECT_EQ(fs.TryWrite(sub + "\\a.dat", "x"), static_cast<ErrorCode>(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(fs.ErrorText(ERROR_DIR_NOT_EMPTY).empty());
}

TEST(FileSystemWinTest, EnumeratesWritesAndTestsRealFiles) {
    e2e::TempFolder dir;
    FileSystemWin fs;
    ASSERT_EQ(fs.TryWrite(dir.path() + "\\a.txt", "one\r\n"), 0u);
    ASSERT_EQ(fs.TryAppend(dir.path() + "\\a.txt", "two\r\n"), 0u);
    EXPECT_EQ(Content(fs, dir.path() + "\\a.txt"), "one\r\ntwo\r\n");
    ASSERT_EQ(fs.TryWrite(dir.path() + "\\hidden.dat", "x"), 0u);
    ASSERT_EQ(fs.TrySetAttributes(dir.path() + "\\hidden.dat",
                                  FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
              0u);
    ASSERT_EQ(fs.TryMakeFolder(dir.path() + "\\sub"), 0u);

    // Hidden and system attributes do not stop the file from being found.
    EXPECT_TRUE(FileExists(fs, dir.path() + "\\hidden.dat"));
    // FileExists takes a wildcard pattern as well as a plain path.
    EXPECT_TRUE(FileExists(fs, dir.path() + "\\*.dat"));
    EXPECT_FALSE(FileExists(fs, dir.path() + "\\sub"));
    // FolderExists accepts a trailing backslash.
    EXPECT_TRUE(FolderExists(fs, dir.path() + "\\sub\\"));
    std::uint32_t attributes = 0;
    EXPECT_EQ(fs.TryAttributes(dir.path() + "\\sub", attributes), 0u);
    EXPECT_EQ(attributes, static_cast<std::uint32_t>(FILE_ATTRIBUTE_DIRECTORY));

    std::vector<DirEntry> entries;
    // Listing a path that ends in a backslash lists the folder's contents, including ".".
    ASSERT_EQ(fs.TryList(dir.path() + "\\", entries), 0u);
    std::vector<std::string> names;
    for (auto& e : entries) names.push_back(e.name);
    EXPECT_NE(std::find(names.begin(), names.end(), "."), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "sub"), names.end());

    EXPECT_EQ(fs.TryRemoveFile(dir.path() + "\\a.txt"), 0u);
    EXPECT_EQ(fs.TryAttributes(dir.path() + "\\a.txt", attributes),
              static_cast<ErrorCode>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(fs.TryRemoveFolder(dir.path() + "\\sub"), 0u);
}

TEST(SystemWinTest, ProgramFolderHasNoTrailingBackslash) {
    std::string folder = ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), '\\');
    char module[MAX_PATH];
    GetModuleFileNameA(nullptr, module, sizeof module);
    // The module path must start with the folder followed by a single backslash.
    EXPECT_EQ(std::string(module).rfind(folder + "\\", 0), 0u);
}

TEST(SystemWinTest, SetTopmostTellsWhetherWindowsAgreed) {
    HWND window = CreateWindowExA(0, "STATIC", "t", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
    ASSERT_TRUE(window);
    EXPECT_TRUE(SetTopmost(window, true));
    EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(SetTopmost(window, false));
    EXPECT_FALSE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    DestroyWindow(window);
    // After DestroyWindow the handle is invalid, so SetTopmost must report failure.
    EXPECT_FALSE(SetTopmost(window, true)) << "no window: Windows refuses";
}

// What a guard puts back is what was selected before it, once: a moved-from guard
// puts back nothing, and a DC is never left holding an object about to be deleted.
TEST(SelectedObjectTest, PutsBackWhatWasSelectedBeforeOnceAndInOrder) {
    UniqueDc dc(CreateCompatibleDC(nullptr));
    ASSERT_TRUE(dc);
    UniqueBrush red(CreateSolidBrush(RGB(255, 0, 0)));
    UniqueBrush blue(CreateSolidBrush(RGB(0, 0, 255)));
    auto current = [&] { return GetCurrentObject(dc.get(), OBJ_BRUSH); };
    const HGDIOBJ original = current();
    SelectedObject kept;
    {
        // Each guard selects its brush on construction and selects back the previous one when it
        // goes out of scope.
        SelectedObject first(dc.get(), red.get());
        {
            SelectedObject second(dc.get(), blue.get());
            EXPECT_EQ(current(), blue.get());
        }
        EXPECT_EQ(current(), red.get());
        // After the move, first holds nothing, so leaving this scope keeps red selected.
        kept = std::move(first);
    }
    EXPECT_EQ(current(), red.get()) << "the moved-from guard put something back";
    // Assigning an empty guard makes kept restore the original brush now, before red and blue are
    // deleted ahead of dc.
    kept = SelectedObject();
    EXPECT_EQ(current(), original);
}

}  // namespace
