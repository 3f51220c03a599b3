// The self-removal batches as cmd runs them, started hidden as the programs start
// them: each waits between its tries, and gives up in time on an executable that
// never lets go.
#include <gtest/gtest.h>
#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "common/self_removal.h"
#include "common/win/code_page_win.h"
#include "common/win/file_system_win.h"
#include "common/win/self_removal_win.h"
#include "common/win/unique_handle.h"
#include "common/win/wide_text.h"
#include "e2e/driver.h"

namespace {

using e2e::Exists;
using e2e::GrandchildProcesses;
using e2e::ReadAll;
using e2e::WaitFor;

// A batch pauses between two tries with a ping: one is running once the batch has
// tried and found the executable held.
bool Pausing() {
    return !GrandchildProcesses(L"ping.exe").empty();
}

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
    void Start(EraseMe kind, EraseMeWait wait) {
        ASSERT_EQ(fs.TryWrite(batch, EraseMeBatch(kind, *OemCodePage().FromUtf8(program),
                                                  *OemCodePage().FromUtf8(base), wait)),
                  0u);
        ASSERT_TRUE(StartHiddenBatch(batch));
    }

    FileSystemWin fs;
    std::string base, program, batch;
    UniqueFile held;
};

TEST_F(SelfRemovalWinTest, TheInstallersBatchWaitsWhileTheExecutableIsHeldThenRemovesIt) {
    const std::string exe = program + "\\Pondrel.exe";
    ASSERT_EQ(fs.TryWrite(exe, "MZ"), 0u);
    ASSERT_EQ(fs.TryWrite(program + "\\Stkit432.dll", "MZ"), 0u);
    Hold(exe);
    Start(EraseMe::Installer, kGiveUpAfterTwoMinutes);
    ASSERT_TRUE(WaitFor(Pausing, 20000)) << "the batch never paused";
    EXPECT_TRUE(Exists(exe));
    EXPECT_TRUE(Exists(program + "\\Stkit432.dll"));
    EXPECT_TRUE(Exists(batch));
    held.reset();
    EXPECT_TRUE(WaitFor([&] { return !Exists(batch); }, 20000));
    EXPECT_FALSE(Exists(exe));
    EXPECT_FALSE(Exists(program + "\\Stkit432.dll"));
}

// The programs' batches try 120 times a second apart (their text is pinned byte
// for byte by the unit tests); this one tries three times: it pauses twice, each
// time for a second, then deletes only itself.
TEST_F(SelfRemovalWinTest, TheUninstallersBatchGivesUpAfterItsTriesAndDeletesItself) {
    const std::string exe = program + "\\Uninstal.exe";
    ASSERT_EQ(fs.TryWrite(exe, "MZ"), 0u);
    Hold(exe);
    const ULONGLONG start = GetTickCount64();
    Start(EraseMe::Uninstaller, EraseMeWait{3, 1});
    std::vector<DWORD> pauses;
    ASSERT_TRUE(WaitFor(
        [&] {
            for (DWORD ping : GrandchildProcesses(L"ping.exe")) {
                if (std::find(pauses.begin(), pauses.end(), ping) == pauses.end()) {
                    pauses.push_back(ping);
                }
            }
            return !Exists(batch);
        },
        60000))
        << "never gave up";
    const ULONGLONG ms = GetTickCount64() - start;
    std::printf("the batch gave up after %llu ms\n", ms);
    EXPECT_EQ(pauses.size(), 2u);
    EXPECT_GE(ms, 2000u) << "the pauses are shorter than a second";
    EXPECT_TRUE(Exists(exe));
    EXPECT_TRUE(Exists(program));
}

// Two programs remove themselves at once: the first one's batch still waits for
// its executable when the second one's is written. The first keeps its file,
// which cmd reads line by line; the second takes the first free numbered name,
// in place of an ended batch's file, and each batch removes its own program
// and then itself.
TEST_F(SelfRemovalWinTest, TwoBatchesAtOnceNeverShareAFile) {
    const std::string first = base + "\\First";
    const std::string second = base + "\\Second";
    for (const std::string& folder : {first, second}) {
        ASSERT_EQ(fs.TryMakeFolder(folder), 0u);
        ASSERT_EQ(fs.TryWrite(folder + "\\Uninstal.exe", "MZ"), 0u);
    }
    const std::string secondBatch = base + "\\~eraseme2.bat";
    ASSERT_EQ(fs.TryWrite(secondBatch, "rem an ended batch's file\r\n"), 0u);
    const std::string oldTemp = EnvironmentVariable("Temp");
    ASSERT_TRUE(SetEnvironmentVariableW(L"Temp", Wide(base).c_str()));
    struct Restore {
        std::string temp;
        ~Restore() {
            SetEnvironmentVariableW(L"Temp", temp.empty() ? nullptr : Wide(temp).c_str());
        }
    } restore{oldTemp};

    Hold(first + "\\Uninstal.exe");
    auto firstProgram = std::make_unique<SelfRemovalWin<SelfRemovalSystem>>("~kittest");
    const SelfRemovalPlan firstPlan =
        PlanSelfRemoval(fs, *firstProgram, first, EraseMe::Uninstaller, kGiveUpAfterTwoMinutes);
    ASSERT_EQ(firstPlan.outcome, SelfRemovalPlan::Outcome::Batch);
    StartSelfRemoval(fs, *firstProgram, firstPlan);
    firstProgram.reset();  // the program has ended; its batch runs on
    ASSERT_EQ(ReadAll(batch), firstPlan.text);

    auto secondProgram = std::make_unique<SelfRemovalWin<SelfRemovalSystem>>("~kittest");
    const SelfRemovalPlan secondPlan =
        PlanSelfRemoval(fs, *secondProgram, second, EraseMe::Uninstaller, kGiveUpAfterTwoMinutes);
    ASSERT_EQ(secondPlan.outcome, SelfRemovalPlan::Outcome::Batch);
    StartSelfRemoval(fs, *secondProgram, secondPlan);
    secondProgram.reset();

    EXPECT_EQ(ReadAll(batch), firstPlan.text);
    EXPECT_TRUE(WaitFor([&] { return !Exists(second); }, 30000)) << "the second batch ran";
    EXPECT_TRUE(WaitFor([&] { return !Exists(secondBatch); }, 30000));
    EXPECT_EQ(ReadAll(batch), firstPlan.text) << "the first batch is still waiting";
    EXPECT_TRUE(Exists(first + "\\Uninstal.exe"));
    held.reset();
    EXPECT_TRUE(WaitFor([&] { return !Exists(first); }, 30000)) << "the first batch ran";
    EXPECT_TRUE(WaitFor([&] { return !Exists(batch); }, 30000));
}

// The command line a process was started with, read from its parameters.
std::wstring CommandLineOf(DWORD pid) {
    using Query = LONG(WINAPI*)(HANDLE, PROCESSINFOCLASS, void*, ULONG, ULONG*);
    auto query = reinterpret_cast<Query>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    UniqueHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid));
    PROCESS_BASIC_INFORMATION basic{};
    PEB peb{};
    RTL_USER_PROCESS_PARAMETERS parameters{};
    if (!query || !process ||
        query(process.get(), ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0 ||
        !ReadProcessMemory(process.get(), basic.PebBaseAddress, &peb, sizeof peb, nullptr) ||
        !ReadProcessMemory(process.get(), peb.ProcessParameters, &parameters, sizeof parameters,
                           nullptr)) {
        return {};
    }
    std::wstring line(parameters.CommandLine.Length / sizeof(wchar_t), L'\0');
    if (!ReadProcessMemory(process.get(), parameters.CommandLine.Buffer, line.data(),
                           parameters.CommandLine.Length, nullptr)) {
        return {};
    }
    return line;
}

// A "!" in the program folder's name, and a Temp whose name holds blanks, "&",
// "!" and a "%" pair that names a variable. With delayed expansion on (a user's
// setting that Wine's cmd does not read) "C:\Apps!" would be read as "C:\Apps",
// and an AutoRun (which Wine's cmd does not run either) may change the folder:
// the batch is started with both turned off, named relative to its own folder.
// Only the program's own executable goes, never its neighbour's.
TEST(SelfRemovalCommandTest, ABangFolderAndAnOddTempRemoveOnlyTheProgramsOwnFiles) {
    FileSystemWin fs;
    const std::string base =
        SystemTempFolder() + "\\kit-bang-" + std::to_string(GetCurrentProcessId());
    const std::string program = base + "\\Apps!";
    const std::string neighbour = base + "\\Apps";
    const std::string temp = base + "\\Temp 100%OS% & Co!";
    for (const std::string& folder : {base, program, neighbour, temp}) {
        ASSERT_EQ(fs.TryMakeFolder(folder), 0u) << folder;
    }
    struct CleanUp {
        std::string base;
        ~CleanUp() { e2e::RemoveTree(base); }
    } cleanUp{base};
    ASSERT_EQ(fs.TryWrite(program + "\\Uninstal.exe", "MZ"), 0u);
    ASSERT_EQ(fs.TryWrite(neighbour + "\\Uninstal.exe", "MZ"), 0u);

    const std::string oldTemp = EnvironmentVariable("Temp");
    ASSERT_TRUE(SetEnvironmentVariableW(L"Temp", Wide(temp).c_str()));
    auto system = std::make_unique<SelfRemovalWin<SelfRemovalSystem>>("~kittest");
    const SelfRemovalPlan plan =
        PlanSelfRemoval(fs, *system, program, EraseMe::Uninstaller, kGiveUpAfterTwoMinutes);
    SetEnvironmentVariableW(L"Temp", oldTemp.empty() ? nullptr : Wide(oldTemp).c_str());
    ASSERT_EQ(plan.outcome, SelfRemovalPlan::Outcome::Batch);

    UniqueFile held(CreateFileW(Wide(program + "\\Uninstal.exe").c_str(), GENERIC_READ,
                                FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    ASSERT_TRUE(StartSelfRemoval(fs, *system, plan));
    system.reset();
    ASSERT_TRUE(WaitFor(Pausing, 20000)) << "the batch never paused";

    wchar_t folder[MAX_PATH];
    GetSystemDirectoryW(folder, MAX_PATH);
    const std::wstring expected =
        L"\"" + std::wstring(folder) + L"\\cmd.exe\" /D /V:OFF /C \"\".\\~eraseme.bat\"\"";
    std::vector<std::wstring> lines;
    for (DWORD child : e2e::ChildProcesses(GetCurrentProcessId())) {
        lines.push_back(CommandLineOf(child));
    }
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end())
        << "cmd's command line: " << (lines.empty() ? "(none)" : Utf8(lines.front()));

    held.reset();
    EXPECT_TRUE(WaitFor([&] { return !Exists(program); }, 30000));
    EXPECT_TRUE(WaitFor([&] { return !Exists(plan.batchPath); }, 30000));
    EXPECT_TRUE(Exists(neighbour + "\\Uninstal.exe")) << "the neighbour's file stays";
}

// A Greek program folder and a Polish Temp: neither fits the OEM code page, so the
// batch names both by their 8.3 short forms, and cmd removes the executable, the
// emptied folder and itself. Wine keeps a short form for every long name
// ("____~GI0" for a Greek one); a volume without them gets no batch at all.
TEST(SelfRemovalShortFormTest, AGreekProgramFolderAndAPolishTempGoThroughTheirShortForms) {
    FileSystemWin fs;
    const std::string base =
        SystemTempFolder() + "\\kit-short-" + std::to_string(GetCurrentProcessId());
    const std::string program =
        base +
        "\\\xCE\x9A\xCE\xB9\xCF\x84 \xCE\xA0\xCF\x81\xCF\x8C\xCE\xB3\xCF\x81"
        "\xCE\xB1\xCE\xBC\xCE\xBC\xCE\xB1";                  // Κιτ Πρόγραμμα
    const std::string temp = base + "\\\xC5\x81ukasz Temp";  // Łukasz Temp
    if (OemCodePage().FromUtf8(program)) GTEST_SKIP() << "the OEM code page holds Greek here";
    ASSERT_EQ(fs.TryMakeFolder(base), 0u);
    ASSERT_EQ(fs.TryMakeFolder(program), 0u);
    ASSERT_EQ(fs.TryMakeFolder(temp), 0u);
    const std::string exe = program + "\\Uninstal.exe";
    ASSERT_EQ(fs.TryWrite(exe, "MZ"), 0u);
    struct CleanUp {
        std::string base;
        ~CleanUp() { e2e::RemoveTree(base); }
    } cleanUp{base};

    // Temp for this process only, as the user's profile would set it.
    const std::string oldTemp = EnvironmentVariable("Temp");
    ASSERT_TRUE(SetEnvironmentVariableW(L"Temp", Wide(temp).c_str()));
    auto system = std::make_unique<SelfRemovalWin<SelfRemovalSystem>>("~kittest");
    const SelfRemovalPlan plan =
        PlanSelfRemoval(fs, *system, program, EraseMe::Uninstaller, kGiveUpAfterTwoMinutes);
    SetEnvironmentVariableW(L"Temp", oldTemp.empty() ? nullptr : Wide(oldTemp).c_str());

    const auto shortProgram = ShortPathOf(program);
    const auto shortTemp = ShortPathOf(temp);
    std::printf("short forms: %s | %s\n", shortProgram ? shortProgram->c_str() : "(none)",
                shortTemp ? shortTemp->c_str() : "(none)");
    if (!shortProgram || !OemCodePage().FromUtf8(*shortProgram) || !shortTemp ||
        !OemCodePage().FromUtf8(*shortTemp)) {
        EXPECT_EQ(plan.outcome, SelfRemovalPlan::Outcome::Unwritable);
        GTEST_SKIP() << "no short forms on this volume: the user removes the folder by hand";
    }
    ASSERT_EQ(plan.outcome, SelfRemovalPlan::Outcome::Batch);
    EXPECT_EQ(plan.batchPath, temp + "\\~eraseme.bat");
    EXPECT_EQ(plan.text, EraseMeBatch(EraseMe::Uninstaller, *OemCodePage().FromUtf8(*shortProgram),
                                      *OemCodePage().FromUtf8(*shortTemp), kGiveUpAfterTwoMinutes));

    // Held as the running uninstaller holds its executable.
    UniqueFile held(CreateFileW(Wide(exe).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    StartSelfRemoval(fs, *system, plan);
    system.reset();  // as the program ends, it lets go of the batch
    ASSERT_TRUE(WaitFor(Pausing, 20000)) << "the batch never paused";
    EXPECT_TRUE(Exists(exe));
    EXPECT_TRUE(Exists(plan.batchPath));
    held.reset();
    EXPECT_TRUE(WaitFor([&] { return !Exists(program); }, 30000));
    EXPECT_TRUE(WaitFor([&] { return !Exists(plan.batchPath); }, 30000));
}

}  // namespace
