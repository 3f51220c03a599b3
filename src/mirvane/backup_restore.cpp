#include "backup_restore.h"

#include "backup_texts.h"
#include "box_text.h"
#include "common/kit_text.h"
#include "letter_case.h"
#include "registry_check.h"

BackupRestore::BackupRestore(BackupStore& store, FileSystem& fs, Registry& registry, FileHold& hold)
    : store_(store), fs_(fs), registry_(registry), hold_(hold) {}

BackupRestore::Held* BackupRestore::FindHeld(const std::string& name) {
    for (Held& held : held_) {
        if (held.name == name) return &held;
    }
    return nullptr;
}

BackupFault BackupRestore::Hold(const std::string& name) {
    if (FindHeld(name)) return {};
    Held held{name, {}, {}};
    for (std::size_t i = 0; i < kImportFiles.size(); ++i) {
        const BackupFile& file = kImportFiles[i];
        if (ErrorCode code = hold_.HoldAndRead(store_.PathOf(name) + "\\" + file.name,
                                               held.files[i], held.paths[i])) {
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
    // Read once and held: nothing can take a file away between the reset and its
    // import. Each file in the form the registry editor reaches, or nothing changes.
    if (BackupFault fault = Hold(name)) return {Unsound(name, fault) + unchanged, afterReset};
    Held* held = FindHeld(name);
    for (std::string& path : held->paths) {
        std::string refused = store_.FitForEditor(path, 0, store_.programFolder());
        if (!refused.empty()) return {refused + unchanged, afterReset};
    }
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
    if (ErrorCode code = WriteRestoreNote({name, before, {}})) {
        putNoteBack();
        return {
            Because("The restore note \"" + note + "\" could not be written", store_.Reason(code)) +
                unchanged,
            afterReset};
    }
    // Told to the user from here on, the keys may have changed: the note keeps
    // what was told for the next start.
    auto told = [&](std::string failure) {
        WriteRestoreNote({name, before, failure});
        return Restored{std::move(failure), true};
    };
    // The registry editor says nothing of what it imported: the keys are read once
    // the reset has ended, and each key as soon as its own import has ended,
    // before the next import starts, and must hold what the backup holds.
    std::string failure;
    for (std::size_t i = 0; i < kImportFiles.size(); ++i) {
        const BackupFile& file = kImportFiles[i];
        // Each file by the path its held handle has, or its short form: the editor
        // reads what was checked.
        if (ErrorCode code =
                store_.RunRegistryEditor(ImportArguments(held->paths[i]), store_.programFolder())) {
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
            return told(Because("The registry editor could not be started to import \"" +
                                    std::string(file.name) + "\"",
                                store_.Reason(code)) +
                        " " + PartlyPutBack(Listed(missing) + " were not put back"));
        }
        if (file.IsReset()) {
            // A reset stopped half way would leave what the backup lacks in place,
            // and the imports would not take it away: nothing is imported then.
            std::string stayed = CheckReset(*held);
            if (!stayed.empty()) return told(stayed);
        } else if (failure.empty()) {
            failure = CheckRestoredKey(file, held->files[i]);
        }
    }
    if (!failure.empty()) return told(failure);
    RemoveRestoreNote();
    return {{}, true};
}

std::string BackupRestore::CheckReset(const Held& held) {
    // Only the five keys' own values count. Their subkeys may stay, values and
    // all: the system keeps some under HKEY_LOCAL_MACHINE, and Windows writes
    // values back into Connections, ZoneMap and Wpad once the key exists. A value
    // the backup holds may stay too (the system keeps some of those as well): its
    // import puts it back, and the check after it reads it.
    std::string problem;
    for (std::size_t i = 0; i < kImportFiles.size() && problem.empty(); ++i) {
        const BackupFile& file = kImportFiles[i];
        if (file.IsReset()) continue;
        RegistryKeyContent found;
        if (ErrorCode code = registry_.ReadKey(file.key, found)) {
            if (code == error_code::kFileNotFound) continue;
            problem = "may not have been reset: the key \"" + std::string(file.key) +
                      "\" could not be read to check it: " + store_.Reason(code);
            break;
        }
        const ExportReading reading = ReadRegistryExport(held.files[i], &store_.ansi());
        const std::vector<ImportedKey> backup = ImportedKeys(reading.content);  // into `reading`
        for (const RegistryValue& value : found.values) {
            bool backedUp = false;
            for (const ImportedKey& key : backup) {
                if (!SameFolded(key.path, file.key)) continue;
                for (const RegistryValue* each : key.values) {
                    backedUp = backedUp || SameFolded(each->name, value.name);
                }
            }
            if (backedUp) continue;
            problem = "could not be reset: " +
                      (value.name.empty() ? std::string("the default value")
                                          : "the value \"" + value.name + "\"") +
                      " of the key \"" + file.key + "\" is still there";
            break;
        }
    }
    if (problem.empty()) return {};
    return WithLineBreaks("The Internet Explorer keys " + problem +
                          ". None of the backup was imported: the settings are as they were "
                          "before, less what the reset could delete.");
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
    auto note = ReadRestoreNote(DecodeKitText(bytes, store_.ansi()));
    return note ? *note : RestoreNote{};
}

ErrorCode BackupRestore::WriteRestoreNote(const RestoreNote& note) {
    // What was told may name a key in any script: kept as the backups' notes are.
    return fs_.TryWrite(RestoreNotePath(), EncodeKitText(RestoreNoteText(note), store_.ansi()));
}

void BackupRestore::RemoveRestoreNote() {
    fs_.TryRemoveFile(RestoreNotePath());
}
