#include "compare_command.h"

#include <vector>

#include "backup_check.h"
#include "backup_comparison.h"
#include "current_keys.h"

void CompareWithCurrentSettings(KeldorContext& k, FileSystem& fs, Registry& registry,
                                const std::string& folder) {
    const std::string label = k.store.Label(folder);
    const std::string refused =
        "The backup \"" + label + "\" cannot be compared with the current settings: ";
    struct Read {
        const char* key;
        RegistryExport backup;
        RegistryExport now;
    };
    // Each file read once, in the order the restore imports them, and checked as the
    // restore checks it: what it would refuse to import is not compared.
    std::vector<Read> read;
    read.reserve(kExports.size());
    for (const char* file : kImports) {
        std::string bytes;
        BackupFault fault;
        if (ErrorCode code = fs.TryRead(k.store.PathOf(folder) + "\\" + file, bytes)) {
            fault = {file, ReadProblem(fs, code)};
        } else {
            fault = CheckBackupFile(file, bytes);
        }
        if (fault) {
            return k.Report(refused + "its file \"" + k.store.PathOf(folder) + "\\" + fault.file +
                            "\" " + fault.problem + ".");
        }
        for (const auto& exported : kExports) {
            if (std::string(exported.name) != file) continue;
            read.push_back({exported.key, ReadRegistryExport(bytes).content, {}});
        }
    }
    std::vector<KeyContents> contents;
    for (Read& each : read) {
        KeyReading now = ReadKeyTree(registry, each.key);
        if (now.state == KeyReading::State::Failed) {
            return k.Report(refused + "the registry key \"" + now.failedKey +
                            "\" could not be read: " + k.store.Reason(now.error) + ".");
        }
        each.now = std::move(now.content);
        contents.push_back({each.key, &each.backup, &each.now});
    }
    k.ui.Refresh();
    k.ui.ShowComparison(ComparisonTableOf(label, CompareBackupWithNow(contents)));
}
