/*
 * Doubles of the installer's ports, kept in memory. FakePondrelSystem answers each query from a
 * public field a test sets, and records some of the calls (shell folders, kit claim, account,
 * batch starts) as lines in an EventLog. ScriptedShellLinks records every link call and gets its
 * result from a function the test can replace. RecordingUi logs each refresh. All three append to
 * the same EventLog passed in by reference, so a test can check the order of calls across them,
 * and the log must outlive them.
 */
#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>

#include "doubles/code_pages.h"
#include "doubles/memory_file_system.h"
#include "doubles/scripted_boxes.h"
#include "pondrel_ports.h"

// The installer's view of Windows, in memory. The clock moves only when the
// installer waits.
class FakePondrelSystem final : public pondrel::PondrelSystem {
  public:
    explicit FakePondrelSystem(EventLog& events) : events_(events) {}

    std::string ProgramFolder() override { return programFolder; }
    pondrel::ShellFolderValues ReadShellFolders() override { return shellFolders; }
    // The request is logged before the field is returned, so it shows up in the log even when the
    // field holds no value.
    std::optional<std::string> ShellFolder(pondrel::KnownFolder folder) override {
        using pondrel::KnownFolder;
        switch (folder) {
            case KnownFolder::Desktop:
                events_.push_back("shell desktop");
                return shellDesktop;
            case KnownFolder::Programs:
                events_.push_back("shell programs");
                return shellPrograms;
            case KnownFolder::CommonDesktop:
                events_.push_back("shell common desktop");
                return commonDesktop;
            case KnownFolder::CommonPrograms:
                events_.push_back("shell common programs");
                return commonPrograms;
        }
        // Reached only for a value outside the four cases above.
        return std::nullopt;
    }
    pondrel::KitClaim ClaimKit() override {
        events_.push_back("claim kit");
        return kitClaim;
    }
    pondrel::RunAccount Account() override {
        events_.push_back("account");
        return account;
    }
    std::vector<std::string> ShellKeptFolders() override { return keptFolders; }
    // Lookup is by exact name, because std::map compares case-sensitively, so "TEMP" misses the
    // "Temp" entry. A missing name gives an empty string rather than a failure.
    std::string EnvironmentVariable(const std::string& name) override {
        auto it = environment.find(name);
        return it == environment.end() ? std::string() : it->second;
    }
    std::string SystemTempFolder() override { return systemTemp; }
    const CodePage& Oem() override { return OemLettersPage(); }
    // Only exact keys of shortPaths have a short form; any other path gets nullopt.
    std::optional<std::string> ShortPath(const std::string& path) override {
        auto it = shortPaths.find(path);
        if (it == shortPaths.end()) return std::nullopt;
        return it->second;
    }
    // The batches a test holds as running keep their files.
    BatchWrite WriteBatch(FileSystem& fs, const std::string& path,
                          const std::string& text) override {
        // A running batch returns Taken without touching the volume. Otherwise any nonzero error
        // code from TryWrite maps to Failed, and zero maps to Written.
        if (runningBatches.count(path)) return BatchWrite::Taken;
        return fs.TryWrite(path, text) ? BatchWrite::Failed : BatchWrite::Written;
    }
    bool StartHidden(const std::string& batchPath) override {
        events_.push_back("start " + batchPath);
        return startSucceeds;
    }
    bool SelfRemovable() override { return selfRemovable; }
    std::uint64_t MonotonicMilliseconds() override { return now; }
    // now and waited advance together. From the start value of 1000, two waits of 250 give now
    // 1500 and waited 500.
    void Wait(int milliseconds) override {
        waited += milliseconds;
        now += milliseconds;
    }

    std::string programFolder = "C:\\Program Files\\Mirvane";
    pondrel::ShellFolderValues shellFolders{true, "C:\\users\\ann\\Desktop",
                                            "C:\\users\\ann\\Start Menu\\Programs"};
    std::optional<std::string> shellDesktop = "C:\\users\\ann\\Shell Desktop";
    std::optional<std::string> shellPrograms = "C:\\users\\ann\\Shell Programs";
    std::optional<std::string> commonDesktop = "C:\\Users\\Public\\Desktop";
    std::optional<std::string> commonPrograms = "C:\\ProgramData\\Start Menu\\Programs";
    pondrel::RunAccount account;  // the user, not elevated
    std::map<std::string, std::string> environment{{"Temp", "C:\\Temp"}};
    std::string systemTemp = "C:\\Windows\\Temp";
    // The short forms the volume keeps; a path not here has none.
    std::map<std::string, std::string> shortPaths;
    std::set<std::string> runningBatches;
    bool selfRemovable = true;
    bool startSucceeds = true;
    pondrel::KitClaim kitClaim = pondrel::KitClaim::Claimed;
    std::vector<std::string> keptFolders{
        "C:\\users\\ann\\Start Menu\\Programs\\Startup",
        "C:\\users\\ann\\Start Menu\\Programs\\Administrative Tools\\"};
    std::uint64_t now = 1000;
    std::uint64_t waited = 0;

  private:
    EventLog& events_;
};

// fCreateShellLink from a script: each call asks `answer` for its result.
class ScriptedShellLinks final : public pondrel::ShellLinkRoutine {
  public:
    explicit ScriptedShellLinks(EventLog& events) : events_(events) {}
    struct Call {
        std::string folder, linkName, target, arguments;
    };
    // The call is recorded and logged before `missing` is checked, so even a missing routine
    // leaves a trace. `answer` gets the call and its 1-based count; the third call passes 3.
    std::optional<std::int32_t> CreateShellLink(const std::string& folder, std::string& linkName,
                                                const std::string& target,
                                                const std::string& arguments) override {
        calls.push_back({folder, linkName, target, arguments});
        events_.push_back("link " + linkName);
        if (missing) return std::nullopt;
        auto result = answer(calls.back(), static_cast<int>(calls.size()));
        // The rename happens after `answer` runs, so `answer` sees the name the caller passed in.
        if (!renameTo.empty()) linkName = renameTo;
        return result;
    }
    std::vector<Call> calls;
    bool missing = false;
    std::string renameTo;  // what the routine leaves in the name buffer
    // By default, every call succeeds with 1.
    std::function<std::int32_t(const Call&, int)> answer = [](const Call&, int) { return 1; };

  private:
    EventLog& events_;
};

// Each refresh adds one "refresh" line to the log, so a test can see where redraws fell among the
// other events.
class RecordingUi final : public pondrel::PageUi {
  public:
    explicit RecordingUi(EventLog& events) : events_(events) {}
    void Refresh() override { events_.push_back("refresh"); }

  private:
    EventLog& events_;
};
