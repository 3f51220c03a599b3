#include "eraseme_batch.h"

#include <vector>

#include "common/text_file.h"

namespace uninstal {

std::string EraseMeBatch(std::string_view programFolder, std::string_view tempFolder) {
    std::vector<std::string> lines =
        HoldAndDeleteLines(std::string(programFolder) + "\\Uninstal.exe");
    lines.push_back("cd c:\\");
    lines.push_back("rd  " + BatchQuoted(programFolder));
    // The last line carries its own line end; with the one after every line and the
    // one after the whole text, the file ends in three.
    lines.push_back(DeleteSelfLine(tempFolder) + std::string(kCrLf));
    return JoinLines(lines) + std::string(kCrLf);
}

}  // namespace uninstal
