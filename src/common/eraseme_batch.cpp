/*
 * Builds the quoted paths and fixed lines of the self-removal batch.
 */
#include "eraseme_batch.h"

std::string EscapePercent(std::string_view path) {
    std::string escaped;
    for (char c : path) {
        escaped += c;
        // "C:\50%" gives "C:\50%%".
        if (c == '%') escaped += '%';
    }
    return escaped;
}

std::string BatchQuoted(std::string_view path) {
    return "\"" + EscapePercent(path) + "\"";
}

std::vector<std::string> HoldAndDeleteLines(std::string_view executablePath) {
    const std::string exe = BatchQuoted(executablePath);
    // Jumps back to :Holdit while the executable exists, so the del repeats until it succeeds.
    return {"@echo off", ":Holdit", "del " + exe, "if exist " + exe + " goto :Holdit"};
}

std::string DeleteSelfLine(std::string_view tempFolder) {
    return "del " + BatchQuoted(std::string(tempFolder) + "\\" + std::string(kEraseMeBatchName)) +
           " |cls";
}

bool BreaksBatchLine(std::string_view path) {
    // NUL is tested on its own because find_first_of does not search the literal's terminator.
    return path.find_first_of("\"\r\n") != std::string_view::npos ||
           path.find('\0') != std::string_view::npos;
}
