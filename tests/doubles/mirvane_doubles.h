#pragma once
#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "doubles/code_pages.h"
#include "doubles/memory_file_system.h"
#include "mirvane/backup_comparison.h"
#include "mirvane/backup_texts.h"
#include "mirvane/export_comparison.h"
#include "mirvane/export_reader.h"
#include "mirvane/frm_keldor_core.h"
#include "mirvane/registry.h"
#include "mirvane/utf16_text.h"

// Doubles of Mirvane's ports: the registry as a tree of keys, a registry editor
// that writes exports and imports files into that tree, a clock that is set by the
// test, scripted answers for every box.

class FakeRegistry final : public Registry {
  public:
    struct Key {
        std::string path;
        std::vector<RegistryValue> values;
    };
    std::map<std::string, Key> keys;              // by path in lower case
    std::map<std::string, ErrorCode> unreadable;  // keys that cannot be read, and why
    std::vector<std::string> reads;               // every key read, in order
    // Keys that only the system may delete: a deletion leaves each whole, and the
    // keys above it without their values.
    std::set<std::string> kept;

    static std::string Folded(std::string path) {
        for (char& c : path) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        return path;
    }
    bool Has(const std::string& path) const { return keys.count(Folded(path)) > 0; }
    Key& Make(const std::string& path) {
        Key& key = keys[Folded(path)];
        if (key.path.empty()) key.path = path;
        return key;
    }
    // A key with everything below it, but for what the system keeps.
    void Delete(const std::string& path) {
        std::string folded = Folded(path);
        auto within = [](const std::string& key, const std::string& top) {
            return key == top || key.rfind(top + "\\", 0) == 0;
        };
        for (auto it = keys.begin(); it != keys.end();) {
            bool keptWhole = false, above = false;
            for (const std::string& each : kept) {
                keptWhole = keptWhole || within(it->first, Folded(each));
                above = above || within(Folded(each), it->first);
            }
            if (!within(it->first, folded) || keptWhole) {
                ++it;
            } else if (above) {
                it->second.values.clear();
                ++it;
            } else {
                it = keys.erase(it);
            }
        }
    }
    void Set(const std::string& path, RegistryValue value) {
        auto& values = Make(path).values;
        for (auto& each : values) {
            if (Folded(each.name) == Folded(value.name)) {
                each = std::move(value);
                return;
            }
        }
        values.push_back(std::move(value));
    }
    // What the registry editor does with an export file.
    void Import(const RegistryExport& content) {
        for (const RegistryKey& key : content.keys) {
            if (key.deleted) {
                Delete(key.path);
                continue;
            }
            Make(key.path);
            for (const RegistryValue& value : key.values) {
                if (!value.deleted) Set(key.path, value);
            }
        }
    }

    ErrorCode ReadKey(const std::string& path, RegistryKeyContent& content) override {
        reads.push_back(path);
        content = {};
        auto denied = unreadable.find(path);
        if (denied != unreadable.end()) return denied->second;
        auto key = keys.find(Folded(path));
        if (key == keys.end()) return error_code::kFileNotFound;
        content.values = key->second.values;
        std::string below = key->first + "\\";
        for (auto it = keys.lower_bound(below); it != keys.end() && it->first.rfind(below, 0) == 0;
             ++it) {
            std::string rest = it->second.path.substr(below.size());
            if (rest.find('\\') == std::string::npos) content.subkeys.push_back(rest);
        }
        return 0;
    }
};

class FakeRegistryEditor final : public ProcessRunner {
  public:
    explicit FakeRegistryEditor(MemoryFileSystem& fs) : fs_(fs) {
        for (const auto& key : kExports) registry.Make(key.key);
    }
    // The registry it exports from and imports into; the five keys are there,
    // empty, to begin with.
    FakeRegistry registry;

    struct Call {
        std::string commandLine;  // the program, a blank, its arguments
        std::string directory;    // the working folder it was given
    };
    std::vector<Call> calls;
    // Why the editor cannot be started, at every call or only at some (0 is the first).
    ErrorCode startError = 2;
    bool startFails = false;
    std::set<int> failingStarts;
    bool writesNothing = false;  // starts but writes no export
    // What the export of a key holds, where not its key line alone: the registry
    // as the editor sees it. An import puts a file's text here, the reset file
    // takes the five keys away.
    std::map<std::string, std::string> exportTexts;
    // Imports the editor takes only in part: the end of the file's path (folder
    // and name), and the text that the key's export holds afterwards.
    std::map<std::string, std::string> partialImports;
    // What else happens while the editor runs (another program at work), and just
    // after it has ended (Windows writing into the keys).
    std::function<void(const Call&)> whileRunning;
    std::function<void(const Call&)> afterRunning;
    // Every file an import read, by its full path.
    std::vector<std::string> imported;
    // The system's code page, which it reads a "REGEDIT4" file in.
    const CodePage* ansi = nullptr;
    // The short forms of folders, by their long paths: a path below one of them
    // has it in front. Any other path is its own short form.
    std::map<std::string, std::string> shortForms;
    ErrorCode shortPathError = 0;  // why no short form can be had, for every path
    std::vector<std::string> shortPathsAsked;

    ErrorCode ShortPath(const std::string& path, std::string& shortPath) override {
        shortPathsAsked.push_back(path);
        if (shortPathError) return shortPathError;
        shortPath = Replaced(path, shortForms, false);
        return 0;
    }

    ErrorCode RunHidden(const std::string& program, const std::string& arguments,
                        const std::string& workingFolder) override {
        int index = static_cast<int>(calls.size());
        std::string commandLine = program + " " + arguments;
        calls.push_back({commandLine, workingFolder});
        if (whileRunning) whileRunning(calls.back());
        if (startFails || failingStarts.count(index)) return startError;
        const std::vector<std::string> words = Words(arguments);
        if (!words.empty() && words[0] == "/s") {
            // Each file after the switch, as the editor finds it.
            for (std::size_t i = 1; i < words.size(); ++i)
                Import(FullPath(workingFolder, words[i]));
        }
        const std::string exportSwitch = "regedit /e ";
        if (commandLine.rfind(exportSwitch, 0) == 0 && !writesNothing) {
            auto blank = commandLine.find(' ', exportSwitch.size());
            std::string file = commandLine.substr(exportSwitch.size(), blank - exportSwitch.size());
            std::string key = commandLine.substr(blank + 2, commandLine.size() - blank - 3);
            // As the real editor: a path past its reach is written nothing.
            if (registry.Has(key) && !registry.unreadable.count(key) &&
                Reaches(workingFolder + "\\" + file)) {
                auto written = exportTexts.find(key);
                fs_.TryWrite(Replaced(workingFolder, shortForms, true) + "\\" + file,
                             written != exportTexts.end()
                                 ? written->second
                                 : "REGEDIT4\r\n\r\n[" + key + "]\r\n\r\n");
            }
        }
        if (afterRunning) afterRunning(calls.back());
        return 0;
    }
    std::vector<std::string> CommandLines() const {
        std::vector<std::string> lines;
        for (const auto& call : calls) lines.push_back(call.commandLine);
        return lines;
    }

  private:
    // The arguments as a program's start-up code parts them: at blanks outside
    // double quotes, the quotes dropped.
    static std::vector<std::string> Words(const std::string& arguments) {
        std::vector<std::string> words;
        std::string word;
        bool quoted = false, any = false;
        for (char c : arguments) {
            if (c == '"') {
                quoted = !quoted;
                any = true;
            } else if (c == ' ' && !quoted) {
                if (any) words.push_back(word);
                word.clear();
                any = false;
            } else {
                word += c;
                any = true;
            }
        }
        if (any) words.push_back(word);
        return words;
    }
    // A file named on the command line: a relative name is taken in the working
    // folder, one that starts with a backslash at the root of its drive.
    static std::string FullPath(const std::string& folder, const std::string& file) {
        if (file.size() >= 2 && (file[1] == ':' || file.rfind("\\\\", 0) == 0)) return file;
        if (file.rfind('\\', 0) == 0) return folder.substr(0, 2) + file;
        return folder + "\\" + file;
    }

    static bool Reaches(const std::string& path) { return Utf16Of(path).size() < kEditorPathLimit; }
    // A path with the front that is one of the forms' keys (or, `back`, values)
    // given the other form.
    static std::string Replaced(const std::string& path,
                                const std::map<std::string, std::string>& forms, bool back) {
        for (const auto& [longForm, shortForm] : forms) {
            const std::string& from = back ? shortForm : longForm;
            const std::string& to = back ? longForm : shortForm;
            if (path == from || path.rfind(from + "\\", 0) == 0) {
                return to + path.substr(from.size());
            }
        }
        return path;
    }

    void Import(const std::string& path) {
        std::string text;
        if (!Reaches(path) || fs_.TryRead(Replaced(path, shortForms, true), text)) return;
        imported.push_back(path);
        std::string file = path.substr(path.find_last_of('\\') + 1);
        for (const auto& entry : kBackupFileTable) {
            std::string key = entry.key;
            if (file == kResetFile && !key.empty()) {
                registry.Delete(key);
                exportTexts.erase(key);
            } else if (file == entry.name && !key.empty()) {
                std::string held = text;
                for (const auto& [end, taken] : partialImports) {
                    if (path.size() > end.size() && path.compare(path.size() - end.size() - 1,
                                                                 end.size() + 1, "\\" + end) == 0) {
                        held = taken;
                    }
                }
                registry.Import(ReadRegistryExport(held, ansi).content);
                if (held.find('[') == std::string::npos) {
                    exportTexts.erase(key);
                } else {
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
    std::vector<std::string> comparisonCaptions;  // and the caption each was made with
    bool ShowComparison(const std::string& caption, ComparisonSource& source) override {
        if (whileAsked) whileAsked();
        std::optional<ComparisonTable> table = source.Take();
        if (!table) return false;
        comparisons.push_back(std::move(*table));
        comparisonCaptions.push_back(caption);
        return true;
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

// Holds files of the memory volume as Windows does: while held they can be read,
// not deleted or written. Files another copy holds are the volume's heldFiles.
class FakeFileHold final : public FileHold {
  public:
    explicit FakeFileHold(MemoryFileSystem& fs) : fs_(fs) {}
    std::vector<std::string> held;  // by this copy
    int reads = 0;
    // The path a held file's handle has, where it is not the one it was opened by
    // (a link on the way).
    std::map<std::string, std::string> finalPaths;
    ErrorCode HoldAndRead(const std::string& path, std::string& bytes,
                          std::string& heldPath) override {
        ++reads;
        if (ErrorCode code = fs_.TryRead(path, bytes)) return code;
        auto final = finalPaths.find(path);
        heldPath = final != finalPaths.end() ? final->second : path;
        held.push_back(path);
        fs_.heldFiles.insert(path);
        return 0;
    }
    void ReleaseAll() override {
        for (const auto& path : held) fs_.heldFiles.erase(path);
        held.clear();
    }
    bool HeldElsewhere(const std::string& path) override {
        return fs_.heldFiles.count(path) && std::find(held.begin(), held.end(), path) == held.end();
    }

  private:
    MemoryFileSystem& fs_;
};

// The restore lock of the copies in one folder: another copy may hold it.
class FakeRestoreLock final : public RestoreLock {
  public:
    bool heldByAnother = false;
    bool held = false;  // by this copy
    int depth = 0;      // takes not yet released
    int takes = 0;
    bool Take() override {
        if (heldByAnother) return false;
        held = true;
        ++depth;
        ++takes;
        return true;
    }
    void Release() override { held = --depth > 0; }
};

// Work "on a thread of its own" that runs only when it is waited for, so that
// results used before the wait are seen missing.
class DeferredSideWork final : public SideWork {
  public:
    void Start(void (*work)(void*), void* context) override {
        work_ = work;
        context_ = context;
    }
    void Wait() override {
        if (work_) std::exchange(work_, nullptr)(context_);
    }

  private:
    void (*work_)(void*) = nullptr;
    void* context_ = nullptr;
};

// A program folder with everything wired, ready to load.
struct MirvaneRig {
    static constexpr char kFolder[] = "C:\\Program Files\\Mirvane";
    static constexpr char kTemp[] = "C:\\Users\\me\\Temp";
    MemoryFileSystem fs{"C:\\Users\\me"};
    FakeRegistryEditor editor{fs};
    FakeFileHold hold{fs};
    FakeClock clock;
    FakeShell shell;
    FakeUi ui;
    FakeRestoreLock restoreLock;
    DeferredSideWork side;
    KeldorCore core;

    explicit MirvaneRig(MonthNames months = MonthNames::English(),
                        const CodePage& ansi = WesternCodePage(),
                        std::string programFolder = kFolder)
        : core({fs, editor, editor.registry, side, hold, clock, shell, ui, restoreLock, ansi,
                std::move(months), programFolder}),
          folder(std::move(programFolder)) {
        fs.AddFolder(folder);
        fs.AddFolder(kTemp);
        ui.core = &core;
    }
    const std::string folder;  // the program folder
    std::string Path(const std::string& name) const { return folder + "\\" + name; }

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
