#pragma once
#include <string>
#include <string_view>

namespace pondrel {

// The installer's self-removal batch: waits until Pondrel.exe can be deleted,
// deletes it and the shell-link library, then itself. The paths come as cmd
// reads them (OEM code page). The library is named without its extension when a
// file of that bare name lies in the program folder.
std::string InstallerBatch(std::string_view programFolder, std::string_view tempFolder,
                           bool libraryWithoutExtension);

}  // namespace pondrel
