#pragma once
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

// A zip archive of stored (uncompressed) files, written as a stream: each file's
// bytes pass through a small buffer, whatever its size.
namespace kitpack {

// CRC-32 as zip uses it, over bytes that come in pieces: start from 0.
std::uint32_t Crc32(std::uint32_t crc, std::string_view bytes);

// A stored zip holds at most this much: its sizes and offsets are 32 bits.
inline constexpr std::uint64_t kLongestZip = 0xFFFFFFFFu;

// What the archive adds around a file of this name, headers and directory.
std::uint64_t ZipOverhead(std::string_view name);

class ZipWriter {
  public:
    explicit ZipWriter(std::ostream& out) : out_(out) {}

    // Copies `size` bytes of `data` into the archive under `name`, whose CRC-32 the
    // caller knows. False when the data is shorter or its CRC differs, or the
    // archive cannot be written.
    bool Add(const std::string& name, std::uint64_t size, std::uint32_t crc, std::istream& data);

    // The central directory and its end record.
    bool Finish();

  private:
    std::ostream& out_;
    std::string directory_;
    std::uint64_t offset_ = 0;
    std::uint32_t count_ = 0;
};

}  // namespace kitpack
