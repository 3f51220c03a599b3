#include "backup_store.h"

#include "backup_texts.h"
#include "box_text.h"
#include "common/file_tests.h"
#include "common/text_file.h"
#include "current_keys.h"
#include "export_check.h"
#include "registry_check.h"

namespace {

// How long a backup waits for a folder name of its own (the clock's next second).
constexpr int kNameWaitSteps = 40;
constexpr int kNameWaitMs = 250;
// A start of the registry editor that fails is tried again a few times: Windows
// can refuse a process for a moment under load.
constexpr int kStartTries = 3;
constexpr int kStartRetryMs = 200;
constexpr ErrorCode kFileExists = 80;

bool IsDots(const std::string& name) {
    return name == "." || name == "..";
}

// What an export's path has after the program folder: a backup folder's name and
// the longest export name, each after a backslash.
constexpr std::size_t ExportTail() {
    std::size_t longest = 0;
    for (const auto& key : kExports) {
        std::size_t length = std::char_traits<char>::length(key.name);
        if (length > longest) longest = length;
    }
    return 1 + 12 + 1 + longest;
}

// Whether a path with `tail` characters more is within the editor's reach. Windows
// counts UTF-16 characters: one for each UTF-8 lead byte, two for a four-byte one.
bool FitsEditor(const std::string& path, std::size_t tail) {
    std::size_t length = tail;
    for (unsigned char c : path) length += ((c & 0xC0) != 0x80) + (c >= 0xF0);
    return !path.empty() && length < kEditorPathLimit;
}

}  // namespace

BackupStore::BackupStore(FileSystem& fs, ProcessRunner& runner, Registry& registry, Clock& clock,
                         const CodePage& ansi, std::string programFolder, MonthNames months)
    : fs_(fs),
      runner_(runner),
      registry_(registry),
      clock_(clock),
      ansi_(ansi),
      programFolder_(std::move(programFolder)),
      months_(std::move(months)) {}

BackupFolders BackupStore::Find() {
    return FindBackupFolders(fs_, programFolder_);
}

std::vector<std::string> BackupStore::Candidates() {
    return ScanBackupFolders(fs_, programFolder_);
}

bool BackupStore::IsComplete(const std::string& name) {
    return HasBackupMonth(name) && HasAllBackupFiles(fs_, programFolder_, name);
}

bool BackupStore::IsCandidate(const std::string& name) {
    std::uint32_t attributes = 0;
    return !fs_.TryAttributes(PathOf(name), attributes) &&
           ::IsCandidate(DirEntry{name, attributes});
}

std::string BackupStore::Note(const std::string& name) {
    std::string text;
    if (fs_.TryRead(PathOf(name) + "\\" + kNoteFile, text)) return {};
    return FirstLine(DecodeKitText(text, ansi_));
}

std::string BackupStore::Reason(ErrorCode code) {
    std::string text = WithoutFullStop(fs_.ErrorText(code));
    return text.empty() ? "error " + std::to_string(code) : text;
}

std::string BackupStore::FitForEditor(std::string& path, std::size_t tail,
                                      const std::string& folder) {
    if (FitsEditor(path, tail)) return {};
    std::string shortPath;
    ErrorCode code = runner_.ShortPath(path, shortPath);
    if (!code && FitsEditor(shortPath, tail)) {
        path = std::move(shortPath);
        return {};
    }
    // Windows' reason where it gave no short form.
    return WithLineBreaks(Because(
        "The folder \"" + folder + "\" lies too deep for the registry editor to reach its files",
        code ? Reason(code) : std::string()));
}

// Making.

BackupStore::Made BackupStore::Make(const LocalTime& now, const std::string& note) {
    std::string name = BackupFolderName(now);
    std::string editorFolder = programFolder_;
    std::string failure = MakeFolder(name, editorFolder);
    if (!failure.empty()) return {{}, failure + "\r\nNo backup was made."};
    std::string folder = PathOf(name);
    ErrorCode code = fs_.TryWrite(folder + "\\" + kNoteFile, EncodeKitText(note + "\r\n", ansi_));
    if (!code) code = fs_.TryWrite(folder + "\\" + kResetFile, CleanIeText());
    if (code) {
        failure = Because("The files of the backup folder \"" + folder + "\" could not be written",
                          Reason(code));
    } else {
        failure = RunExports(folder, editorFolder.append("\\").append(name));
    }
    if (failure.empty()) return {name, {}};
    return {{}, failure + "\r\nNo backup was made." + RemoveUnfinished(folder)};
}

std::string BackupStore::MakeFolder(std::string& name, std::string& editorFolder) {
    // Before anything is made: the exports are made in the backup folder, reached
    // through the form of the program folder that leaves room for it.
    std::string failure = FitForEditor(editorFolder, ExportTail(), programFolder_);
    if (!failure.empty()) return failure;
    for (int step = 0;; ++step) {
        std::string folder = PathOf(name);
        ErrorCode code = fs_.TryMakeFolder(folder);
        if (!code) return {};
        // A backup in the same second as the last one: wait for the next second.
        if ((code == error_code::kAlreadyExists || code == kFileExists) && step < kNameWaitSteps) {
            clock_.Pause(kNameWaitMs);
            name = BackupFolderName(clock_.Now());
            continue;
        }
        return Because("The backup folder \"" + folder + "\" could not be made", Reason(code));
    }
}

ErrorCode BackupStore::RunRegistryEditor(const std::string& arguments,
                                         const std::string& workingFolder) {
    for (int attempt = 1;; ++attempt) {
        ErrorCode code = runner_.RunHidden(kRegistryEditor, arguments, workingFolder);
        if (!code || attempt == kStartTries) return code;
        clock_.Pause(kStartRetryMs);
    }
}

std::string BackupStore::RunExports(const std::string& folder, const std::string& workingFolder) {
    for (const auto& key : kExports) {
        // The editor writes each export into its working folder, the backup's in
        // the form it reaches.
        if (ErrorCode code = RunRegistryEditor(ExportArguments(key), workingFolder)) {
            return Because("The registry editor could not be started to back up the key \"" +
                               std::string(key.key) + "\"",
                           Reason(code));
        }
        std::string problem = CheckExport(folder, key);
        if (!problem.empty()) return problem;
    }
    return {};
}

std::string BackupStore::CheckExport(const std::string& folder, const BackupFile& key) {
    std::string file = folder + "\\" + key.name;
    if (FileExists(fs_, file)) {
        // Read back whole: a full disk leaves an export empty or cut short, and
        // the editor says nothing of it.
        std::string bytes;
        if (ErrorCode code = fs_.TryRead(file, bytes)) {
            return Because("The export \"" + file + "\" could not be read back", Reason(code));
        }
        std::string problem = "is empty";
        if (!bytes.empty()) {
            ExportReading reading = ReadRegistryExport(bytes, &ansi_);
            problem = ExportProblem(reading, key.key);
            if (problem.empty()) return CheckExportWhole(file, key, reading.content);
        }
        return "The export \"" + file + "\" of the key \"" + key.key + "\" " + problem + ".";
    }
    KeyTest test = TestKey(registry_, key.key);
    if (test.state == KeyTest::State::Failed) {
        return Because(std::string("The registry key \"") + key.key + "\" could not be read",
                       Reason(test.error));
    }
    // A key this computer does not have is kept as an export of nothing, so that
    // restoring the backup leaves it absent again.
    if (test.state == KeyTest::State::Absent) {
        ErrorCode code = fs_.TryWrite(file, kEmptyExport);
        if (!code) return {};
        return Because("The export of the absent key \"" + std::string(key.key) +
                           "\" could not be "
                           "written into \"" +
                           file + "\"",
                       Reason(code));
    }
    return std::string("The registry editor did not export the key \"") + key.key + "\" into \"" +
           file + "\".";
}

// A disk that fills up just after a key's empty line leaves an export that ends
// as a whole one does: only the registry tells which keys it lacks.
std::string BackupStore::CheckExportWhole(const std::string& file, const BackupFile& key,
                                          const RegistryExport& exported) {
    KeyReading now = ReadKeyTree(registry_, key.key);
    if (now.state == KeyReading::State::Failed) {
        return Because("The registry key \"" + now.failedKey + "\" could not be read",
                       Reason(now.error));
    }
    const RegistryKey* missing = FirstKeyNotExported(exported, now.content);
    if (!missing) return {};
    return "The export \"" + file + "\" of the key \"" + key.key + "\" lacks the key \"" +
           missing->path + "\", which the registry holds: it was cut short.";
}

// Removing: only the backup's own entries go; a link goes as the link.

namespace {

struct Removal {
    ErrorCode code = 0;
    std::string path;  // of the first entry that stayed
};

Removal RemoveOwnEntries(FileSystem& fs, const std::string& folder) {
    std::vector<DirEntry> entries;
    if (ErrorCode code = fs.TryList(folder + "\\*", entries)) return {code, folder};
    Removal first;
    for (const auto& entry : entries) {
        if (IsDots(entry.name)) continue;
        std::string path = folder + "\\" + entry.name;
        ErrorCode code = 0;
        if (!(entry.attributes & attr::kDirectory)) {
            code = fs.TryRemoveFile(path);
        } else if (entry.attributes & attr::kReparsePoint) {
            code = fs.TryRemoveFolder(path);
        } else {
            continue;  // a folder of its own keeps the backup folder; its removal says why
        }
        if (code && !first.code) first = {code, path};
    }
    return first;
}

}  // namespace

std::string BackupStore::Remove(const std::string& name, const std::string& label) {
    std::string folder = PathOf(name);
    // The folder's own entry, not what it may point to.
    std::vector<DirEntry> self;
    if (ErrorCode code = fs_.TryList(folder, self)) {
        return "The backup \"" + label + "\" could not be deleted: \"" + folder + "\" (" +
               Reason(code) + ").";
    }
    if (self.empty()) return {};  // someone else removed it meanwhile
    if (!(self.front().attributes & attr::kReparsePoint)) {
        Removal removal = RemoveOwnEntries(fs_, folder);
        if (removal.code) {
            return "The backup \"" + label + "\" could not be deleted: a file in \"" + folder +
                   "\" could not be removed (" + Reason(removal.code) + ").";
        }
    }
    if (ErrorCode code = fs_.TryRemoveFolder(folder)) {
        return "The folder of the backup \"" + label + "\" could not be removed: \"" + folder +
               "\" (" + Reason(code) + ").";
    }
    return {};
}

std::string BackupStore::RemoveUnfinished(const std::string& folder) {
    Removal removal = RemoveOwnEntries(fs_, folder);
    ErrorCode code = removal.code ? removal.code : fs_.TryRemoveFolder(folder);
    if (!code) return {};
    return Because("\r\nThe unfinished backup folder \"" + folder + "\" could not be removed",
                   Reason(code));
}
