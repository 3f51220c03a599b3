#pragma once
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

#include "zip_pieces.h"

// A zip archive written as a stream: each file deflated through zlib in pieces,
// whatever its size, or stored when deflate does not make it smaller. Zip64
// records appear only where a size, an offset or the count needs them.
namespace kitpack {

// A file of the archive as the packer knows it before it is written.
struct ZipEntry {
    std::string name;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
    std::uint32_t time = 0;  // MS-DOS date (high half) and time, local (see zip_time.h)
};

class ZipWriter {
  public:
    // `out` must be seekable: each local header is filled in after its data.
    explicit ZipWriter(std::ostream& out) : out_(out) {}

    // Adds `entry.size` bytes of `data` under `entry.name`. `data` must be seekable
    // too: a file that deflate does not shrink is read again and stored. False
    // when the data is shorter or its CRC differs, or the archive cannot be written.
    bool Add(const ZipEntry& entry, std::istream& data);

    // The central directory and its end records.
    bool Finish();

    // The archive's length once finished. A file stored over its longer deflated
    // form can leave bytes beyond it in the stream, which the owner cuts off.
    std::uint64_t Length() const { return length_; }

  private:
    bool Deflate(const ZipEntry& entry, std::istream& data, std::uint64_t& written);
    bool Store(const ZipEntry& entry, std::istream& data);

    std::ostream& out_;
    std::string directory_;
    std::uint64_t offset_ = 0;
    std::uint64_t count_ = 0;
    std::uint64_t length_ = 0;
};

}  // namespace kitpack
