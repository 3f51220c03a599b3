#pragma once
#include <string>
#include <utility>
#include <vector>

namespace kitpack {

// A zip archive of stored (uncompressed) files: name and bytes, in order. Names
// are kept as they are, in the ANSI code page the kit uses.
std::string ZipArchive(const std::vector<std::pair<std::string, std::string>>& files);

}  // namespace kitpack
