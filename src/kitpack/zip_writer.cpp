#include "zip_writer.h"

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "common/scope_exit.h"
#include "windows_names.h"
#include "zip_format.h"
#include "zip_pieces.h"

namespace kitpack {

using namespace zip;

namespace {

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
    Put16(header, wide ? kExtraHeader + kZip64Sizes : 0);
    header += entry.name;
    if (wide) {
        Put16(header, kZip64ExtraTag);
        Put16(header, kZip64Sizes);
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
    Pieces pieces(data, entry.size);
    auto out = std::make_unique_for_overwrite<char[]>(Pieces::kSize);
    written = 0;
    do {
        const std::string_view piece = pieces.Next();
        if (piece.empty() && pieces.Left() > 0) return false;
        // zlib only reads its input.
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
        stream.avail_in = static_cast<uInt>(piece.size());
        const int flush = pieces.Left() == 0 ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out.get());
            stream.avail_out = static_cast<uInt>(Pieces::kSize);
            if (deflate(&stream, flush) == Z_STREAM_ERROR) return false;
            const std::size_t made = Pieces::kSize - stream.avail_out;
            if (!Write(out_, out.get(), made)) return false;
            written += made;
        } while (stream.avail_out == 0);
        // Already no smaller: the rest cannot make it so.
        if (written >= entry.size) return false;
    } while (pieces.Left() > 0);
    return pieces.Crc() == entry.crc;
}

bool ZipWriter::Store(const ZipEntry& entry, std::istream& data) {
    Pieces pieces(data, entry.size);
    for (std::string_view piece = pieces.Next(); !piece.empty(); piece = pieces.Next()) {
        if (!Write(out_, piece.data(), piece.size())) return false;
    }
    return pieces.Whole() && pieces.Crc() == entry.crc;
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
    Put16(directory_, wide.empty() ? 0 : kExtraHeader + wide.size());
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
        // The size of the rest of the record, from the field after this one.
        Put64(end, kZip64EndRecord - Zip64EndAt::kMadeBy);
        Put16(end, kZip64Version);  // made by
        Put16(end, kZip64Version);  // needed
        Put32(end, 0);              // disk
        Put32(end, 0);              // the directory's disk
        Put64(end, count_);         // entries on this disk
        Put64(end, count_);         // entries in all
        Put64(end, size);
        Put64(end, offset_);
        Put32(end, kZip64LocatorSignature);
        Put32(end, 0);  // the Zip64 end record's disk
        Put64(end, offset_ + size);
        Put32(end, 1);  // disks in all
    }
    Put32(end, kEndSignature);
    Put16(end, 0);  // disk
    Put16(end, 0);  // the directory's disk
    Put16(end, std::min(count_, kMax16));
    Put16(end, std::min(count_, kMax16));
    Put32(end, std::min(size, kMax32));
    Put32(end, std::min(offset_, kMax32));
    Put16(end, 0);  // comment
    out_.seekp(static_cast<std::streamoff>(offset_));
    if (!Write(out_, directory_.data(), size) || !Write(out_, end.data(), end.size())) return false;
    out_.flush();
    length_ = offset_ + size + end.size();
    return static_cast<bool>(out_);
}

}  // namespace kitpack
