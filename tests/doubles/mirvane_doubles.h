#pragma once
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "doubles/code_pages.h"
#include "doubles/memory_file_system.h"
#include "mirvane/backup_comparison.h"
#include "mirvane/backup_texts.h"
#include "mirvane/frm_keldor_core.h"

// Doubles of Mirvane's ports: a registry editor that writes exports and records
// imports, a clock that is set by the test, scripted answers for every box.

class FakeRegistryEditor final : public ProcessRunner {
  public:
    explicit FakeRegistryEditor(MemoryFileSystem& fs) : fs_(fs) {}

    struct Call {
        std::string commandLine;  // the program, a blank, its arguments
        std::string directory;    // the working folder it was given
    };
    std::vector<Call> calls;
    std::set<std::string> existingKeys = {
        "HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer",
        "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Internet Explorer",
        "HKEY_USERS\\.DEFAULT\\Software\\Microsoft\\Internet Explorer",
        "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings",
        "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Internet Settings",
    };
    // Why the editor cannot be started, at every call or only at some (0 is the first).
    ErrorCode startError = 2;
    bool startFails = false;
    std::set<int> failingStarts;
    bool writesNothing = false;  // starts but writes no export
    // Keys that cannot be read, with Windows' reason: no export is written for them.
    std::map<std::string, std::string> unreadableKeys;
    // What the export of a key holds, where not its key line alone: the registry
    // as the editor sees it. An import puts a file's text here, the reset file
    // takes the five keys away.
    std::map<std::string, std::string> exportTexts;
    // Imports the editor takes only in part: the file as the command names it
    // (folder and name), and the text that the key's export holds afterwards.
    std::map<std::string, std::string> partialImports;

    ErrorCode RunHidden(const std::string& program, const std::string& arguments,
                        const std::string& workingFolder) override {
        int index = static_cast<int>(calls.size());
        std::string commandLine = program + " " + arguments;
        calls.push_back({commandLine, workingFolder});
        if (startFails || failingStarts.count(index)) return startError;
        const std::string importSwitch = "regedit /s ";
        if (commandLine.rfind(importSwitch, 0) == 0) Import(workingFolder, arguments.substr(3));
        const std::string exportSwitch = "regedit /e ";
        if (commandLine.rfind(exportSwitch, 0) == 0 && !writesNothing) {
            auto blank = commandLine.find(' ', exportSwitch.size());
            std::string file = commandLine.substr(exportSwitch.size(), blank - exportSwitch.size());
            std::string key = commandLine.substr(blank + 2, commandLine.size() - blank - 3);
            if (existingKeys.count(key) && !unreadableKeys.count(key)) {
                auto written = exportTexts.find(key);
                fs_.WriteFile(workingFolder + "\\" + file,
                              written != exportTexts.end()
                                  ? written->second
                                  : "REGEDIT4\r\n\r\n[" + key + "]\r\n\r\n");
            }
        }
        return 0;
    }
    KeyTest TestKey(const std::string& keyPath) override {
        auto unreadable = unreadableKeys.find(keyPath);
        if (unreadable != unreadableKeys.end()) return {KeyTest::State::Failed, unreadable->second};
        if (existingKeys.count(keyPath)) return {KeyTest::State::Present, {}};
        return {KeyTest::State::Absent, {}};
    }

    std::vector<std::string> CommandLines() const {
        std::vector<std::string> lines;
        for (const auto& call : calls) lines.push_back(call.commandLine);
        return lines;
    }

  private:
    void Import(const std::string& folder, const std::string& path) {
        auto text = fs_.ReadFile(folder + "\\" + path);
        if (!text) return;
        std::string file = path.substr(path.find_last_of('\\') + 1);
        for (const auto& entry : kBackupFileTable) {
            std::string key = entry.key;
            if (file == kResetFile && !key.empty()) {
                existingKeys.erase(key);
                exportTexts.erase(key);
            } else if (file == entry.name && !key.empty()) {
                auto partial = partialImports.find(path);
                std::string held = partial != partialImports.end() ? partial->second : *text;
                if (held.find('[') == std::string::npos) {
                    existingKeys.erase(key);
                    exportTexts.erase(key);
                } else {
                    existingKeys.insert(key);
                    exportTexts[key] = held;
                }
            }
        }
    }

    MemoryFileSystem& fs_;
};

class FakeClock final : public Clock {
  public:
    LocalTime now{2023, 1, 15, 14, 30, 22};
    int pauses = 0;
    LocalTime Now() override { return now; }
    void Pause(int) override {
        ++pauses;
        if (++now.second == 60) {
            now.second = 0;
            ++now.minute;
        }
    }
};

class FakeShell final : public ShellOpener {
  public:
    std::vector<std::pair<std::string, std::string>> opened;
    void Open(const std::string& target, const std::string& folder) override {
        opened.emplace_back(target, folder);
    }
    // What was opened as a file of another class, with that class.
    std::vector<std::pair<std::string, std::string>> openedAs;
    void OpenAs(const std::string& target, const std::string& folder,
                const std::string& fileClass) override {
        opened.emplace_back(target, folder);
        openedAs.emplace_back(target, fileClass);
    }
};

class FakeUi final : public KeldorUi {
  public:
    KeldorCore* core = nullptr;

    std::deque<int> boxAnswers;               // answers for ShowBox, in order; OK when empty
    std::vector<MessageBoxSpec> boxes;        // every box shown
    std::vector<KeldorControls> seenAtBoxes;  // the controls while each box was up
    std::deque<std::string> inputAnswers;
    struct Input {
        std::string prompt, title, defaultText;
    };
    std::vector<Input> inputs;
    std::deque<int> areYouSureAnswers;
    struct Question {
        int current;       // the entry highlighted while asked
        std::string note;  // the note shown while asked
        bool trashCanVisible;
        bool installEnabled;
    };
    std::vector<Question> questions;
    int refreshes = 0;
    // What else happens while a box or the confirmation is up (a timer, a click).
    std::function<void()> whileAsked;

    void Refresh() override { ++refreshes; }
    int ShowBox(const MessageBoxSpec& box) override {
        if (whileAsked) whileAsked();
        boxes.push_back(box);
        if (core) seenAtBoxes.push_back(core->controls());
        if (boxAnswers.empty()) return kAnswerOk;
        int answer = boxAnswers.front();
        boxAnswers.pop_front();
        return answer;
    }
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultText) override {
        if (whileAsked) whileAsked();
        inputs.push_back({prompt, title, defaultText});
        if (inputAnswers.empty()) return defaultText;
        std::string answer = inputAnswers.front();
        inputAnswers.pop_front();
        return answer;
    }
    std::vector<ComparisonTable> comparisons;  // every comparison window shown
    void ShowComparison(const ComparisonTable& table) override {
        if (whileAsked) whileAsked();
        comparisons.push_back(table);
    }
    int AreYouSure() override {
        if (whileAsked) whileAsked();
        const auto& c = core->controls();
        questions.push_back({c.lstPreviousFolders.current, c.txtFreeText.text,
                             c.imgTrashCan.visible, c.cmdInstallEarlierBackup.enabled});
        if (areYouSureAnswers.empty()) return kAnswerNo;
        int answer = areYouSureAnswers.front();
        areYouSureAnswers.pop_front();
        return answer;
    }
};

// A program folder with everything wired, ready to load.
// The restore lock of the copies in one folder: another copy may hold it.
class FakeRestoreLock final : public RestoreLock {
  public:
    bool heldByAnother = false;
    bool held = false;  // by this copy
    int takes = 0;
    bool Take() override {
        if (heldByAnother) return false;
        held = true;
        ++takes;
        return true;
    }
    void Release() override { held = false; }
};

// The five keys as they are now: the text of an export of each key that is there,
// read as the registry editor would write it.
class FakeCurrentKeys final : public CurrentKeys {
  public:
    std::map<std::string, std::string> exportTexts;     // by key; absent when not here
    std::map<std::string, std::string> unreadableKeys;  // with Windows' reason
    std::vector<std::string> reads;
    KeyReading Read(const std::string& keyPath) override {
        reads.push_back(keyPath);
        auto unreadable = unreadableKeys.find(keyPath);
        if (unreadable != unreadableKeys.end()) {
            return {KeyReading::State::Failed, {}, unreadable->second};
        }
        auto text = exportTexts.find(keyPath);
        if (text == exportTexts.end()) return {KeyReading::State::Absent, {}, {}};
        return {KeyReading::State::Present, ReadRegistryExport(text->second).content, {}};
    }
};

struct MirvaneRig {
    static constexpr char kFolder[] = "C:\\Program Files\\Mirvane";
    static constexpr char kTemp[] = "C:\\Users\\me\\Temp";
    MemoryFileSystem fs{"C:\\Users\\me"};
    FakeRegistryEditor editor{fs};
    FakeClock clock;
    FakeShell shell;
    FakeUi ui;
    FakeRestoreLock restoreLock;
    FakeCurrentKeys currentKeys;
    KeldorCore core;

    explicit MirvaneRig(MonthNames months = MonthNames::English(),
                        const CodePage& ansi = WesternCodePage())
        : core({fs, editor, clock, shell, ui, restoreLock, ansi, std::move(months), kFolder, kTemp,
                &currentKeys}) {
        fs.AddFolder(kFolder);
        fs.AddFolder(kTemp);
        ui.core = &core;
    }
    std::string Path(const std::string& name) const { return std::string(kFolder) + "\\" + name; }

    // A complete backup folder, with a note unless it is empty.
    void AddBackup(const std::string& name, const std::string& note = "a note",
                   std::uint32_t attributes = attr::kDirectory) {
        fs.AddFolder(Path(name), attributes);
        // Exports of keys that were absent, and the reset file.
        for (const auto& exported : kExports) {
            fs.AddFile(Path(name) + "\\" + exported.name, kEmptyExport);
        }
        fs.AddFile(Path(name) + "\\" + kResetFile, CleanIeText());
        if (!note.empty()) fs.AddFile(Path(name) + "\\FreeText.txt", note + "\r\n");
    }
    const KeldorControls& c() const { return core.controls(); }
    void Check(int index) { core.ItemCheck(index, true); }
};
