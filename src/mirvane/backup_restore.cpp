#include "backup_restore.h"

#include "backup_texts.h"
#include "box_text.h"
#include "registry_check.h"

BackupRestore::BackupRestore(BackupStore& store, FileSystem& fs, Registry& registry, FileHold& hold)
    : store_(store), fs_(fs), registry_(registry), hold_(hold) {}

const BackupRestore::Held* BackupRestore::FindHeld(const std::string& name) const {
    for (const Held& held : held_) {
        if (held.name == name) return &held;
    }
    return nullptr;
}

BackupFault BackupRestore::Hold(const std::string& name) {
    if (FindHeld(name)) return {};
    Held held{name, {}};
    for (std::size_t i = 0; i < kImportFiles.size(); ++i) {
        const BackupFile& file = kImportFiles[i];
        if (ErrorCode code =
                hold_.HoldAndRead(store_.PathOf(name) + "\\" + file.name, held.files[i])) {
            return {file.name, ReadProblem(fs_, code)};
        }
        if (BackupFault fault = CheckBackupFile(file, held.files[i], store_.ansi())) return fault;
    }
    held_.push_back(std::move(held));
    return {};
}

void BackupRestore::ReleaseHeld() {
    hold_.ReleaseAll();
    held_.clear();
}

bool BackupRestore::HeldElsewhere(const std::string& name) {
    if (FindHeld(name)) return false;
    for (const char* file : kBackupFiles) {
        if (hold_.HeldElsewhere(store_.PathOf(name) + "\\" + file)) return true;
    }
    return false;
}

std::string BackupRestore::Unsound(const std::string& name, const BackupFault& fault) const {
    return "The backup \"" + store_.Label(name) + "\" cannot be restored: its file \"" +
           store_.PathOf(name) + "\\" + fault.file + "\" " + fault.problem + ".";
}

namespace {

constexpr char kNotChanged[] = " The settings were not changed.";
// A restore that finishes or undoes one that reset the keys finds them reset.
constexpr char kStillPartly[] =
    " The Internet Explorer keys were reset before and are still only partly put back.";

std::string PartlyPutBack(const std::string& missing) {
    return "The Internet Explorer keys were reset and only partly put back: " + missing + ".";
}

// "a", "a" and "b", "a", "b" and "c".
std::string Listed(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) text += i + 1 == items.size() ? " and " : ", ";
        text += "\"" + items[i] + "\"";
    }
    return text;
}

}  // namespace

BackupRestore::Restored BackupRestore::Restore(const std::string& name, const std::string& before,
                                               bool afterReset) {
    const std::string unchanged = afterReset ? kStillPartly : kNotChanged;
    // Read once and held: nothing can take a file away between the reset and its import.
    if (BackupFault fault = Hold(name)) return {Unsound(name, fault) + unchanged, afterReset};
    // A restore cut off after the reset would leave the keys deleted: the note
    // lets the next start say so. It goes only once the check has proved the
    // restore. The note of an earlier restore that was cut off comes back should
    // this one change nothing.
    std::string note = RestoreNotePath();
    std::string earlierNote;
    const bool hadNote = !fs_.TryRead(note, earlierNote);
    auto putNoteBack = [&] {
        // Should the earlier note not go back, a note still warns at the next start.
        if (hadNote) {
            fs_.TryWrite(note, earlierNote);
        } else {
            RemoveRestoreNote();
        }
    };
    if (ErrorCode code = fs_.TryWrite(note, RestoreNoteText({name, before}))) {
        putNoteBack();
        return {
            Because("The restore note \"" + note + "\" could not be written", store_.Reason(code)) +
                unchanged,
            afterReset};
    }
    // The registry editor says nothing of what it imported: each key is read as
    // soon as its own import has ended, before the next import starts, and must
    // hold what the backup holds.
    std::string failure;
    const Held* held = FindHeld(name);
    for (std::size_t i = 0; i < kImportFiles.size(); ++i) {
        const BackupFile& file = kImportFiles[i];
        // The commands name the backup's files relative to the program folder.
        if (ErrorCode code =
                store_.RunRegistryEditor(ImportArguments(name, file), store_.programFolder())) {
            if (file.IsReset()) {
                putNoteBack();
                return {Because("The registry editor could not be started", store_.Reason(code)) +
                            unchanged,
                        afterReset};
            }
            std::vector<std::string> missing;
            for (std::size_t j = i; j < kImportFiles.size(); ++j) {
                missing.push_back(kImportFiles[j].key);
            }
            return {Because("The registry editor could not be started to import \"" +
                                std::string(file.name) + "\"",
                            store_.Reason(code)) +
                        " " + PartlyPutBack(Listed(missing) + " were not put back"),
                    true};
        }
        if (failure.empty() && !file.IsReset()) failure = CheckRestoredKey(file, held->files[i]);
    }
    if (!failure.empty()) return {failure, true};
    RemoveRestoreNote();
    return {{}, true};
}

std::string BackupRestore::CheckRestoredKey(const BackupFile& key, const std::string& saved) {
    ExportReading backup = ReadRegistryExport(saved, &store_.ansi());
    if (backup.fault) {
        return PartlyPutBack("the backup's export of the key \"" + std::string(key.key) +
                             "\" cannot be read to check it");
    }
    RegistryCheck check = CheckRegistryHolds(backup.content, registry_);
    if (check.difference) {
        return "The settings were not restored as the backup holds them: " +
               WithLineBreaks(DescribeDifference(*check.difference)) + ".";
    }
    if (!check.unreadableKey.empty()) {
        return WithLineBreaks(
            "The Internet Explorer keys were reset and only partly put back as far as can be "
            "told: the key \"" +
            check.unreadableKey +
            "\" could not be read to check it: " + store_.Reason(check.error) + ".");
    }
    return {};
}

std::optional<RestoreNote> BackupRestore::FindRestoreNote() {
    std::string bytes;
    ErrorCode code = fs_.TryRead(RestoreNotePath(), bytes);
    if (code == error_code::kFileNotFound) return std::nullopt;
    if (code) return RestoreNote{};
    auto note = ReadRestoreNote(bytes);
    return note ? *note : RestoreNote{};
}

void BackupRestore::RemoveRestoreNote() {
    fs_.TryRemoveFile(RestoreNotePath());
}
