/*
 * Checks the file helpers against an in-memory file system, then ScopeExit and the CRLF line
 * helpers. SetUp refills the memory file system for each test with a plain file, a
 * hidden-and-system file and two folders, one of them empty.
 */
#include <gtest/gtest.h>

#include "common/file_tests.h"
#include "common/scope_exit.h"
#include "common/text_file.h"
#include "doubles/memory_file_system.h"

namespace {

class FileTestsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs.AddFile("C:\\Kit\\plain.txt");
        fs.AddFile("C:\\Kit\\secret.dat", "", attr::kHidden | attr::kSystem);
        fs.AddFolder("C:\\Kit\\Folder");
        fs.AddFolder("C:\\Kit\\Empty");
    }
    MemoryFileSystem fs;
};

TEST_F(FileTestsTest, FileExistsCountsHiddenAndSystemFilesButNotFolders) {
    struct Case {
        const char* pattern;
        bool exists;
    } cases[] = {
        {"C:\\Kit\\plain.txt", true},   {"C:\\Kit\\PLAIN.TXT", true},
        {"C:\\Kit\\secret.dat", true},  {"C:\\Kit\\*.dat", true},
        {"C:\\Kit\\p?ain.*", true},     {"C:\\Kit\\Folder", false},
        {"C:\\Kit\\Empty\\*.*", false}, {"C:\\Kit\\missing.txt", false},
        {"C:\\Nowhere\\*.*", false},    {"", false},
    };
    // Streaming the pattern in names the failing row.
    for (const auto& c : cases) EXPECT_EQ(FileExists(fs, c.pattern), c.exists) << c.pattern;
}

TEST_F(FileTestsTest, TryFileExistsTellsAFailedTestFromAMiss) {
    EXPECT_EQ(TryFileExists(fs, "C:\\Kit\\missing.txt"), false);
    // From here every listing fails: TryFileExists must give nullopt, not false, while FileExists
    // folds that failure into false.
    fs.listFails = true;
    EXPECT_EQ(TryFileExists(fs, "C:\\Kit\\plain.txt"), std::nullopt);
    EXPECT_FALSE(FileExists(fs, "C:\\Kit\\plain.txt"));
}

TEST_F(FileTestsTest, FolderExistsTakesFoldersAndFilesAndATrailingBackslash) {
    EXPECT_TRUE(FolderExists(fs, "C:\\Kit\\Folder"));
    EXPECT_TRUE(FolderExists(fs, "C:\\Kit\\Folder\\"));
    EXPECT_TRUE(FolderExists(fs, "C:\\Kit\\secret.dat"));
    // A drive root counts as a folder though SetUp never added it.
    EXPECT_TRUE(FolderExists(fs, "C:\\"));
    EXPECT_FALSE(FolderExists(fs, "C:\\Kit\\Other"));
}

TEST(ScopeExitTest, RunsOnceHoweverTheScopeIsLeftUnlessReleased) {
    int runs = 0;
    {
        ScopeExit count([&] { ++runs; });
        EXPECT_EQ(runs, 0);
    }
    EXPECT_EQ(runs, 1);
    try {
        ScopeExit count([&] { ++runs; });
        // Leaving by the throw still runs the callback once.
        throw 1;
    } catch (int) {
    }
    EXPECT_EQ(runs, 2);
    {
        ScopeExit count([&] { ++runs; });
        // After release the destructor runs nothing.
        count.release();
    }
    EXPECT_EQ(runs, 2);
}

TEST(TextFileTest, JoinsWithCrLfAndSplitsAtCrLfOrALoneCr) {
    EXPECT_EQ(JoinLines({"a", "", "b"}), "a\r\n\r\nb\r\n");
    EXPECT_EQ(SplitLines("a\r\n\r\nb\r\n"), (std::vector<std::string>{"a", "", "b"}));
    // A lone LF does not split the text; only CRLF or a lone CR ends a line.
    EXPECT_EQ(SplitLines("a\rb\nc"), (std::vector<std::string>{"a", "b\nc"}));
    EXPECT_EQ(SplitLines("last"), (std::vector<std::string>{"last"}));
    // Empty input yields no lines at all, not one empty line, just as a final CRLF adds no
    // trailing empty line.
    EXPECT_TRUE(SplitLines("").empty());
    EXPECT_EQ(FirstLine("  note  \r\nsecond\r\n"), "  note  ");
    EXPECT_EQ(FirstLine(""), "");
}

}  // namespace
