#pragma once
#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "zip_writer.h"

// Reads a zip as an unzipper does: the end records (Zip64 ones too), the central
// directory, and each entry through its local header, inflated through zlib.
namespace kitpack {

// An entry of the central directory: the file as the writer knew it, and where
// and how the archive holds it.
struct ZipRecord : ZipEntry {
    std::uint32_t method = 0;
    std::uint32_t flags = 0;
    std::uint64_t compressed = 0;
    std::uint64_t offset = 0;  // of the local header
};

// The central directory's entries, in order; empty when it reads whole,
// otherwise what is wrong.
std::string ReadZipDirectory(std::istream& zip, std::vector<ZipRecord>& records);

// Passes the entry's bytes to `take` in pieces, stored or inflated, checked
// against its local header, its CRC-32 and its size. Empty when whole, otherwise
// what is wrong.
std::string ReadZipEntry(std::istream& zip, const ZipRecord& record,
                         const std::function<void(std::string_view)>& take);

}  // namespace kitpack
