/*
 * Computes CRC-32 with zlib and reads a stream in fixed pieces, adding each piece to the CRC and
 * the byte count.
 */
#include "zip_pieces.h"

#include <zlib.h>

#include <algorithm>

namespace kitpack {

std::uint32_t Crc32(std::uint32_t crc, std::string_view bytes) {
    while (!bytes.empty()) {
        // zlib's length is a uInt, so long views go in 1 GiB steps: a 3 GiB view takes three
        // calls.
        const std::size_t piece = std::min<std::size_t>(bytes.size(), 1u << 30);
        crc = static_cast<std::uint32_t>(
            crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(piece)));
        bytes.remove_prefix(piece);
    }
    return crc;
}

Pieces::Pieces(std::istream& in, std::optional<std::uint64_t> size)
    : in_(in), size_(size), buffer_(std::make_unique_for_overwrite<char[]>(kSize)) {}

std::string_view Pieces::Next() {
    // With a size of 100000 the pieces are 65536 and 34464, and then want is 0; without a size, a
    // short read at the end sets failbit and the next call returns empty.
    const std::size_t want = size_ ? std::min<std::uint64_t>(Left(), kSize) : kSize;
    if (want == 0 || !in_) return {};
    in_.read(buffer_.get(), static_cast<std::streamsize>(want));
    const std::string_view piece(buffer_.get(), static_cast<std::size_t>(in_.gcount()));
    crc_ = Crc32(crc_, piece);
    read_ += piece.size();
    return piece;
}

bool Pieces::Whole() const {
    return size_ ? read_ == *size_ : in_.eof() && !in_.bad();
}

}  // namespace kitpack
