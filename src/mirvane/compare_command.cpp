#include "compare_command.h"

#include <array>
#include <cstddef>

#include "backup_check.h"
#include "backup_comparison.h"
#include "current_keys.h"

namespace {

// The five keys in the order the restore imports their files, which is the
// order the comparison lists them in.
constexpr std::array<const char*, kExports.size()> KeysInImportOrder() {
    std::array<const char*, kExports.size()> keys{};
    std::size_t n = 0;
    for (const BackupFile& file : kImportFiles) {
        if (!file.IsReset()) keys[n++] = file.key;
    }
    return keys;
}
constexpr auto kKeys = KeysInImportOrder();

// The five keys as they are now. Read on a thread of its own: it reaches only the
// registry port and ReadKeyTree.
struct KeysNow {
    Registry& registry;
    std::array<KeyReading, kKeys.size()> readings;

    static void Read(void* self) {
        auto& now = *static_cast<KeysNow*>(self);
        for (std::size_t i = 0; i < kKeys.size(); ++i) {
            now.readings[i] = ReadKeyTree(now.registry, kKeys[i]);
            if (now.readings[i].state == KeyReading::State::Failed) return;
        }
    }

    // The key that could not be read, once the reading has ended; null for none.
    const KeyReading* Failed() const {
        for (const KeyReading& reading : readings) {
            if (reading.state == KeyReading::State::Failed) return &reading;
        }
        return nullptr;
    }
};

}  // namespace

void CompareWithCurrentSettings(KeldorContext& k, FileSystem& fs, Registry& registry,
                                SideWork& side, const std::string& folder) {
    KeysNow now{registry, {}};
    side.Start(&KeysNow::Read, &now);
    struct Joined {
        SideWork& side;
        ~Joined() { side.Wait(); }  // before `now` goes, whatever the way out
    } joined{side};

    const std::string label = k.store.Label(folder);
    const std::string refused =
        "The backup \"" + label + "\" cannot be compared with the current settings: ";
    // Each file read once, in the order the restore imports them, and checked as the
    // restore checks it: what it would refuse to import is not compared.
    std::array<RegistryExport, kKeys.size()> backup;
    std::size_t n = 0;
    for (const BackupFile& file : kImportFiles) {
        std::string bytes;
        BackupFault fault;
        if (ErrorCode code = fs.TryRead(k.store.PathOf(folder) + "\\" + file.name, bytes)) {
            fault = {file.name, ReadProblem(fs, code)};
        } else {
            fault = CheckBackupFile(file, bytes, k.store.ansi());
        }
        if (fault) {
            return k.Report(refused + "its file \"" + k.store.PathOf(folder) + "\\" + fault.file +
                            "\" " + fault.problem + ".");
        }
        if (!file.IsReset()) backup[n++] = ReadRegistryExport(bytes, &k.store.ansi()).content;
    }

    // Taken once the window is made: the keys have been read meanwhile.
    struct Source final : ComparisonSource {
        SideWork& side;
        KeysNow& now;
        std::array<RegistryExport, kKeys.size()>& backup;
        const std::string& label;

        Source(SideWork& s, KeysNow& k, std::array<RegistryExport, kKeys.size()>& b,
               const std::string& l)
            : side(s), now(k), backup(b), label(l) {}

        std::optional<ComparisonTable> Take() override {
            side.Wait();
            if (now.Failed()) return std::nullopt;
            std::vector<KeyContents> contents;
            for (std::size_t i = 0; i < kKeys.size(); ++i) {
                contents.push_back({kKeys[i], &backup[i], &now.readings[i].content});
            }
            return ComparisonTableOf(CompareBackupWithNow(contents));
        }
    } source(side, now, backup, label);

    k.ui.Refresh();
    if (k.ui.ShowComparison(ComparisonCaption(label), source)) return;
    side.Wait();
    if (const KeyReading* failed = now.Failed()) {
        k.Report(refused + "the registry key \"" + failed->failedKey +
                 "\" could not be read: " + k.store.Reason(failed->error) + ".");
    }
}
