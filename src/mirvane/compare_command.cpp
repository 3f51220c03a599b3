#include "compare_command.h"

#include <iterator>
#include <vector>

#include "backup_comparison.h"

void CompareWithCurrentSettings(KeldorContext& k, FileSystem& fs, CurrentKeys& keys,
                                const std::string& folder) {
    const std::string label = k.store.Label(folder);
    const std::string refused =
        "The backup \"" + label + "\" cannot be compared with the current settings: ";
    // The check the restore makes: what it would refuse to import is not compared.
    if (BackupFault fault = k.store.CheckContent(folder)) {
        return k.Report(refused + "its file \"" + k.store.PathOf(folder) + "\\" + fault.file +
                        "\" " + fault.problem + ".");
    }
    struct Read {
        RegistryExport backup;
        RegistryExport now;
    };
    // In the order the restore imports them.
    std::vector<Read> read(std::size(kExports));
    std::vector<KeyContents> contents;
    for (std::size_t i = 1, j = 0; i < std::size(kImports); ++i, ++j) {
        const char* file = kImports[i];
        const std::string path = k.store.PathOf(folder) + "\\" + file;
        std::string bytes;
        if (ErrorCode code = fs.TryRead(path, bytes)) {
            return k.Report(refused + "its file \"" + path +
                            "\" cannot be read: " + k.store.Reason(code) + ".");
        }
        const char* key = nullptr;
        for (const auto& exported : kExports) {
            if (std::string(exported.name) == file) key = exported.key;
        }
        read[j].backup = ReadRegistryExport(bytes).content;
        KeyReading now = keys.Read(key);
        if (now.state == KeyReading::State::Failed) {
            std::string reason = now.reason;
            while (!reason.empty() && (reason.back() == '.' || reason.back() == ' '))
                reason.pop_back();
            return k.Report("The backup \"" + label +
                            "\" cannot be compared with the current settings: the registry key \"" +
                            key + "\" could not be read: " + reason + ".");
        }
        read[j].now = std::move(now.content);
        contents.push_back({key, &read[j].backup, &read[j].now});
    }
    k.ui.Refresh();
    k.ui.ShowComparison(ComparisonTableOf(label, CompareBackupWithNow(contents)));
}
