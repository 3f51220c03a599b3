#include "backup_check.h"

#include "backup_texts.h"
#include "export_check.h"

BackupFault CheckBackupFiles(FileSystem& fs, const std::string& programFolder,
                             const std::string& name) {
    std::string folder = programFolder + "\\" + name + "\\";
    for (const char* file : kImports) {
        std::string bytes;
        if (ErrorCode code = fs.TryRead(folder + file, bytes)) {
            std::string reason = fs.ErrorText(code);
            while (!reason.empty() && (reason.back() == '.' || reason.back() == ' ')) {
                reason.pop_back();
            }
            return {file, reason.empty() ? "cannot be read" : "cannot be read: " + reason};
        }
        if (std::string(file) == kResetFile) {
            if (bytes != CleanIeText()) return {file, "is not the reset file Mirvane writes"};
            continue;
        }
        for (const auto& exported : kExports) {
            if (std::string(file) != exported.name) continue;
            std::string problem = ExportFileProblem(bytes, exported.key);
            if (!problem.empty()) return {file, problem};
        }
    }
    return {};
}
