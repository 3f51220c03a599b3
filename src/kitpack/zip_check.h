#pragma once
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace kitpack {

struct ZipEntry {
    std::string name;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
};

// Reads a stored zip back as an unzipper would: its end record, its directory and
// every file's bytes against its CRC-32. Empty when it holds exactly `expected`,
// in order; otherwise what is wrong.
std::string ZipCheck(std::istream& zip, const std::vector<ZipEntry>& expected);

}  // namespace kitpack
