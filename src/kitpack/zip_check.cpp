#include "zip_check.h"

#include <vector>

#include "zip_writer.h"

namespace kitpack {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

std::uint32_t Get16(const std::string& bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

std::uint32_t Get32(const std::string& bytes, std::size_t at) {
    return Get16(bytes, at) | Get16(bytes, at + 2) << 16;
}

bool ReadAt(std::istream& in, std::uint64_t at, std::size_t size, std::string& bytes) {
    in.clear();
    in.seekg(static_cast<std::streamoff>(at));
    bytes.assign(size, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    return in && static_cast<std::size_t>(in.gcount()) == size;
}

}  // namespace

std::string ZipCheck(std::istream& zip, const std::vector<ZipEntry>& expected) {
    zip.clear();
    zip.seekg(0, std::ios::end);
    const std::streamoff length = zip.tellg();
    std::string end;
    if (length < 22 || !ReadAt(zip, static_cast<std::uint64_t>(length) - 22, 22, end) ||
        Get32(end, 0) != 0x06054B50) {
        return "no end record";
    }
    const std::uint32_t count = Get16(end, 10);
    const std::uint32_t directorySize = Get32(end, 12);
    const std::uint32_t directoryOffset = Get32(end, 16);
    if (count != expected.size()) {
        return std::to_string(count) + " entries instead of " + std::to_string(expected.size());
    }
    std::string directory;
    if (std::uint64_t{directoryOffset} + directorySize + 22 != static_cast<std::uint64_t>(length) ||
        !ReadAt(zip, directoryOffset, directorySize, directory)) {
        return "the directory is not where the end record says";
    }
    std::size_t at = 0;
    std::vector<char> buffer(kChunk);
    for (const auto& entry : expected) {
        if (at + 46 > directory.size() || Get32(directory, at) != 0x02014B50)
            return "the directory ends early";
        const std::size_t nameSize = Get16(directory, at + 28);
        const std::size_t extra = Get16(directory, at + 30) + Get16(directory, at + 32);
        if (at + 46 + nameSize > directory.size() ||
            directory.compare(at + 46, nameSize, entry.name) != 0) {
            return "the entry for " + entry.name + " is missing or misnamed";
        }
        if (Get16(directory, at + 10) != 0 || Get32(directory, at + 16) != entry.crc ||
            Get32(directory, at + 20) != entry.size || Get32(directory, at + 24) != entry.size) {
            return "the directory's entry for " + entry.name + " does not match the file";
        }
        const std::uint32_t offset = Get32(directory, at + 42);
        at += 46 + nameSize + extra;

        std::string local;
        if (!ReadAt(zip, offset, 30, local) || Get32(local, 0) != 0x04034B50 ||
            Get32(local, 14) != entry.crc || Get32(local, 18) != entry.size ||
            Get16(local, 26) != entry.name.size()) {
            return "the local header of " + entry.name + " does not match the file";
        }
        std::string name;
        const std::uint64_t data =
            std::uint64_t{offset} + 30 + entry.name.size() + Get16(local, 28);
        if (!ReadAt(zip, offset + 30, entry.name.size(), name) || name != entry.name ||
            data + entry.size > directoryOffset) {
            return "the local header of " + entry.name + " does not match the file";
        }
        zip.seekg(static_cast<std::streamoff>(data));
        std::uint32_t crc = 0;
        std::uint64_t left = entry.size;
        while (left > 0) {
            const std::size_t want = left < kChunk ? static_cast<std::size_t>(left) : kChunk;
            zip.read(buffer.data(), static_cast<std::streamsize>(want));
            if (static_cast<std::size_t>(zip.gcount()) != want) return entry.name + " is cut short";
            crc = Crc32(crc, std::string_view(buffer.data(), want));
            left -= want;
        }
        if (crc != entry.crc) return "the bytes of " + entry.name + " fail their CRC-32";
    }
    if (at != directory.size()) return "the directory holds more than the kit";
    return {};
}

}  // namespace kitpack
