// The zip as kitpack writes it: deflated where that makes a file smaller, in
// the old format where the old limits hold, with Zip64 records where they do
// not; and the read-back that catches a zip that does not hold the kit.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <streambuf>

#include "kitpack_other_readers.h"
#include "zip_check.h"
#include "zip_reader.h"
#include "zip_time.h"
#include "zip_writer.h"

namespace fs = std::filesystem;
using namespace kitpack;
using namespace kitpack_test;

namespace {

struct File {
    ZipEntry entry;
    std::string bytes;
};

File Make(const std::string& name, const std::string& bytes, std::uint32_t time) {
    // The entry is built from the same bytes it is stored with, as name, size, CRC-32 and time, so
    // a File always matches its data unless a test changes one side afterwards.
    return {{name, bytes.size(), Crc32(0, bytes), time}, bytes};
}

std::string Noise(std::size_t size) {
    // A fixed seed gives the same bytes on every run; random bytes do not deflate smaller, so the
    // writer is expected to store them.
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    // Each 32-bit draw is cut to its low byte.
    for (auto& b : bytes) b = static_cast<char>(random());
    return bytes;
}

// The archive's bytes, cut where the writer says it ends.
std::string Zip(const std::vector<File>& files) {
    std::stringstream out;
    ZipWriter writer(out);
    for (const auto& file : files) {
        std::istringstream data(file.bytes);
        // EXPECT rather than ASSERT, so every file is still tried after one fails and the failure
        // names it.
        EXPECT_TRUE(writer.Add(file.entry, data)) << file.entry.name;
    }
    EXPECT_TRUE(writer.Finish());
    // The stream can hold bytes past the archive's end when a stored form ends short of a deflated
    // one written before it; without the cut, the end record would not be the last 22 bytes.
    return out.str().substr(0, writer.Length());
}

std::vector<ZipEntry> Entries(const std::vector<File>& files) {
    std::vector<ZipEntry> entries;
    for (const auto& file : files) entries.push_back(file.entry);
    return entries;
}

std::uint32_t Field16(const std::string& bytes, std::size_t at) {
    // Little-endian, as zip fields are: the bytes 0x14 0x00 read as 20.
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

TEST(KitpackZipTest, DeflatesWhatShrinksStoresTheRestAndKeepsTheOldFormat) {
    std::string text;
    // The lines repeat almost word for word, so deflate shrinks them well under a third.
    for (int i = 0; i < 5000; ++i) text += "line " + std::to_string(i) + " of the notes\r\n";
    const std::uint32_t time = DosTime(2003, 7, 15, 10, 21, 36);
    const std::vector<File> files = {Make("notes.txt", text, time),
                                     Make("noise.bin", Noise(200000), time + 1),
                                     Make("Café.txt", "", time + 2), Make("a.txt", "hello", time),
                                     // Last, so that its stored form ends short of the deflated.
                                     Make("tail.bin", Noise(70000), time)};
    const std::string bytes = Zip(files);
    std::istringstream in(bytes);
    EXPECT_EQ(ZipCheck(in, Entries(files)), "");

    std::vector<ZipRecord> records;
    ASSERT_EQ(ReadZipDirectory(in, records), "");
    ASSERT_EQ(records.size(), files.size());
    // Method 8 is deflate and 0 is stored; only notes.txt shrinks, while the noise, the empty file
    // and "hello" do not.
    EXPECT_EQ(records[0].method, 8u);
    EXPECT_LT(records[0].compressed, text.size() / 3);
    for (std::size_t i = 1; i < records.size(); ++i) {
        EXPECT_EQ(records[i].method, 0u) << records[i].name;
        EXPECT_EQ(records[i].compressed, records[i].size) << records[i].name;
    }
    // The old format: version 2.0 and no extra field in each header, the UTF-8
    // flag only on the name beyond ASCII, one plain end record and no Zip64 one.
    for (const auto& record : records) {
        SCOPED_TRACE(record.name);
        const std::size_t local = record.offset;
        // In a local header, offset 4 is the version needed (20 means 2.0), offset 6 the flags,
        // whose bit 0x0800 marks a UTF-8 name, and offset 28 the length of the extra field.
        EXPECT_EQ(Field16(bytes, local + 4), 20u);
        EXPECT_EQ(Field16(bytes, local + 6), record.name == "Café.txt" ? 0x0800u : 0u);
        EXPECT_EQ(Field16(bytes, local + 28), 0u);
    }
    // "PK\x06\x06" starts a Zip64 end record; "PK\x05\x06" starts the plain one, 22 bytes long
    // with no comment, so it must be the archive's last bytes.
    EXPECT_EQ(bytes.find(std::string("PK\x06\x06", 4)), std::string::npos);
    EXPECT_EQ(bytes.rfind(std::string("PK\x05\x06", 4)), bytes.size() - 22);
    // a.txt kept the time it was given, while its neighbours were given later seconds.
    EXPECT_EQ(records[3].time, time);
}

TEST(KitpackZipTest, AZipThatDoesNotReadBackIsCaught) {
    std::string text(4000, 'a');
    const std::vector<File> files = {Make("a.txt", "hello", 0x2E8F5292u),
                                     Make("b.txt", text, 0x2E8F5292u)};
    const std::string good = Zip(files);
    const std::vector<ZipEntry> expected = Entries(files);
    std::string flipped = good;
    // "hello" occurs only in a.txt's stored data, so this changes content and leaves every header
    // as it was.
    flipped[good.find("hello")] = 'j';
    std::string renamed = good;
    // The last "a.txt" is in the central directory, which follows the local headers, so only the
    // directory's name changes.
    renamed[good.rfind("a.txt")] = 'c';
    std::vector<ZipRecord> records;
    std::istringstream read(good);
    ASSERT_EQ(ReadZipDirectory(read, records), "");
    std::string inflated = good;  // a byte inside b.txt's deflated stream
    // 30 bytes of fixed local header plus the 5 of "b.txt", with no extra field, reach the start
    // of the deflated stream; the flip lands halfway into it.
    inflated[records[1].offset + 30 + 5 + records[1].compressed / 2] ^= 0x55;
    std::string shortened = good;  // b.txt's stream said to end early
    // Offset 18 is the low byte of the local compressed size; writing only that byte sets the
    // whole size as long as b.txt's 4000 'a's deflate to under 256 bytes.
    shortened[records[1].offset + 18] = static_cast<char>(records[1].compressed - 2);
    std::vector<ZipEntry> otherTime = expected;
    otherTime[0].time += 1;
    const struct {
        const char* what;
        std::string bytes;
        std::vector<ZipEntry> expected;
        std::string wrong;
    } cases[] = {
        {"a stored byte changed", flipped, expected, "the bytes of a.txt fail their CRC-32"},
        {"a deflated byte changed", inflated, expected, "?"},
        {"the local size changed", shortened, expected,
         "the local header of b.txt does not match the file"},
        {"cut short", good.substr(0, good.size() - 1), expected, "no end record"},
        {"empty", "", expected, "no end record"},
        {"an entry too few", good, {expected[0], expected[1], {"c.txt"}}, "2 entries instead of 3"},
        {"misnamed in the directory", renamed, expected,
         "the entry for a.txt is missing or misnamed"},
        {"another size",
         good,
         {{"a.txt", 4, expected[0].crc, expected[0].time}, expected[1]},
         "the directory's entry for a.txt does not match the file"},
        {"another time", good, otherTime,
         "the directory's entry for a.txt does not match the file"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.bytes);
        const std::string wrong = ZipCheck(in, c.expected);
        // "?" marks the case whose message depends on whether zlib or the CRC check objects first,
        // so only a non-empty answer is required.
        if (c.wrong == "?") {
            EXPECT_NE(wrong, "") << c.what;  // zlib's complaint or the CRC's
        } else {
            EXPECT_EQ(wrong, c.wrong) << c.what;
        }
    }
    // A writer given bytes that are not what their CRC says stops.
    std::stringstream other;
    ZipWriter stopped(other);
    // "jello" has the right length but the wrong CRC-32; "hell" is one byte short of the entry's
    // size.
    std::istringstream changed("jello");
    EXPECT_FALSE(stopped.Add(files[0].entry, changed));
    std::istringstream shorter("hell");
    EXPECT_FALSE(stopped.Add(files[0].entry, shorter));
}

TEST(KitpackZipTest, MoreThan65535EntriesTakeZip64EndRecordsThatOtherReadersRead) {
    // The process id keeps concurrent runs from sharing the file.
    const fs::path zip =
        fs::temp_directory_path() / ("kitpack-many-" + std::to_string(getpid()) + ".zip");
    std::vector<ZipEntry> entries;
    {
        std::fstream out(zip, std::ios::binary | std::ios::in | std::ios::out | std::ios::trunc);
        ZipWriter writer(out);
        // 70000 is past 65535, the most the plain end record's 16-bit entry count can hold, so the
        // writer must add Zip64 end records.
        for (int i = 0; i < 70000; ++i) {
            entries.push_back(
                {"f" + std::to_string(i), 2, Crc32(0, "hi"), DosTime(2020, 2, 29, 12, 0, 0)});
            std::istringstream data("hi");
            ASSERT_TRUE(writer.Add(entries.back(), data));
        }
        ASSERT_TRUE(writer.Finish());
    }
    std::ifstream in(zip, std::ios::binary);
    EXPECT_EQ(ZipCheck(in, entries), "");
    std::string said;
    // Two readers outside kitpack are tested: unzip tests each entry quietly, and the Python
    // listing gives one line per entry, checked here by count and by its first line.
    EXPECT_EQ(Shell("unzip -tq " + Quote(zip.string()), said), 0) << said;
    EXPECT_EQ(PythonListing(zip.string(), said), 0) << said.substr(0, 2000);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 70000);
    EXPECT_EQ(said.substr(0, said.find('\n')), "f0|0|2020-02-29 12:00:00|20|0|2");
    fs::remove(zip);
}

// Zeros and then a tail, made as they are read: a file over 4 GB that is
// nowhere whole, on disk or in memory. Seekable, as the writer needs.
class ZerosThenTail : public std::streambuf {
  public:
    ZerosThenTail(std::uint64_t size, std::string tail)
        : size_(size), tail_(std::move(tail)), zeros_(kPiece, '\0') {}

  protected:
    // at_ first moves past whatever the previous get area handed out; after a seek that area is
    // empty and adds nothing.
    int_type underflow() override {
        at_ += static_cast<std::uint64_t>(gptr() - eback());
        if (at_ >= size_) {
            setg(nullptr, nullptr, nullptr);
            return traits_type::eof();
        }
        // With a size of 4 GiB plus 1 MiB and 1 MiB pieces, the last piece starts at exactly 4 GiB
        // and the tail fills its final 10 bytes.
        const std::uint64_t tailAt = size_ - tail_.size();
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, size_ - at_));
        char* piece = zeros_.data();
        // Pieces wholly before the tail share the one buffer of zeros; only a piece that reaches
        // the tail is copied into last_ and patched.
        if (at_ + n > tailAt) {  // the last piece: zeros up to the tail
            last_.assign(n, '\0');
            for (std::uint64_t i = std::max(at_, tailAt); i < at_ + n; ++i) {
                last_[i - at_] = tail_[i - tailAt];
            }
            piece = last_.data();
        }
        setg(piece, piece, piece + n);
        return traits_type::to_int_type(*piece);
    }

    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override {
        // gptr() - eback() is how far into the current piece reading has got, which makes tellg(),
        // a seekoff of 0 from cur, answer correctly.
        const std::uint64_t now = at_ + static_cast<std::uint64_t>(gptr() - eback());
        const std::uint64_t from = dir == std::ios_base::beg ? 0 : dir == std::ios_base::cur ? now : size_;
        return seekpos(pos_type(static_cast<off_type>(from) + off), std::ios_base::in);
    }

    pos_type seekpos(pos_type pos, std::ios_base::openmode) override {
        // A position before the start or past the end fails with -1; otherwise the get area is
        // emptied so that the next read calls underflow at the new spot.
        if (pos < 0 || static_cast<std::uint64_t>(off_type(pos)) > size_) return pos_type(-1);
        at_ = static_cast<std::uint64_t>(off_type(pos));
        setg(nullptr, nullptr, nullptr);
        return pos;
    }

  private:
    static constexpr std::size_t kPiece = 1 << 20;
    const std::uint64_t size_;
    const std::string tail_;
    std::string zeros_;
    std::string last_;
    std::uint64_t at_ = 0;  // where the get area starts
};

TEST(KitpackZipTest, AFileOver4GBTakesZip64SizesAndReadsBackWhole) {
    // 4 GiB plus 1 MiB is past the 32-bit size limit of the old format.
    constexpr std::uint64_t kSize = (std::uint64_t{4} << 30) + (1 << 20);
    const std::string tail = "the end.\r\n";
    // The CRC-32 of the zeros, doubled up from a megabyte's, then the tail's.
    const std::string mega(1 << 20, '\0');
    uLong crc = Crc32(0, mega);
    // Each pass joins the CRC with itself over a block twice as long: 1 MiB grows to 2 MiB, and
    // after 12 passes it covers 4 GiB of zeros.
    for (int i = 0; i < 12; ++i) crc = crc32_combine(crc, crc, z_off_t{1} << (20 + i));
    // The last MiB is zeros short of the tail's 10 bytes, followed by the tail itself, for 4 GiB
    // plus 1 MiB in all.
    crc = crc32_combine(crc, Crc32(0, mega.substr(tail.size())), (1 << 20) - tail.size());
    crc = crc32_combine(crc, Crc32(0, tail), tail.size());
    const ZipEntry big{"Big.bin", kSize, static_cast<std::uint32_t>(crc),
                       DosTime(2003, 7, 15, 10, 21, 36)};

    std::stringstream out;
    ZipWriter writer(out);
    ZerosThenTail source(kSize, tail);
    std::istream data(&source);
    ASSERT_TRUE(writer.Add(big, data));
    ASSERT_TRUE(writer.Finish());
    const std::string bytes = out.str().substr(0, writer.Length());

    std::istringstream in(bytes);
    std::vector<ZipRecord> records;
    ASSERT_EQ(ReadZipDirectory(in, records), "");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].size, kSize);
    EXPECT_EQ(records[0].method, 8u);
    EXPECT_LT(records[0].compressed, std::uint64_t{1} << 32);
    // The local header gives both sizes in its Zip64 field; the central entry
    // only the size, as the deflated zeros fit in 32 bits; the end records are
    // the plain ones.
    EXPECT_EQ(Field16(bytes, 4), 45u);
    EXPECT_EQ(bytes.substr(18, 8), std::string(8, '\xFF'));
    EXPECT_EQ(Field16(bytes, 28), 20u);
    const std::size_t central = bytes.find(std::string("PK\x01\x02", 4));
    ASSERT_NE(central, std::string::npos);
    // In a central entry, offset 24 is the uncompressed size and offset 30 the extra length: 12 is
    // the 4-byte field header plus one 8-byte size.
    EXPECT_EQ(Field16(bytes, central + 6), 45u);
    EXPECT_EQ(bytes.substr(central + 24, 4), std::string(4, '\xFF'));
    EXPECT_EQ(Field16(bytes, central + 30), 12u);
    EXPECT_EQ(bytes.find(std::string("PK\x06\x06", 4)), std::string::npos);

    std::uint64_t read = 0;
    std::string last;
    EXPECT_EQ(ReadZipEntry(in, records[0],
                           [&](std::string_view piece) {
                               read += piece.size();
                               // Each piece's end is appended and the result trimmed to the tail's
                               // length, so a tail split across two pieces is still caught whole.
                               last += piece.substr(piece.size() - std::min(piece.size(), tail.size()));
                               last.erase(0, last.size() - std::min(last.size(), tail.size()));
                           }),
              "");
    EXPECT_EQ(read, kSize);
    EXPECT_EQ(last, tail);
}

TEST(KitpackZipTest, TimesAreLocalToTwoSecondsWithinTheYearsTheFormHolds) {
    // The date sits in the high half: year minus 1980 from bit 9, month from bit 5, then the day;
    // seconds are halved, so 36 is stored as 18, and 1980-01-01 is 0x0021.
    EXPECT_EQ(DosTime(1980, 1, 1, 0, 0, 0), 0x00210000u);
    EXPECT_EQ(DosTime(2003, 7, 15, 10, 21, 36),
              (23u << 9 | 7 << 5 | 15) << 16 | (10u << 11 | 21 << 5 | 18));
    // Years outside what the form holds are clamped: before 1980 to its first instant, after 2107
    // to 2107-12-31 23:59:58.
    EXPECT_EQ(DosTime(1970, 1, 1, 0, 0, 0), DosTime(1980, 1, 1, 0, 0, 0));
    EXPECT_EQ(DosTime(2200, 1, 1, 0, 0, 0), DosTime(2107, 12, 31, 23, 59, 58));

    // From the file's own time in the local zone, summer time or not; an odd
    // second goes up.
    const char* zone = std::getenv("TZ");
    const std::string saved = zone ? zone : "";
    // A zone with summer time, so both offsets are exercised; tzset makes the C library read TZ
    // again.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    const fs::path file = fs::temp_directory_path() / ("kitpack-time-" + std::to_string(getpid()));
    std::ofstream(file) << "x";
    const struct {
        std::time_t utc;
        std::uint32_t local;
    } cases[] = {
        {1058257295, DosTime(2003, 7, 15, 10, 21, 36)},  // 08:21:35 UTC, summer
        {1546394646, DosTime(2019, 1, 2, 3, 4, 6)},      // 02:04:06 UTC, winter
    };
    for (const auto& c : cases) {
        fs::last_write_time(file, fs::file_time_type::clock::from_sys(
                                      std::chrono::system_clock::from_time_t(c.utc)));
        EXPECT_EQ(DosTimeOf(file), c.local) << c.utc;
    }
    fs::remove(file);
    // A file that is gone has no time.
    EXPECT_EQ(DosTimeOf(file), std::nullopt);
    // TZ is put back as it was, including unset, so that later tests see the same zone.
    if (zone) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

}  // namespace
