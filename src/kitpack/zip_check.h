#pragma once
#include <istream>
#include <string>
#include <vector>

#include "zip_writer.h"

namespace kitpack {

// Reads a zip back as an unzipper would: its end records, its directory and
// every file inflated against its CRC-32 and size. Empty when it holds exactly
// `expected`, in order, with their times; otherwise what is wrong.
std::string ZipCheck(std::istream& zip, const std::vector<ZipEntry>& expected);

}  // namespace kitpack
