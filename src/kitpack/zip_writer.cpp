#include "zip_writer.h"

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "common/scope_exit.h"
#include "windows_names.h"
#include "zip_format.h"

namespace kitpack {

using namespace zip;

namespace {

constexpr std::size_t kChunk = 64 * 1024;

// The local header; a file of 4 GB or more gives both sizes in a Zip64 field.
std::string LocalHeader(const ZipEntry& entry, std::uint32_t method, std::uint64_t compressed) {
    const bool wide = entry.size >= kMax32;
    std::string header;
    Put32(header, kLocalSignature);
    Put16(header, wide ? kZip64Version : kVersion);
    Put16(header, IsAscii(entry.name) ? 0 : kUtf8Name);
    Put16(header, method);
    Put32(header, entry.time);
    Put32(header, entry.crc);
    Put32(header, wide ? kMax32 : compressed);
    Put32(header, wide ? kMax32 : entry.size);
    Put16(header, entry.name.size());
    Put16(header, wide ? 20 : 0);
    header += entry.name;
    if (wide) {
        Put16(header, kZip64ExtraTag);
        Put16(header, 16);
        Put64(header, entry.size);
        Put64(header, compressed);
    }
    return header;
}

bool Write(std::ostream& out, const char* bytes, std::size_t size) {
    out.write(bytes, static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

}  // namespace

std::uint32_t Crc32(std::uint32_t crc, std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t piece = std::min<std::size_t>(bytes.size(), 1u << 30);
        crc = static_cast<std::uint32_t>(
            crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(piece)));
        bytes.remove_prefix(piece);
    }
    return crc;
}

// Deflates the file into the archive. False when it cannot be read or written,
// or when deflate stops being smaller than the file (`written` is then at least
// its size, and the caller stores it).
bool ZipWriter::Deflate(const ZipEntry& entry, std::istream& data, std::uint64_t& written) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8,
                     Z_DEFAULT_STRATEGY) != Z_OK) {
        return false;
    }
    ScopeExit end([&] { deflateEnd(&stream); });
    auto in = std::make_unique_for_overwrite<char[]>(kChunk);
    auto out = std::make_unique_for_overwrite<char[]>(kChunk);
    std::uint64_t left = entry.size;
    std::uint32_t crc = 0;
    written = 0;
    do {
        const std::size_t want = std::min<std::uint64_t>(left, kChunk);
        data.read(in.get(), static_cast<std::streamsize>(want));
        const auto got = static_cast<std::size_t>(data.gcount());
        if (got == 0 && want > 0) return false;
        crc = Crc32(crc, std::string_view(in.get(), got));
        left -= got;
        stream.next_in = reinterpret_cast<Bytef*>(in.get());
        stream.avail_in = static_cast<uInt>(got);
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out.get());
            stream.avail_out = static_cast<uInt>(kChunk);
            if (deflate(&stream, flush) == Z_STREAM_ERROR) return false;
            const std::size_t made = kChunk - stream.avail_out;
            if (!Write(out_, out.get(), made)) return false;
            written += made;
        } while (stream.avail_out == 0);
        // Already no smaller: the rest cannot make it so.
        if (written >= entry.size) return false;
    } while (left > 0);
    return crc == entry.crc;
}

bool ZipWriter::Store(const ZipEntry& entry, std::istream& data) {
    auto buffer = std::make_unique_for_overwrite<char[]>(kChunk);
    std::uint64_t left = entry.size;
    std::uint32_t crc = 0;
    while (left > 0) {
        const std::size_t want = std::min<std::uint64_t>(left, kChunk);
        data.read(buffer.get(), static_cast<std::streamsize>(want));
        const auto got = static_cast<std::size_t>(data.gcount());
        if (got == 0) return false;
        crc = Crc32(crc, std::string_view(buffer.get(), got));
        if (!Write(out_, buffer.get(), got)) return false;
        left -= got;
    }
    return crc == entry.crc;
}

bool ZipWriter::Add(const ZipEntry& entry, std::istream& data) {
    if (entry.name.size() > kMax16) return false;
    const std::istream::pos_type start = data.tellg();
    if (start == std::istream::pos_type(-1)) return false;
    const std::uint64_t offset = offset_;
    out_.seekp(static_cast<std::streamoff>(offset));
    std::string header = LocalHeader(entry, kDeflated, 0);
    if (!Write(out_, header.data(), header.size())) return false;

    std::uint32_t method = kDeflated;
    std::uint64_t compressed = 0;
    if (!Deflate(entry, data, compressed)) {
        if (!out_ || compressed < entry.size) return false;
        method = kStored;
        compressed = entry.size;
        out_.seekp(static_cast<std::streamoff>(offset + header.size()));
        data.clear();
        data.seekg(start);
        if (!Store(entry, data)) return false;
    }
    out_.seekp(static_cast<std::streamoff>(offset));
    header = LocalHeader(entry, method, compressed);
    if (!Write(out_, header.data(), header.size())) return false;
    offset_ = offset + header.size() + compressed;
    out_.seekp(static_cast<std::streamoff>(offset_));

    // The central entry: a Zip64 field holds, in this order, whichever of the
    // size, the compressed size and the offset does not fit in 32 bits.
    std::string wide;
    if (entry.size >= kMax32) Put64(wide, entry.size);
    if (compressed >= kMax32) Put64(wide, compressed);
    if (offset >= kMax32) Put64(wide, offset);
    const std::uint32_t version = wide.empty() ? kVersion : kZip64Version;
    Put32(directory_, kCentralSignature);
    Put16(directory_, version);  // made by
    Put16(directory_, version);  // needed
    Put16(directory_, IsAscii(entry.name) ? 0 : kUtf8Name);
    Put16(directory_, method);
    Put32(directory_, entry.time);
    Put32(directory_, entry.crc);
    Put32(directory_, std::min(compressed, kMax32));
    Put32(directory_, std::min(entry.size, kMax32));
    Put16(directory_, entry.name.size());
    Put16(directory_, wide.empty() ? 0 : wide.size() + 4);
    Put16(directory_, 0);  // comment
    Put16(directory_, 0);  // disk
    Put16(directory_, 0);  // internal attributes
    Put32(directory_, 0);  // external attributes
    Put32(directory_, std::min(offset, kMax32));
    directory_ += entry.name;
    if (!wide.empty()) {
        Put16(directory_, kZip64ExtraTag);
        Put16(directory_, wide.size());
        directory_ += wide;
    }
    ++count_;
    return true;
}

bool ZipWriter::Finish() {
    const std::uint64_t size = directory_.size();
    std::string end;
    if (count_ >= kMax16 || size >= kMax32 || offset_ >= kMax32) {
        Put32(end, kZip64EndSignature);
        Put64(end, kZip64EndRecord - 12);
        Put16(end, kZip64Version);
        Put16(end, kZip64Version);
        Put32(end, 0);
        Put32(end, 0);
        Put64(end, count_);
        Put64(end, count_);
        Put64(end, size);
        Put64(end, offset_);
        Put32(end, kZip64LocatorSignature);
        Put32(end, 0);
        Put64(end, offset_ + size);
        Put32(end, 1);
    }
    Put32(end, kEndSignature);
    Put16(end, 0);
    Put16(end, 0);
    Put16(end, std::min(count_, kMax16));
    Put16(end, std::min(count_, kMax16));
    Put32(end, std::min(size, kMax32));
    Put32(end, std::min(offset_, kMax32));
    Put16(end, 0);
    out_.seekp(static_cast<std::streamoff>(offset_));
    if (!Write(out_, directory_.data(), size) || !Write(out_, end.data(), end.size())) return false;
    out_.flush();
    length_ = offset_ + size + end.size();
    return static_cast<bool>(out_);
}

}  // namespace kitpack
