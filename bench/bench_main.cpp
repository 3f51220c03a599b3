// bench_driver [RUNS [TABLE]]: times how long the kit's programs take to show
// their windows, against a bare window program and the registry editor alone, and
// prints one table, into the file TABLE when given: the programs it starts may
// print on the same output. Never fails: what cannot be measured reads "n/a".
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "bench_folders.h"
#include "e2e/driver.h"
#include "launch_timing.h"
#include "result_table.h"

namespace {

constexpr int kDefaultRuns = 15;
constexpr int kMostRuns = 99;
constexpr DWORD kBareTimeoutMs = 10000;
constexpr DWORD kProgramTimeoutMs = 20000;
constexpr DWORD kBackupTimeoutMs = 30000;
// A pause after each run, so that the ending of one program does not land in the
// next one's time.
constexpr DWORD kSettleMs = 100;
constexpr char kBackupName[] = "230115143022";

// Row indices, in the order of the table.
enum : std::size_t { kBare, kExports, kMirvane, kUninstal, kMirvaneBackup, kUninstalLarge };

std::string OwnFolder() {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string own(path, length);
    return own.substr(0, own.find_last_of('\\'));
}

int RunsFrom(int argc, char** argv) {
    int runs = argc > 1 ? std::atoi(argv[1]) : kDefaultRuns;
    return runs < 1 ? 1 : runs > kMostRuns ? kMostRuns : runs;
}

struct Subject {
    Row row;
    std::function<Outcome()> run;
};

}  // namespace

int main(int argc, char** argv) {
    const int runs = RunsFrom(argc, argv);

    // Every program runs from a folder of its own in the temporary folder, so that
    // all of them start from the same kind of place.
    e2e::TempFolder bareFolder;
    CopyFileA((OwnFolder() + "\\bare_window.exe").c_str(), (bareFolder / "bare_window.exe").c_str(),
              FALSE);
    e2e::TempFolder backupFolder;
    backupFolder.CopyKitFile("Mirvane.exe");
    MakeCompleteBackup(backupFolder, kBackupName);
    e2e::TempFolder smallLogFolder;
    smallLogFolder.CopyKitFile("Uninstal.exe");
    smallLogFolder.Write("Instal.log", SmallInstallLog(3));
    e2e::TempFolder largeLogFolder;
    largeLogFolder.CopyKitFile("Uninstal.exe");
    largeLogFolder.Write("Instal.log", LargeInstallLog());

    auto startIn = [](const e2e::TempFolder& folder, const std::string& exe, DWORD timeoutMs) {
        return [&folder, exe, timeoutMs] {
            return TimeToWindow(folder / exe, folder.path(), timeoutMs);
        };
    };
    std::vector<Subject> subjects = {
        {Row("bare window"), startIn(bareFolder, "bare_window.exe", kBareTimeoutMs)},
        {Row("five regedit exports"),
         [] {
             e2e::TempFolder folder;
             return TimeRegistryExports(folder.path());
         }},
        {Row("Mirvane, one backup in the folder", {kBare}, "bare window"),
         startIn(backupFolder, "Mirvane.exe", kProgramTimeoutMs)},
        {Row("Uninstal, small log", {kBare}, "bare window"),
         startIn(smallLogFolder, "Uninstal.exe", kProgramTimeoutMs)},
        // Its first backup is made before the window shows; the backup's files are
        // waited for as well, so that a window shown early does not hide the work.
        {Row("Mirvane, empty folder (first backup)", {kExports, kBare},
             "five exports + bare window"),
         [] {
             e2e::TempFolder folder;
             folder.CopyKitFile("Mirvane.exe");
             return TimeToWindow(
                 folder / "Mirvane.exe", folder.path(), kBackupTimeoutMs,
                 [&] { return HasCompleteBackup(folder.path()); }, "complete backup");
         }},
        {Row("Uninstal, log of 99,999 bytes", {kUninstal}, "Uninstal, small log"),
         startIn(largeLogFolder, "Uninstal.exe", kProgramTimeoutMs)},
    };

    // Round 0 warms the file cache and the server up and is not counted; a subject
    // that fails it is not run again, so that one broken program costs one time-out.
    std::vector<bool> skipped(subjects.size(), false);
    for (int round = 0; round <= runs; ++round) {
        for (std::size_t i = 0; i < subjects.size(); ++i) {
            if (skipped[i]) continue;
            Outcome outcome = subjects[i].run();
            Sleep(kSettleMs);
            Row& row = subjects[i].row;
            if (!outcome.ok()) row.failure = outcome.failure;
            if (round == 0) {
                skipped[i] = !outcome.ok();
                continue;
            }
            ++row.attempts;
            if (outcome.ok()) row.samples.push_back(outcome.ms);
        }
    }

    std::vector<Row> rows;
    for (const auto& subject : subjects) rows.push_back(subject.row);
    std::FILE* out = argc > 2 ? std::fopen(argv[2], "w") : nullptr;
    PrintTable(out ? out : stdout, rows, runs);
    if (out) std::fclose(out);
    return 0;
}
