/*
 * Reads a zip from a seekable stream. ReadZipDirectory finds the end record, and the Zip64 end
 * record when a field holds its mark, and parses each central entry into a ZipRecord. ReadZipEntry
 * takes such a record, checks the local header against it, and passes the data, inflated or stored
 * as it is, to a callback while counting size and CRC-32. Both return an empty string when all is
 * well, or the first thing wrong. Every read seeks to an absolute offset, so no call relies on
 * where an earlier one left the stream.
 */
#include "zip_reader.h"

#include <zlib.h>

#include <algorithm>
#include <memory>

#include "common/scope_exit.h"
#include "zip_format.h"
#include "zip_pieces.h"

namespace kitpack {

using namespace zip;

namespace {

bool ReadAt(std::istream& in, std::uint64_t at, std::size_t size, std::string& bytes) {
    // Clearing first lets a stream left at eof or failed by an earlier read seek again; the result
    // is true only when all size bytes came.
    in.clear();
    in.seekg(static_cast<std::streamoff>(at));
    bytes.assign(size, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    return in && static_cast<std::size_t>(in.gcount()) == size;
}

// The Zip64 field among `extra`, or an empty view.
std::string Zip64Field(const std::string& extra) {
    // Each extra field is a 2-byte tag and a 2-byte size, then its data; a field whose size runs
    // past the end stops the walk, and the empty result then stands for no Zip64 field.
    for (std::size_t at = 0; at + kExtraHeader <= extra.size();) {
        const std::size_t size = Get16(extra, at + 2);  // after the tag
        if (at + kExtraHeader + size > extra.size()) break;
        if (Get16(extra, at) == kZip64ExtraTag) return extra.substr(at + kExtraHeader, size);
        at += kExtraHeader + size;
    }
    return {};
}

// Takes the next 64-bit value of a Zip64 field for a field that holds its mark.
bool Widen(std::uint64_t& value, std::uint64_t mark, const std::string& field, std::size_t& at) {
    // Only a value at its mark is widened, and at moves past each one taken, so the field holds 8
    // bytes for each marked value, in the order the callers widen them. With only the offset
    // marked, the field's first 8 bytes are the offset.
    if (value != mark) return true;
    if (at + 8 > field.size()) return false;
    value = Get64(field, at);
    at += 8;
    return true;
}

}  // namespace

std::string ReadZipDirectory(std::istream& zip, std::vector<ZipRecord>& records) {
    records.clear();
    zip.clear();
    // Only the last 22 bytes are taken as the end record, so a zip that ends in a comment reports
    // no end record.
    zip.seekg(0, std::ios::end);
    const std::streamoff length = zip.tellg();
    std::string end;
    if (length < static_cast<std::streamoff>(kEndRecord) ||
        !ReadAt(zip, static_cast<std::uint64_t>(length) - kEndRecord, kEndRecord, end) ||
        Get32(end, 0) != kEndSignature) {
        return "no end record";
    }
    std::uint64_t count = Get16(end, EndAt::kCount);
    std::uint64_t size = Get32(end, EndAt::kSize);
    std::uint64_t offset = Get32(end, EndAt::kOffset);
    std::uint64_t directoryEnd = static_cast<std::uint64_t>(length) - kEndRecord;
    // Any one field at its mark means all three values are taken from the Zip64 end record.
    if (count == kMax16 || size == kMax32 || offset == kMax32) {
        std::string locator;
        std::string wide;
        // The locator must lie just before the end record and name a Zip64 end record just before
        // itself; otherwise the Zip64 end record counts as missing.
        if (directoryEnd < kZip64Locator + kZip64EndRecord ||
            !ReadAt(zip, directoryEnd - kZip64Locator, kZip64Locator, locator) ||
            Get32(locator, 0) != kZip64LocatorSignature ||
            Get64(locator, Zip64LocatorAt::kEndOffset) !=
                directoryEnd - kZip64Locator - kZip64EndRecord ||
            !ReadAt(zip, Get64(locator, Zip64LocatorAt::kEndOffset), kZip64EndRecord, wide) ||
            Get32(wide, 0) != kZip64EndSignature) {
            return "no Zip64 end record where the end record says";
        }
        count = Get64(wide, Zip64EndAt::kCount);
        size = Get64(wide, Zip64EndAt::kSize);
        offset = Get64(wide, Zip64EndAt::kOffset);
        // The directory now ends where the Zip64 end record starts.
        directoryEnd = Get64(locator, Zip64LocatorAt::kEndOffset);
    }
    std::string directory;
    // The directory must fill the space up to the end records exactly: an offset of 1000 and a
    // size of 51 need directoryEnd 1051.
    if (offset + size != directoryEnd || !ReadAt(zip, offset, size, directory))
        return "the directory is not where the end record says";
    std::size_t at = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        if (at + kCentralHeader > directory.size() || Get32(directory, at) != kCentralSignature)
            return "the directory ends early";
        const std::size_t nameSize = Get16(directory, at + CentralAt::kNameSize);
        const std::size_t extraSize = Get16(directory, at + CentralAt::kExtraSize);
        // An entry named a.txt with no extra field or comment gives next = at + 46 + 5 = at + 51.
        const std::size_t next = at + kCentralHeader + nameSize + extraSize +
                                 Get16(directory, at + CentralAt::kCommentSize);
        if (next > directory.size()) return "the directory ends early";
        ZipRecord record;
        record.flags = Get16(directory, at + CentralAt::kFlags);
        record.method = Get16(directory, at + CentralAt::kMethod);
        record.time = Get32(directory, at + CentralAt::kTime);
        record.crc = Get32(directory, at + CentralAt::kCrc);
        record.compressed = Get32(directory, at + CentralAt::kCompressed);
        record.size = Get32(directory, at + CentralAt::kSize);
        record.offset = Get32(directory, at + CentralAt::kOffset);
        record.name = directory.substr(at + kCentralHeader, nameSize);
        const std::string field =
            Zip64Field(directory.substr(at + kCentralHeader + nameSize, extraSize));
        std::size_t used = 0;
        // Called in this order, so the Zip64 field's values are taken as the size, then the
        // compressed size, then the offset.
        if (!Widen(record.size, kMax32, field, used) ||
            !Widen(record.compressed, kMax32, field, used) ||
            !Widen(record.offset, kMax32, field, used)) {
            return "the Zip64 field of " + record.name + " is short";
        }
        if (record.offset + record.compressed > offset)
            return "the data of " + record.name + " runs into the directory";
        records.push_back(std::move(record));
        at = next;
    }
    // Bytes after the last counted entry are refused, so the count and the directory's size must
    // agree.
    if (at != directory.size()) return "the directory holds more than its count";
    return {};
}

std::string ReadZipEntry(std::istream& zip, const ZipRecord& record,
                         const std::function<void(std::string_view)>& take) {
    const std::string& name = record.name;
    std::string local;
    std::string extra;
    // The local header must repeat the directory's signature, method, CRC-32 and name length
    // before its extra field is read from just past the name.
    if (!ReadAt(zip, record.offset, kLocalHeader, local) || Get32(local, 0) != kLocalSignature ||
        Get16(local, LocalAt::kMethod) != record.method ||
        Get32(local, LocalAt::kCrc) != record.crc ||
        Get16(local, LocalAt::kNameSize) != name.size() ||
        !ReadAt(zip, record.offset + kLocalHeader + name.size(), Get16(local, LocalAt::kExtraSize),
                extra)) {
        return "the local header of " + name + " does not match the file";
    }
    std::string localName;
    std::uint64_t compressed = Get32(local, LocalAt::kCompressed);
    std::uint64_t size = Get32(local, LocalAt::kSize);
    const std::string field = Zip64Field(extra);
    std::size_t used = 0;
    // The local sizes may be at their mark too; they are widened from the local header's own Zip64
    // field, the size first, then the compressed size.
    if (!ReadAt(zip, record.offset + kLocalHeader, name.size(), localName) || localName != name ||
        !Widen(size, kMax32, field, used) || !Widen(compressed, kMax32, field, used) ||
        size != record.size || compressed != record.compressed) {
        return "the local header of " + name + " does not match the file";
    }
    if (record.method != kStored && record.method != kDeflated)
        return name + " is packed by a method other than deflate";
    // A stored entry's bytes are its data, so its two sizes must be equal.
    if (record.method == kStored && compressed != size)
        return "the local header of " + name + " does not match the file";

    zip.clear();
    // The data starts after the local header, its name and its own extra field, whose length may
    // differ from the directory's.
    zip.seekg(
        static_cast<std::streamoff>(record.offset + kLocalHeader + name.size() + extra.size()));
    z_stream stream{};
    // A negative window size asks zlib for raw deflate with no header or trailer, which is how zip
    // holds it.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return "zlib cannot start";
    ScopeExit end([&] { inflateEnd(&stream); });
    auto in = std::make_unique_for_overwrite<char[]>(Pieces::kSize);
    auto out = std::make_unique_for_overwrite<char[]>(Pieces::kSize);
    std::uint64_t left = compressed;
    std::uint64_t made = 0;
    std::uint32_t crc = 0;
    // A stored entry has no stream to end, so it starts as ended.
    bool ended = record.method == kStored;
    // All output, stored or inflated, goes through give, so crc and made cover exactly what take
    // received.
    auto give = [&](const char* bytes, std::size_t count) {
        crc = Crc32(crc, std::string_view(bytes, count));
        made += count;
        take(std::string_view(bytes, count));
    };
    while (left > 0) {
        const std::size_t want = std::min<std::uint64_t>(left, Pieces::kSize);
        zip.read(in.get(), static_cast<std::streamsize>(want));
        if (static_cast<std::size_t>(zip.gcount()) != want) return name + " is cut short";
        left -= want;
        if (record.method == kStored) {
            give(in.get(), want);
            continue;
        }
        // Input left after the stream ended is a trailing byte within the compressed size.
        if (ended) return name + " holds more than its deflated stream";
        stream.next_in = reinterpret_cast<Bytef*>(in.get());
        stream.avail_in = static_cast<uInt>(want);
        // Inflating repeats while the output buffer comes back full, since zlib may hold more
        // output for the same input; Z_BUF_ERROR only means no progress was possible and is not
        // treated as a failure.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out.get());
            stream.avail_out = static_cast<uInt>(Pieces::kSize);
            const int result = inflate(&stream, Z_NO_FLUSH);
            if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
                return "the bytes of " + name + " do not inflate";
            give(out.get(), Pieces::kSize - stream.avail_out);
            if (result == Z_STREAM_END) {
                ended = true;
                if (stream.avail_in != 0) return name + " holds more than its deflated stream";
                break;
            }
            // Output past the stated size stops both loops, so a stream that inflates far beyond
            // it is not read to its end; a check below then fails.
            if (made > size) break;
        } while (stream.avail_out == 0);
        if (made > size) break;
    }
    // A stored 10-byte entry reads its 10 bytes once, passes them on, and passes these checks when
    // made is 10 and the CRC-32 matches.
    if (!ended) return "the deflated stream of " + name + " is cut short";
    if (made != size) return name + " does not come to its size";
    if (crc != record.crc) return "the bytes of " + name + " fail their CRC-32";
    return {};
}

}  // namespace kitpack
