#include "backup_check.h"

#include "backup_texts.h"
#include "box_text.h"
#include "export_check.h"

std::string ReadProblem(FileSystem& fs, ErrorCode code) {
    const std::string reason = WithoutFullStop(fs.ErrorText(code));
    return reason.empty() ? "cannot be read" : "cannot be read: " + reason;
}

BackupFault CheckBackupFile(const std::string& file, const std::string& bytes) {
    if (file == kResetFile) {
        if (bytes != CleanIeText()) return {file, "is not the reset file Mirvane writes"};
        return {};
    }
    for (const auto& exported : kExports) {
        if (file != exported.name) continue;
        std::string problem = ExportFileProblem(bytes, exported.key);
        if (!problem.empty()) return {file, problem};
    }
    return {};
}

BackupFault CheckBackupFiles(FileSystem& fs, const std::string& programFolder,
                             const std::string& name) {
    std::string folder = programFolder + "\\" + name + "\\";
    for (const char* file : kImports) {
        std::string bytes;
        if (ErrorCode code = fs.TryRead(folder + file, bytes)) return {file, ReadProblem(fs, code)};
        if (BackupFault fault = CheckBackupFile(file, bytes)) return fault;
    }
    return {};
}
