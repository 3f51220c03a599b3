#pragma once
#include <cstdint>
#include <string>

// The zip format's records and little-endian fields, shared by the writer and
// the reader.
namespace kitpack::zip {

inline constexpr std::uint32_t kLocalSignature = 0x04034B50;
inline constexpr std::uint32_t kCentralSignature = 0x02014B50;
inline constexpr std::uint32_t kEndSignature = 0x06054B50;
inline constexpr std::uint32_t kZip64EndSignature = 0x06064B50;
inline constexpr std::uint32_t kZip64LocatorSignature = 0x07064B50;
inline constexpr std::uint32_t kZip64ExtraTag = 0x0001;

// The records' fixed parts, in bytes.
inline constexpr std::size_t kLocalHeader = 30;
inline constexpr std::size_t kCentralHeader = 46;
inline constexpr std::size_t kEndRecord = 22;
inline constexpr std::size_t kZip64EndRecord = 56;
inline constexpr std::size_t kZip64Locator = 20;

// Where the fields that are read back lie, from the start of their record. The
// writer puts every field in this order. A central entry repeats its local
// header's fields after one field more in front: the version that made it.
template <std::size_t kMore>
struct HeaderAt {
    enum : std::size_t {
        kFlags = 6 + kMore,
        kMethod = 8 + kMore,
        kTime = 10 + kMore,
        kCrc = 14 + kMore,
        kCompressed = 18 + kMore,
        kSize = 22 + kMore,
        kNameSize = 26 + kMore,
        kExtraSize = 28 + kMore
    };
};
using LocalAt = HeaderAt<0>;
struct CentralAt : HeaderAt<2> {
    enum : std::size_t { kCommentSize = 32, kOffset = 42 };
};
struct EndAt {
    enum : std::size_t { kCount = 10, kSize = 12, kOffset = 16 };
};
struct Zip64EndAt {
    enum : std::size_t { kMadeBy = 12, kCount = 32, kSize = 40, kOffset = 48 };
};
struct Zip64LocatorAt {
    enum : std::size_t { kEndOffset = 8 };
};

// An extra field is its tag and its size, then its data. The local header's
// Zip64 field holds both sizes.
inline constexpr std::size_t kExtraHeader = 4;
inline constexpr std::size_t kZip64Sizes = 16;

inline constexpr std::uint32_t kStored = 0;
inline constexpr std::uint32_t kDeflated = 8;
// Names that are not ASCII are UTF-8, and the archive says so.
inline constexpr std::uint32_t kUtf8Name = 0x0800;
// Version 2.0 reads stored and deflated files; 4.5 adds Zip64.
inline constexpr std::uint32_t kVersion = 20;
inline constexpr std::uint32_t kZip64Version = 45;

// A 32-bit field at this value (16-bit for counts) says: see the Zip64 record.
inline constexpr std::uint64_t kMax32 = 0xFFFFFFFFu;
inline constexpr std::uint64_t kMax16 = 0xFFFFu;

inline void Put16(std::string& out, std::uint64_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

inline void Put32(std::string& out, std::uint64_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, (value >> 16) & 0xFFFF);
}

inline void Put64(std::string& out, std::uint64_t value) {
    Put32(out, value & 0xFFFFFFFFu);
    Put32(out, value >> 32);
}

inline std::uint32_t Get16(const std::string& bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

inline std::uint32_t Get32(const std::string& bytes, std::size_t at) {
    return Get16(bytes, at) | Get16(bytes, at + 2) << 16;
}

inline std::uint64_t Get64(const std::string& bytes, std::size_t at) {
    return Get32(bytes, at) | std::uint64_t{Get32(bytes, at + 4)} << 32;
}

}  // namespace kitpack::zip
