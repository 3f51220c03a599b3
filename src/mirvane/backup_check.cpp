/*
 * Decides whether one backup file, whose bytes are already read, can be restored. The reset file
 * must equal CleanIeText byte for byte, and each export goes to ExportFileProblem with its key and
 * the code page. An empty BackupFault means the file is sound.
 */
#include "backup_check.h"

#include "backup_texts.h"
#include "box_text.h"
#include "export_check.h"

std::string ReadProblem(FileSystem& fs, ErrorCode code) {
    if (code == error_code::kFileTooLarge) {
        // The shift turns the byte limit into whole megabytes, rounding down.
        return "is larger than " + std::to_string(kMaxReadBytes >> 20) +
               " MB, too large to be a backup's file";
    }
    const std::string reason = WithoutFullStop(fs.ErrorText(code));
    // When the file system gives no words for the code, the bare phrase stands alone.
    return reason.empty() ? "cannot be read" : "cannot be read: " + reason;
}

BackupFault CheckBackupFile(const BackupFile& file, const std::string& bytes,
                            const CodePage& ansi) {
    if (file.IsReset()) {
        if (bytes != CleanIeText()) return {file.name, "is not the reset file Mirvane writes"};
        return {};
    }
    std::string problem = ExportFileProblem(bytes, file.key, ansi);
    if (!problem.empty()) return {file.name, problem};
    return {};
}
