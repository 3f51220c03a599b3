#pragma once
#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string_view>

// A file's bytes read in pieces, whatever its size, with their CRC-32 taken on
// the way: the one loop behind copying a file into the kit, deflating it into
// the zip and storing it there.
namespace kitpack {

// CRC-32 as zip uses it, over bytes that come in pieces: start from 0.
std::uint32_t Crc32(std::uint32_t crc, std::string_view bytes);

class Pieces {
  public:
    static constexpr std::size_t kSize = 64 * 1024;

    // `size` bytes of `in` from where it stands; without a size, all the rest.
    explicit Pieces(std::istream& in, std::optional<std::uint64_t> size = std::nullopt);

    // The next piece, valid until the next call; empty once the bytes are all
    // read, or when `in` fails.
    std::string_view Next();

    std::uint64_t Read() const { return read_; }
    std::uint32_t Crc() const { return crc_; }
    // Of the size given, what is still to come.
    std::uint64_t Left() const { return size_ ? *size_ - read_ : 0; }
    // Every byte read: the size given, or the rest of `in` up to its end.
    bool Whole() const;

  private:
    std::istream& in_;
    std::optional<std::uint64_t> size_;
    std::unique_ptr<char[]> buffer_;
    std::uint64_t read_ = 0;
    std::uint32_t crc_ = 0;
};

}  // namespace kitpack
