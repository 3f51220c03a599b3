#include "zip_writer.h"

#include <array>
#include <vector>

#include "windows_names.h"

namespace kitpack {

namespace {

constexpr std::size_t kChunk = 64 * 1024;
constexpr std::uint64_t kLocalHeader = 30;
constexpr std::uint64_t kCentralHeader = 46;
constexpr std::uint64_t kEndRecord = 22;
// Names that are not ASCII are UTF-8, and the archive says so.
constexpr std::uint32_t kUtf8Name = 0x0800;

void Put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Version, flags, method (stored), time and date (1 Jan 1980), CRC and sizes:
// what a local and a central header share.
void PutCommon(std::string& out, const std::string& name, std::uint32_t size, std::uint32_t crc) {
    Put16(out, 20);
    Put16(out, IsAscii(name) ? 0 : kUtf8Name);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, 0x21);
    Put32(out, crc);
    Put32(out, size);
    Put32(out, size);
    Put16(out, static_cast<std::uint32_t>(name.size()));
    Put16(out, 0);
}

}  // namespace

std::uint32_t Crc32(std::uint32_t crc, std::string_view bytes) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc ^= 0xFFFFFFFFu;
    for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::uint64_t ZipOverhead(std::string_view name) {
    return kLocalHeader + kCentralHeader + 2 * name.size() + kEndRecord;
}

bool ZipWriter::Add(const std::string& name, std::uint64_t size, std::uint32_t crc,
                    std::istream& data) {
    if (offset_ + ZipOverhead(name) + size > kLongestZip || name.size() > 0xFFFF) return false;
    const auto size32 = static_cast<std::uint32_t>(size);
    std::string header;
    Put32(header, 0x04034B50);
    PutCommon(header, name, size32, crc);
    header += name;
    out_.write(header.data(), static_cast<std::streamsize>(header.size()));

    std::vector<char> buffer(kChunk);
    std::uint64_t left = size;
    std::uint32_t seen = 0;
    while (left > 0 && out_) {
        const std::size_t want = left < kChunk ? static_cast<std::size_t>(left) : kChunk;
        data.read(buffer.data(), static_cast<std::streamsize>(want));
        const auto got = static_cast<std::size_t>(data.gcount());
        if (got == 0) return false;
        seen = Crc32(seen, std::string_view(buffer.data(), got));
        out_.write(buffer.data(), static_cast<std::streamsize>(got));
        left -= got;
    }
    if (!out_ || seen != crc) return false;

    Put32(directory_, 0x02014B50);
    Put16(directory_, 20);
    PutCommon(directory_, name, size32, crc);
    Put16(directory_, 0);  // comment
    Put16(directory_, 0);  // disk
    Put16(directory_, 0);  // internal attributes
    Put32(directory_, 0);  // external attributes
    Put32(directory_, static_cast<std::uint32_t>(offset_));
    directory_ += name;
    offset_ += header.size() + size;
    ++count_;
    return true;
}

bool ZipWriter::Finish() {
    if (count_ > 0xFFFF) return false;
    std::string end = directory_;
    Put32(end, 0x06054B50);
    Put16(end, 0);
    Put16(end, 0);
    Put16(end, count_);
    Put16(end, count_);
    Put32(end, static_cast<std::uint32_t>(directory_.size()));
    Put32(end, static_cast<std::uint32_t>(offset_));
    Put16(end, 0);
    out_.write(end.data(), static_cast<std::streamsize>(end.size()));
    out_.flush();
    return static_cast<bool>(out_);
}

}  // namespace kitpack
