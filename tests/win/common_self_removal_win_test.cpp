// The self-removal batches as cmd runs them, started hidden as the programs start
// them: each waits between its tries, and gives up in time on an executable that
// never lets go.
#include <gtest/gtest.h>

#include <cstdio>

#include "common/self_removal.h"
#include "common/win/file_system_win.h"
#include "common/win/self_removal_win.h"
#include "common/win/unique_handle.h"
#include "e2e/driver.h"

namespace {

using e2e::Exists;
using e2e::WaitFor;

class SelfRemovalWinTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char buffer[MAX_PATH];
        std::string temp(buffer, GetTempPathA(sizeof buffer, buffer));
        // One folder per test: cmd may still stand in the last one's.
        base = temp + "kit-self-removal-" + std::to_string(GetCurrentProcessId()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        program = base + "\\Kit 100%";
        ASSERT_TRUE(CreateDirectoryA(base.c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryA(program.c_str(), nullptr));
        batch = base + "\\~eraseme.bat";
    }
    void TearDown() override {
        held.reset();
        for (const char* name : {"\\Pondrel.exe", "\\Stkit432.dll", "\\Uninstal.exe"}) {
            DeleteFileA((program + name).c_str());
        }
        DeleteFileA(batch.c_str());
        RemoveDirectoryA(program.c_str());
        RemoveDirectoryA(base.c_str());
    }
    // Held as a running program, or a scanner, holds the file.
    void Hold(const std::string& path) {
        held.reset(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               0, nullptr));
        ASSERT_TRUE(held);
    }
    void Start(EraseMe kind) {
        ASSERT_TRUE(
            fs.WriteFile(batch, EraseMeBatch(kind, *ToOemExact(program), *ToOemExact(base))));
        ASSERT_TRUE(StartHiddenBatch(batch));
    }

    FileSystemWin fs;
    std::string base, program, batch;
    UniqueFile held;
};

TEST_F(SelfRemovalWinTest, TheInstallersBatchWaitsWhileTheExecutableIsHeldThenRemovesIt) {
    const std::string exe = program + "\\Pondrel.exe";
    ASSERT_TRUE(fs.WriteFile(exe, "MZ"));
    ASSERT_TRUE(fs.WriteFile(program + "\\Stkit432.dll", "MZ"));
    Hold(exe);
    Start(EraseMe::Installer);
    Sleep(3000);
    EXPECT_TRUE(Exists(exe));
    EXPECT_TRUE(Exists(program + "\\Stkit432.dll"));
    EXPECT_TRUE(Exists(batch));
    held.reset();
    EXPECT_TRUE(WaitFor([&] { return !Exists(batch); }, 20000));
    EXPECT_FALSE(Exists(exe));
    EXPECT_FALSE(Exists(program + "\\Stkit432.dll"));
}

// 120 tries without a pause take cmd under Wine a few seconds; with about a
// second between them, about two minutes. Then the batch deletes only itself.
TEST_F(SelfRemovalWinTest, TheUninstallersBatchGivesUpAfterAboutTwoMinutesAndDeletesItself) {
    const std::string exe = program + "\\Uninstal.exe";
    ASSERT_TRUE(fs.WriteFile(exe, "MZ"));
    Hold(exe);
    const ULONGLONG start = GetTickCount64();
    Start(EraseMe::Uninstaller);
    Sleep(20000);
    EXPECT_TRUE(Exists(batch)) << "gave up after less than 20 s";
    ASSERT_TRUE(WaitFor([&] { return !Exists(batch); }, 400000)) << "never gave up";
    const ULONGLONG seconds = (GetTickCount64() - start) / 1000;
    std::printf("the batch gave up after %llu s\n", seconds);
    EXPECT_GE(seconds, 75u);
    EXPECT_LE(seconds, 400u);
    EXPECT_TRUE(Exists(exe));
    EXPECT_TRUE(Exists(program));
}

}  // namespace
