/*
 * Builds the text of the installer's self-removal batch: lines that wait for Pondrel.exe and
 * delete it, then a line that deletes the library, then one that deletes the batch itself.
 */
#include "installer_batch.h"

#include "common/eraseme_batch.h"
#include "common/text_file.h"

namespace pondrel {

std::string InstallerBatch(std::string_view programFolder, std::string_view tempFolder,
                           bool libraryWithoutExtension) {
    const std::string folder(programFolder);
    auto lines = HoldAndDeleteLines(folder + "\\Pondrel.exe");
    // The library's name depends on the flag: "Stkit432" without an extension, otherwise
    // "Stkit432.dll". It is quoted for cmd either way.
    lines.push_back(
        "del " + BatchQuoted(folder + (libraryWithoutExtension ? "\\Stkit432" : "\\Stkit432.dll")));
    lines.push_back(DeleteSelfLine(tempFolder));
    return JoinLines(lines) + std::string(kCrLf);
}

}  // namespace pondrel
