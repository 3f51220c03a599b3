// bench_driver [RUNS [TABLE [ROWS]]]: times how long the kit's programs take to
// show their windows, against a bare window program and the registry editor alone,
// and prints one table, into the file TABLE when given: the programs it starts may
// print on the same output. With ROWS, only the rows whose names hold that text, or
// one of the texts separated by "|", with their baselines. Never fails: what cannot
// be measured reads "n/a".
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>

#include "bench_folders.h"
#include "e2e/driver.h"
#include "event_timing.h"
#include "launch_timing.h"
#include "mirvane/backup_files.h"
#include "mirvane/win/keldor_ids.h"
#include "result_table.h"

namespace {

constexpr int kDefaultRuns = 15;
constexpr int kMostRuns = 99;
constexpr DWORD kBareTimeoutMs = 10000;
constexpr DWORD kProgramTimeoutMs = 20000;
constexpr DWORD kBackupTimeoutMs = 30000;
constexpr DWORD kManyTimeoutMs = 120000;
// A pause after each run, so that the ending of one program does not land in the
// next one's time.
constexpr DWORD kSettleMs = 100;
constexpr char kBackupName[] = "230115143022";
constexpr char kMirvaneCaption[] = "Mirvane - ver 1.0.0";
// The values added to a backup for the comparison to show.
constexpr int kComparedValues = 20;

// The sizes of the folders with many backups.
constexpr int kMany[] = {100, 1000, 10000};
constexpr int kMost = 10000;
constexpr int kDeleted = 100;
// Runs of the rows at 10,000 backups: each start there reads 10,000 folders.
constexpr int kRunsAtMost = 5;
constexpr int kEventsPerRun = 4;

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

// One piece of work per run, giving its rows their timings: one list per row.
struct Subject {
    std::vector<std::size_t> rows;
    std::function<std::vector<std::vector<Outcome>>()> run;
    int runs = 0;  // 0: as many as asked
};

// A folder made the first time a run asks for it, so that the rows not asked for
// cost nothing: the folders of many backups take minutes to make and to remove.
class LazyFolder {
  public:
    explicit LazyFolder(std::function<void(const e2e::TempFolder&)> make)
        : make_(std::move(make)) {}
    const e2e::TempFolder& operator*() {
        if (!folder_) {
            folder_ = std::make_unique<e2e::TempFolder>();
            make_(*folder_);
        }
        return *folder_;
    }

  private:
    std::function<void(const e2e::TempFolder&)> make_;
    std::unique_ptr<e2e::TempFolder> folder_;
};

std::string Many(int count) {
    char text[32];
    if (count >= 1000) {
        std::snprintf(text, sizeof text, "%d,%03d", count / 1000, count % 1000);
    } else {
        std::snprintf(text, sizeof text, "%d", count);
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = RunsFrom(argc, argv);

    // Every program runs from a folder of its own in the temporary folder, so that
    // all of them start from the same kind of place.
    LazyFolder bareFolder([](const e2e::TempFolder& folder) {
        CopyFileA((OwnFolder() + "\\bare_window.exe").c_str(), (folder / "bare_window.exe").c_str(),
                  FALSE);
    });
    auto copyOwn = [](const e2e::TempFolder& folder, const char* exe) {
        CopyFileA((OwnFolder() + "\\" + exe).c_str(), (folder / exe).c_str(), FALSE);
    };
    LazyFolder backupFolder([&copyOwn](const e2e::TempFolder& folder) {
        folder.CopyKitFile("Mirvane.exe");
        copyOwn(folder, "mirvane_floor.exe");
        MakeCompleteBackup(folder, kBackupName);
    });
    LazyFolder smallLogFolder([&copyOwn](const e2e::TempFolder& folder) {
        folder.CopyKitFile("Uninstal.exe");
        copyOwn(folder, "uninstal_floor.exe");
        folder.Write("Instal.log", SmallInstallLog(3));
    });
    LazyFolder largeLogFolder([](const e2e::TempFolder& folder) {
        folder.CopyKitFile("Uninstal.exe");
        folder.Write("Instal.log", LargeInstallLog());
    });
    // Folders of many backups, with Mirvane and the floor program in each; the
    // largest once more for deleting, which takes backups away run by run.
    std::vector<std::unique_ptr<LazyFolder>> manyFolders;
    for (int count : kMany) {
        manyFolders.push_back(std::make_unique<LazyFolder>([count, &copyOwn](
                                                               const e2e::TempFolder& folder) {
            folder.CopyKitFile("Mirvane.exe");
            copyOwn(folder, "scan_floor.exe");
            copyOwn(folder, "mirvane_floor.exe");
            MakeManyBackups(folder, 0, count);
        }));
    }
    LazyFolder& mostFolder = *manyFolders.back();
    LazyFolder pondrelFolder([&copyOwn](const e2e::TempFolder& folder) {
        folder.CopyKitFile("Pondrel.exe");
        copyOwn(folder, "pondrel_floor.exe");
        folder.Write("Links.lst", "Mirvane.exe<StartMenu>Mirvane\r\nMirvane<StartMenuFolder\r\n");
    });
    LazyFolder deleteFolder([](const e2e::TempFolder& folder) {
        folder.CopyKitFile("Mirvane.exe");
        MakeManyBackups(folder, 0, kMost);
    });

    std::vector<Row> rows;
    auto addRow = [&rows](Row row) {
        rows.push_back(std::move(row));
        return rows.size() - 1;
    };
    std::vector<Subject> subjects;
    auto one = [](std::function<Outcome()> run) {
        return [run] { return std::vector<std::vector<Outcome>>{{run()}}; };
    };
    auto startIn = [](LazyFolder& lazy, const std::string& exe, DWORD timeoutMs) {
        return [&lazy, exe, timeoutMs] {
            const e2e::TempFolder& folder = *lazy;
            return TimeToWindow(folder / exe, folder.path(), timeoutMs);
        };
    };
    // Waits for the list to hold every backup as well as for the window.
    auto startListing = [](LazyFolder& lazy, int count, const std::string& exe = "Mirvane.exe") {
        return [&lazy, count, exe] {
            const e2e::TempFolder& folder = *lazy;
            return TimeToWindow(
                folder / exe, folder.path(), kManyTimeoutMs,
                [count](HWND window) {
                    HWND list = GetDlgItem(window, keldor_id::lstPreviousFolders);
                    return list && SendMessageA(list, LB_GETCOUNT, 0, 0) >= count;
                },
                "list of every backup");
        };
    };

    std::size_t bare = addRow(Row("bare window"));
    subjects.push_back({{bare}, one(startIn(bareFolder, "bare_window.exe", kBareTimeoutMs))});
    std::size_t exports = addRow(Row("five regedit exports"));
    subjects.push_back({{exports}, one([] {
                            e2e::TempFolder folder;
                            return TimeRegistryExports(folder.path());
                        })});
    // Each program against a floor that makes the same window with the same controls,
    // fonts, pictures and manifest, and does nothing else; the floor against the bare
    // window.
    std::size_t mirvaneFloor =
        addRow(Row("floor: Mirvane's window, one backup listed", {bare}, "bare window"));
    subjects.push_back(
        {{mirvaneFloor}, one(startIn(backupFolder, "mirvane_floor.exe", kProgramTimeoutMs))});
    std::size_t mirvaneOne =
        addRow(Row("Mirvane, one backup in the folder", {mirvaneFloor}, "its floor"));
    subjects.push_back(
        {{mirvaneOne}, one(startIn(backupFolder, "Mirvane.exe", kProgramTimeoutMs))});
    // Its pages refuse every close: each run ends it after the close's time-out.
    std::size_t pondrelFloor =
        addRow(Row("floor: Pondrel's welcome page", {bare}, "bare window"));
    subjects.push_back(
        {{pondrelFloor}, one(startIn(pondrelFolder, "pondrel_floor.exe", kProgramTimeoutMs))});
    std::size_t pondrel = addRow(Row("Pondrel, welcome page", {pondrelFloor}, "its floor"));
    subjects.push_back({{pondrel}, one(startIn(pondrelFolder, "Pondrel.exe", kProgramTimeoutMs))});
    std::size_t uninstalFloor =
        addRow(Row("floor: Uninstal's page, small log", {bare}, "bare window"));
    subjects.push_back(
        {{uninstalFloor}, one(startIn(smallLogFolder, "uninstal_floor.exe", kProgramTimeoutMs))});
    std::size_t uninstal = addRow(Row("Uninstal, small log", {uninstalFloor}, "its floor"));
    subjects.push_back(
        {{uninstal}, one(startIn(smallLogFolder, "Uninstal.exe", kProgramTimeoutMs))});
    // Its first backup is made before the window shows; the backup's files are
    // waited for as well, so that a window shown early does not hide the work.
    std::size_t firstBackup = addRow(
        Row("Mirvane, empty folder (first backup)", {exports, bare}, "five exports + bare window"));
    subjects.push_back({{firstBackup}, one([] {
                            e2e::TempFolder folder;
                            folder.CopyKitFile("Mirvane.exe");
                            return TimeToWindow(
                                folder / "Mirvane.exe", folder.path(), kBackupTimeoutMs,
                                [&](HWND) { return HasCompleteBackup(folder.path()); },
                                "complete backup");
                        })});
    // The same backup from a command line: the five exports, each read back, and no window.
    LazyFolder commandFolder([](const e2e::TempFolder& folder) {
        folder.CopyKitFile("Mirvane.exe");
        MakeCompleteBackup(folder, kBackupName);
    });
    std::size_t commandBackup = addRow(Row("Mirvane /BACKUP", {exports}, "five exports"));
    subjects.push_back({{commandBackup}, one([&commandFolder] {
                            const e2e::TempFolder& folder = *commandFolder;
                            return TimeCommandLineRun(folder / "Mirvane.exe", "/BACKUP",
                                                      folder.path(), kBackupTimeoutMs);
                        })});
    // What /BACKUP costs beyond the exports: the same program started, its folder
    // listed, and no export.
    std::size_t commandList = addRow(Row("Mirvane /LIST"));
    subjects.push_back({{commandList}, one([&commandFolder] {
                            const e2e::TempFolder& folder = *commandFolder;
                            return TimeCommandLineRun(folder / "Mirvane.exe", "/LIST",
                                                      folder.path(), kBackupTimeoutMs);
                        })});
    std::size_t largeLog =
        addRow(Row("Uninstal, log of 99,999 bytes", {uninstal}, "Uninstal, small log"));
    subjects.push_back(
        {{largeLog}, one(startIn(largeLogFolder, "Uninstal.exe", kProgramTimeoutMs))});

    // A restore of a backup Mirvane made itself of this computer's settings, against
    // the registry editor runs a restore without its check would make.
    e2e::TempFolder restoreFolder;
    restoreFolder.CopyKitFile("Mirvane.exe");
    TimeToWindow(
        restoreFolder / "Mirvane.exe", restoreFolder.path(), kBackupTimeoutMs,
        [&](HWND) { return HasCompleteBackup(restoreFolder.path()); }, "complete backup");
    std::string restoreName;
    {
        WIN32_FIND_DATAA data;
        UniqueFind find(FindFirstFileA((restoreFolder / "2*").c_str(), &data));
        if (find) restoreName = data.cFileName;
    }
    std::size_t imports = addRow(Row("six regedit imports"));
    subjects.push_back({{imports}, one([&restoreFolder, restoreName] {
                            return TimeRegistryImports(restoreFolder.path(), restoreName);
                        })});
    std::size_t restoreNo =
        addRow(Row("a restore, no backup first, checked", {imports}, "six imports"));
    subjects.push_back({{restoreNo}, one([&restoreFolder] {
                            return TimeRestoreClick(restoreFolder.path(), false);
                        })});
    // Comparing that backup with the settings of now, against a program that shows
    // the same rows in a report list after the same menu choice, having read the
    // files and keys; reading them alone, without a window, for reference.
    // That backup with values added that the settings of now lack, so that the
    // comparison has rows to show; in a folder of its own, as the restores bring the
    // settings back to the backup run by run.
    e2e::TempFolder compareFolder;
    compareFolder.CopyKitFile("Mirvane.exe");
    copyOwn(compareFolder, "compare_window_floor.exe");
    compareFolder.MakeFolder(restoreName);
    std::vector<std::string> files(std::begin(kBackupFiles), std::end(kBackupFiles));
    files.push_back("FreeText.txt");
    for (const std::string& file : files) {
        std::string bytes = e2e::ReadAll(restoreFolder / restoreName + "\\" + file);
        if (file == backup_files::kHkcuName) {
            bytes = WithValuesAdded(bytes, backup_files::kHkcuKey, kComparedValues);
        }
        compareFolder.Write(restoreName + "\\" + file, bytes);
    }
    std::size_t compareFloor = addRow(Row("floor: a backup's five files and the five keys read"));
    subjects.push_back({{compareFloor}, one([&compareFolder, restoreName] {
                            return TimeCompareFloor(OwnFolder() + "\\compare_floor.exe",
                                                    compareFolder / restoreName);
                        })});
    std::size_t compareWindowFloor =
        addRow(Row("floor: compare window, files and keys read, its rows shown"));
    std::size_t compare =
        addRow(Row("compare a backup with now", {compareWindowFloor}, "compare window floor"));
    // Mirvane's first, so that the floor shows as many rows as it did.
    auto compareRows = std::make_shared<int>(0);
    subjects.push_back({{compare}, one([&compareFolder, compareRows] {
                            return TimeCompareChoice(compareFolder.path(), "Mirvane.exe",
                                                     kMirvaneCaption, compareRows.get());
                        })});
    subjects.push_back({{compareWindowFloor}, one([&compareFolder, compareRows] {
                            compareFolder.Write("compare-rows.txt",
                                                std::to_string(*compareRows));
                            return TimeCompareChoice(compareFolder.path(),
                                                     "compare_window_floor.exe", "Compare floor",
                                                     nullptr);
                        })});
    std::size_t restoreYes = addRow(
        Row("a restore, backup first, checked", {exports, imports}, "five exports + six imports"));
    subjects.push_back({{restoreYes}, one([&restoreFolder] {
                            return TimeRestoreClick(restoreFolder.path(), true);
                        })});

    for (std::size_t i = 0; i < std::size(kMany); ++i) {
        int count = kMany[i];
        int limit = count >= kMost ? kRunsAtMost : 0;
        LazyFolder& folder = *manyFolders[i];
        std::size_t floor = addRow(
            Row("floor: scan " + Many(count) + " backups, then a window", {bare}, "bare window"));
        subjects.push_back(
            {{floor}, one(startIn(folder, "scan_floor.exe", kManyTimeoutMs)), limit});
        // At 1,000, also against Mirvane's own window listing them.
        std::size_t base = bare;
        std::string baseName = "bare window";
        if (count == 1000) {
            base = addRow(Row("floor: Mirvane's window, " + Many(count) + " backups listed",
                              {bare}, "bare window"));
            subjects.push_back(
                {{base}, one(startListing(folder, count, "mirvane_floor.exe")), limit});
            baseName = "its floor";
        }
        std::size_t start =
            addRow(Row("Mirvane, " + Many(count) + " backups listed", {base}, baseName));
        subjects.push_back({{start}, one(startListing(folder, count)), limit});
    }

    // Events with 10,000 backups: each a few times per start of the program.
    std::size_t toggle = addRow(Row("10,000: toggle a check mark (Space)"));
    std::size_t current = addRow(Row("10,000: next current entry (Up/Down)"));
    std::size_t note = addRow(Row("10,000: click an entry, its note shown"));
    subjects.push_back({{toggle, current, note},
                        [&mostFolder] {
                            ListEventTimes times =
                                TimeListEvents((*mostFolder).path(), kMost, kEventsPerRun);
                            std::vector<std::vector<Outcome>> outcomes;
                            for (const auto* list : {&times.toggle, &times.current, &times.note}) {
                                outcomes.emplace_back();
                                if (!times.failure.empty())
                                    outcomes.back().push_back({0, times.failure});
                                for (double ms : *list) outcomes.back().push_back({ms, {}});
                            }
                            return outcomes;
                        },
                        kRunsAtMost});

    // Deleting 100 of 10,000: against taking the same 100 folders away with plain
    // calls plus the same 100 questions answered No, the part the user is asked.
    std::size_t removals = addRow(Row("10,000: remove 100 folders, plain calls"));
    subjects.push_back({{removals},
                        one([&deleteFolder] {
                            MakeManyBackups(*deleteFolder, kMost - kDeleted, kDeleted);
                            return TimeRemovals((*deleteFolder).path(), kMost, kDeleted);
                        }),
                        kRunsAtMost});
    std::size_t askedNo = addRow(Row("10,000: delete 100, each answered No"));
    subjects.push_back({{askedNo},
                        one([&deleteFolder] {
                            MakeManyBackups(*deleteFolder, kMost - kDeleted, kDeleted);
                            return TimeDelete((*deleteFolder).path(), kMost, kDeleted, false);
                        }),
                        kRunsAtMost});
    std::size_t deleted = addRow(
        Row("10,000: delete 100, each answered Yes", {removals, askedNo}, "removal + questions"));
    subjects.push_back({{deleted},
                        one([&deleteFolder] {
                            MakeManyBackups(*deleteFolder, kMost - kDeleted, kDeleted);
                            return TimeDelete((*deleteFolder).path(), kMost, kDeleted, true);
                        }),
                        kRunsAtMost});
    std::size_t backup = addRow(Row("10,000: a backup (note accepted)", {exports}, "five exports"));
    subjects.push_back({{backup},
                        one([&mostFolder] { return TimeBackupClick((*mostFolder).path(), kMost); }),
                        kRunsAtMost});

    // Only the rows whose names hold the text asked for, with their baselines.
    const std::string only = argc > 3 ? argv[3] : "";
    std::vector<bool> wanted(rows.size(), only.empty());
    // Texts separated by "|": the rows that hold any of them.
    std::vector<std::string> texts;
    for (std::size_t from = 0, bar = 0; bar != std::string::npos; from = bar + 1) {
        bar = only.find('|', from);
        texts.push_back(only.substr(from, bar == std::string::npos ? bar : bar - from));
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (const std::string& text : texts) {
            if (!text.empty() && rows[r].what.find(text) != std::string::npos) wanted[r] = true;
        }
    }
    // A baseline's own baselines too: a floor is shown against the bare window.
    // Baselines come before the rows they measure.
    for (std::size_t r = rows.size(); r-- > 0;) {
        if (!wanted[r]) continue;
        for (std::size_t b : rows[r].baseline) wanted[b] = true;
    }

    // Round 0 warms the file cache and the server up and is not counted; a subject
    // that fails it is not run again, so that one broken program costs one time-out.
    std::vector<bool> skipped(subjects.size(), false);
    for (std::size_t i = 0; i < subjects.size(); ++i) {
        skipped[i] = std::none_of(subjects[i].rows.begin(), subjects[i].rows.end(),
                                  [&](std::size_t r) { return wanted[r]; });
    }
    for (int round = 0; round <= runs; ++round) {
        for (std::size_t i = 0; i < subjects.size(); ++i) {
            const Subject& subject = subjects[i];
            if (skipped[i] || (subject.runs && round > subject.runs)) continue;
            auto outcomes = subject.run();
            Sleep(kSettleMs);
            bool ok = true;
            for (std::size_t k = 0; k < subject.rows.size() && k < outcomes.size(); ++k) {
                Row& row = rows[subject.rows[k]];
                if (round > 0) ++row.attempts;
                for (const Outcome& outcome : outcomes[k]) {
                    if (!outcome.ok()) {
                        row.failure = outcome.failure;
                        ok = false;
                    } else if (round > 0) {
                        row.samples.push_back(outcome.ms);
                    }
                }
            }
            if (round == 0) skipped[i] = !ok;
        }
    }

    std::FILE* out = argc > 2 ? std::fopen(argv[2], "w") : nullptr;
    std::vector<Row> shown;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (!wanted[r]) continue;
        // Baselines are counted among the rows shown.
        for (std::size_t& b : rows[r].baseline) {
            b = static_cast<std::size_t>(std::count(wanted.begin(), wanted.begin() + b, true));
        }
        shown.push_back(rows[r]);
    }
    PrintTable(out ? out : stdout, shown, runs,
               "Start-up, events and backup; the rows at 10,000 backups: at most 5 runs, the "
               "events 4 times a run\n");
    if (out) std::fclose(out);
    return 0;
}
