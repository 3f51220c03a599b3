#include "eraseme_batch.h"

#include <vector>

#include "common/text_file.h"

namespace uninstal {

std::string EscapePercent(std::string_view path) {
    std::string escaped;
    for (char c : path) {
        escaped += c;
        if (c == '%') escaped += '%';
    }
    return escaped;
}

std::string EraseMeBatch(std::string_view programFolder, std::string_view tempFolder) {
    const std::string folder = EscapePercent(programFolder);
    const std::string exe = "\"" + folder + "\\Uninstal.exe\"";
    const std::string self =
        "\"" + EscapePercent(tempFolder) + "\\" + std::string(kBatchName) + "\"";
    std::vector<std::string> lines = {
        "@echo off",
        ":Holdit",
        "del " + exe,
        "if exist " + exe + " goto :Holdit",
        "cd c:\\",
        "rd  \"" + folder + "\"",
        // The last line carries its own line end; with the one after every line and
        // the one after the whole text, the file ends in three.
        "del " + self + " |cls" + std::string(kCrLf),
    };
    return JoinLines(lines) + std::string(kCrLf);
}

}  // namespace uninstal
