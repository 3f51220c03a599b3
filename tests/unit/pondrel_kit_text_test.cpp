// The installer's kit files in either form: the ANSI code page byte for byte
// wherever every value fits, UTF-8 after the mark where one does not.
#include "common/kit_text.h"
#include "install_log_reader.h"
#include "install_log_writer.h"
#include "pondrel_fixture.h"

using namespace pondrel;

namespace {

// The mark that opens a log written in UTF-8; its three bytes count toward the sealing limit in
// the second test's sum.
const std::string kMark = "\xEF\xBB\xBF";
// Five Greek letters, ten bytes in UTF-8, none of which the Western code page holds, so a record
// carrying them cannot be written byte for byte in ANSI.
const std::string kGreek = "\xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7";  // Ελένη
const std::string kLogPath = "C:\\Kit\\Instal.log";

// The error TornWrites returns for its torn write; the third test checks that exactly this value
// comes back in the result.
constexpr ErrorCode kDiskFull = 112;

// Fails the first whole-file write half way, as a full disk does.
class TornWrites final : public FileSystem {
  public:
    // Wraps another file system by reference, so the wrapped one must outlive it; every call but
    // TryWrite passes straight through.
    explicit TornWrites(FileSystem& inner) : inner_(inner) {}
    // Counts TryWrite calls; only the first one is torn.
    int writes = 0;
    ErrorCode TryList(const std::string& p, std::vector<DirEntry>& entries) override {
        return inner_.TryList(p, entries);
    }
    ErrorCode TryAttributes(const std::string& p, std::uint32_t& a) override {
        return inner_.TryAttributes(p, a);
    }
    ErrorCode TrySetAttributes(const std::string& p, std::uint32_t a) override {
        return inner_.TrySetAttributes(p, a);
    }
    ErrorCode TryMakeFolder(const std::string& p) override { return inner_.TryMakeFolder(p); }
    ErrorCode TryRemoveFolder(const std::string& p) override { return inner_.TryRemoveFolder(p); }
    ErrorCode TryRemoveFile(const std::string& p) override { return inner_.TryRemoveFile(p); }
    ErrorCode TryRead(const std::string& p, std::string& bytes) override {
        return inner_.TryRead(p, bytes);
    }
    // The first call stores half the bytes, say 50 of 100, in the wrapped file system and reports
    // kDiskFull whatever that store returned; the second and later calls pass through unchanged.
    ErrorCode TryWrite(const std::string& p, const std::string& bytes) override {
        if (++writes > 1) return inner_.TryWrite(p, bytes);
        inner_.TryWrite(p, bytes.substr(0, bytes.size() / 2));
        return kDiskFull;
    }
    ErrorCode TryAppend(const std::string& p, const std::string& bytes) override {
        return inner_.TryAppend(p, bytes);
    }
    std::string ErrorText(ErrorCode code) override { return inner_.ErrorText(code); }

  private:
    FileSystem& inner_;
};

// The packer's lines, with a value that the Western code page holds (e acute).
const std::string kAnsiPacked = kLogHeader + "\r\nCaf\xE9<Caption\r\nCaf\xE9.exe<DeleteFile\r\n";
// The same two records after the mark, with e acute as its two UTF-8 bytes: the form an ANSI log
// takes once a record forces the rewrite, as the Greek case expects.
const std::string kUtf8Packed =
    kMark + kLogHeader + "\r\nCaf\xC3\xA9<Caption\r\nCaf\xC3\xA9.exe<DeleteFile\r\n";

// Each case checks that CheckLogSealable predicts the outcome AppendShortcutRecords then gives,
// and that the reader recovers the packer's UTF-8 names from either form.
TEST(KitTextLogTest, EachLogTakesTheRecordsInTheFormItCan) {
    struct Case {
        const char* name;
        std::string log;
        // Lines end in CRLF except the last; the append adds the final CRLF, as each written value
        // shows.
        std::string records;  // UTF-8
        std::string written;  // the log once sealed, before its trailer
    } cases[] = {
        {"ANSI log, records that fit: byte for byte", kAnsiPacked,
         "Caf\xC3\xA9.lnk<StartMenuLink\r\nC:\\Men\xC3\xBC<StartMenuPath",
         kAnsiPacked + "Caf\xE9.lnk<StartMenuLink\r\nC:\\Men\xFC<StartMenuPath\r\n"},
        {"ANSI log, a Greek path: written anew in UTF-8 with the mark", kAnsiPacked,
         "Tools<StartMenuFolder\r\nC:\\" + kGreek + "<StartMenuPath",
         kUtf8Packed + "Tools<StartMenuFolder\r\nC:\\" + kGreek + "<StartMenuPath\r\n"},
        {"UTF-8 log stays UTF-8 even for records that fit ANSI", kUtf8Packed,
         "Caf\xC3\xA9.lnk<StartMenuLink", kUtf8Packed + "Caf\xC3\xA9.lnk<StartMenuLink\r\n"},
        {"UTF-8 log, a Greek path", kUtf8Packed, "C:\\" + kGreek + "<StartMenuPath",
         kUtf8Packed + "C:\\" + kGreek + "<StartMenuPath\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryFileSystem fs;
        fs.AddFile(kLogPath, c.log);
        // The check leaves the file as added, so the append below starts from the same bytes and
        // no record appears twice.
        EXPECT_EQ(CheckLogSealable(fs, kLogPath, c.records, WesternCodePage()).outcome,
                  LogWrite::Sealed);
        ASSERT_EQ(AppendShortcutRecords(fs, kLogPath, c.records, WesternCodePage()).outcome,
                  LogWrite::Sealed);
        // The trailer counts the bytes written, the mark included.
        EXPECT_EQ(fs.Content(kLogPath), Sealed(c.written));

        // Read with the Western code page, an ANSI log's E9 byte and a UTF-8 log's C3 A9 both come
        // back as the same UTF-8 e acute.
        auto read = uninstal::ReadInstallLog(fs.Content(kLogPath), WesternCodePage());
        EXPECT_TRUE(read.Accepted());
        EXPECT_EQ(read.displayName, "Caf\xC3\xA9");
        EXPECT_EQ(read.deleteFiles, std::vector<std::string>{"Caf\xC3\xA9.exe"});
    }
}

// The limit is about the bytes that will be written: a log rewritten in UTF-8
// grows by its mark and by every letter beyond ASCII.
TEST(KitTextLogTest, TheSealingLimitCountsTheBytesAsWritten) {
    // records is 27 bytes (3 for the drive, 10 Greek, 14 for the tag), so added is 3 + 27 + 2 =
    // 32: the mark, the records and their final CRLF.
    const std::string records = "C:\\" + kGreek + "<StartMenuPath";
    const std::size_t added = kMark.size() + records.size() + 2;
    const std::string start = kLogHeader + "\r\n" + std::string(100, '\xE9') + "<Caption\r\n";
    // Builds an ANSI log whose UTF-8 rewrite plus records is exactly length bytes: for 99989, ansi
    // is 99989 - 32 - 100 = 99857, the padding brings the log to that size, and the rewrite adds
    // one byte per e acute, giving 99857 + 100 + 32 = 99989.
    auto logWhoseRewriteIs = [&](std::size_t length) {
        // Each e acute takes one byte more in UTF-8.
        std::size_t ansi = length - added - 100;
        std::string log = start;
        // The padding count subtracts the CRLF that closes it, so log.size() ends equal to ansi.
        log += std::string(ansi - log.size() - 2, 'x') + "\r\n";
        return log;
    };
    struct Case {
        std::size_t rewritten;
        LogWrite result;
    } cases[] = {{99989, LogWrite::Sealed}, {99990, LogWrite::TooLong}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rewritten);
        MemoryFileSystem fs;
        const std::string log = logWhoseRewriteIs(c.rewritten);
        // As ANSI bytes the log and its records would fit either way.
        ASSERT_LT(log.size() + records.size() + 2, 99989u - 100);
        fs.AddFile(kLogPath, log);
        EXPECT_EQ(CheckLogSealable(fs, kLogPath, records, WesternCodePage()).outcome, c.result);
        EXPECT_EQ(AppendShortcutRecords(fs, kLogPath, records, WesternCodePage()).outcome,
                  c.result);
        if (c.result == LogWrite::Sealed) {
            // The 99989 written bytes plus the trailer make 99999.
            EXPECT_EQ(fs.Content(kLogPath).size(), 99999u);
            EXPECT_TRUE(
                uninstal::ReadInstallLog(fs.Content(kLogPath), WesternCodePage()).Accepted());
        } else {
            // A refused log keeps its bytes exactly.
            EXPECT_EQ(fs.Content(kLogPath), log);
        }
    }
}

// The Greek path forces a whole-file write, and TornWrites tears the first one; whatever the code
// does next, the memory file must end with its old ANSI bytes.
TEST(KitTextLogTest, ARewriteThatFailsHalfWayKeepsTheOldBytes) {
    MemoryFileSystem memory;
    memory.AddFile(kLogPath, kAnsiPacked);
    TornWrites fs(memory);
    const LogWriteResult result =
        AppendShortcutRecords(fs, kLogPath, "C:\\" + kGreek + "<StartMenuPath", WesternCodePage());
    EXPECT_EQ(result.outcome, LogWrite::Failed);
    EXPECT_EQ(result.error, kDiskFull) << "the failed write's reason, not the repair's";
    EXPECT_EQ(memory.Content(kLogPath), kAnsiPacked);
}

// A missing log is created with the mark and the records, and a log without the header is
// rewritten in UTF-8 before they are appended; both report NoHeader and neither gets a trailer.
TEST(KitTextLogTest, ALogWithoutHeaderOrMissingStillTakesTheRecordsInAFormThatHoldsThem) {
    const std::string records = "C:\\" + kGreek + "<StartMenuPath";
    MemoryFileSystem fs;
    // Only the folder is added; the log itself does not exist yet.
    fs.AddFolder("C:\\Kit");
    EXPECT_EQ(AppendShortcutRecords(fs, kLogPath, records, WesternCodePage()).outcome,
              LogWrite::NoHeader);
    EXPECT_EQ(fs.Content(kLogPath), kMark + records + "\r\n");

    MemoryFileSystem headless;
    headless.AddFile(kLogPath, "Caf\xE9<Caption\r\n");
    EXPECT_EQ(AppendShortcutRecords(headless, kLogPath, records, WesternCodePage()).outcome,
              LogWrite::NoHeader);
    // The headless log's E9 byte becomes C3 A9 after the mark.
    EXPECT_EQ(headless.Content(kLogPath), kMark + "Caf\xC3\xA9<Caption\r\n" + records + "\r\n");
}

using KitTextInstallerTest = InstallerFixture;

// The shortcut script in either form gives the same names; the records go into
// the log in the form that holds them.
TEST_F(KitTextInstallerTest, ScriptInEitherFormAndAGreekStartMenu) {
    // rewritten says whether the log ends in UTF-8; the e acute names fit the Western code page
    // either way, so only the Greek programs folder forces the rewrite.
    struct Case {
        const char* name;
        std::string script;
        std::string programsPath;
        bool rewritten;
    } cases[] = {
        {"ANSI script, ASCII programs folder",
         "Caf\xE9.exe<StartMenu>Caf\xE9\r\nCaf\xE9.exe<Desktop>Caf\xE9\r\nCaf\xE9<"
         "StartMenuFolder\r\n",
         "C:\\users\\ann\\Start Menu\\Programs", false},
        {"UTF-8 script, Greek programs folder",
         kMark + "Caf\xC3\xA9.exe<StartMenu>Caf\xC3\xA9\r\nCaf\xC3\xA9.exe<Desktop>Caf\xC3\xA9\r\n"
                 "Caf\xC3\xA9<StartMenuFolder\r\n",
         "C:\\users\\" + kGreek + "\\Start Menu\\Programs", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Installer run;
        run.fs.AddFolder(c.programsPath);
        run.system.shellFolders.programs = c.programsPath;
        // The folder name is passed in UTF-8 for both script forms, and the calls below see the
        // same UTF-8 names whichever form the script had.
        ASSERT_EQ(run.CreateIn("Caf\xC3\xA9", c.script), Ending::End);
        EXPECT_EQ(run.Outcome(), "Success");
        ASSERT_EQ(run.links.calls.size(), 2u);
        // The folder argument is relative, with a leading backslash, not the full path under the
        // programs folder.
        EXPECT_EQ(run.links.calls[0].folder, "\\Caf\xC3\xA9");
        EXPECT_EQ(run.links.calls[0].linkName, "Caf\xC3\xA9");
        EXPECT_EQ(run.links.calls[0].target, run.folder + "\\Caf\xC3\xA9.exe");
        EXPECT_EQ(run.state.defaultFolderName, "Caf\xC3\xA9");

        const std::string bytes = run.fs.Content(run.log);
        EXPECT_EQ(HasUtf8Bom(bytes), c.rewritten);
        // Only the ANSI log is compared byte for byte; the rewritten one is checked through the
        // reader.
        if (!c.rewritten) {
            EXPECT_EQ(bytes, Sealed(run.packedLog +
                                    "Caf\xE9.lnk<StartMenuLink\r\n"
                                    "Caf\xE9.lnk<DeskTopLink\r\n"
                                    "C:\\users\\ann\\Desktop<DeskTopPath\r\n"
                                    "Caf\xE9<StartMenuFolder\r\n" +
                                    c.programsPath + "<StartMenuPath\r\n"));
        }
        auto read = uninstal::ReadInstallLog(bytes, WesternCodePage());
        EXPECT_TRUE(read.Accepted());
        EXPECT_EQ(read.startMenuPath, c.programsPath);
        EXPECT_EQ(read.startMenuFolder, "Caf\xC3\xA9");
        EXPECT_EQ(read.startMenuLinks, std::vector<std::string>{"Caf\xC3\xA9.lnk"});
        // The display name comes from the packed log's caption, untouched by the appended records.
        EXPECT_EQ(read.displayName, "Mirvane");
    }
}

}  // namespace
