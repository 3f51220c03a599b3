// The packer's tool on real folders: it refuses before it makes anything, leaves
// nothing behind when it fails, and puts a kit and a zip in place only whole.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>

#include "file_places.h"
#include "kitpack_other_readers.h"
#include "pack.h"
#include "zip_check.h"
#include "zip_time.h"
#include "zip_writer.h"

namespace fs = std::filesystem;
using namespace kitpack;
using namespace kitpack_test;

namespace {

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every path under a folder with each file's bytes: what "nothing changed" means.
std::set<std::string> Tree(const fs::path& folder) {
    std::set<std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string line = fs::relative(entry.path(), folder).string();
        if (entry.is_symlink()) {
            line += " -> " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_regular_file()) {
            line += ": " + Read(entry.path());
        }
        tree.insert(line);
    }
    return tree;
}

class PackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        base_ = fs::temp_directory_path() /
                ("kitpack-test-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base_);
        fs::create_directories(base_ / "kit");
        fs::create_directories(base_ / "own");
        for (const auto& name : kKitFiles) Write(base_ / "kit" / name, name + " bytes");
        Write(base_ / "own" / "Tool.exe", "MZ tool");
        Write(base_ / "own" / "Readme.txt", "Read me.\r\n");
        Write(base_ / "Letter.doc", "the user's own letter");
        fs::current_path(base_);
    }
    void TearDown() override {
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(base_);
    }

    int Run(std::vector<std::string> args, Move move = MoveNoReplace) {
        args.insert(args.begin(), {"--from", "own", "--name", "My Tool", "--kit", "kit"});
        std::string error;
        auto options = ParseOptions(args, error);
        EXPECT_TRUE(options) << error;
        said_.str("");
        complained_.str("");
        return Pack(*options, options->kit, said_, complained_, move);
    }

    fs::path base_;
    std::ostringstream said_;
    std::ostringstream complained_;
};

TEST_F(PackTest, EachRefusalSaysWhyAndLeavesEverythingAsItWas) {
    fs::create_directory_symlink("nowhere", "dangling");  // a link to nothing
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::vector<std::string> args;
        std::string refusal;  // the whole line on standard error
    } cases[] = {
        {"--from is missing",
         [] {},
         {"--from", "missing", "--out", "kit2"},
         "--from missing is not a folder"},
        {"a kit file is missing",
         [] { fs::create_directory("bare"); },
         {"--kit", "bare", "--out", "kit2"},
         "the kit's own file Mirvane.exe is not in bare (see --kit)"},
        {"a folder in --from",
         [] { fs::create_directory("own/sub"); },
         {"--out", "kit2"},
         "sub in --from is a folder; a kit is one flat folder"},
        {"a broken link in --from",
         [] { fs::create_symlink("../gone.txt", "own/gone.txt"); },
         {"--out", "kit2"},
         "gone.txt in --from is a broken link"},
        {"a link out of --from",
         [] { fs::create_symlink("../Letter.doc", "own/letter.doc"); },
         {"--out", "kit2"},
         "letter.doc in --from is a link that leads out of --from"},
        {"a link out of --from by its full path",
         [] { fs::create_symlink("/proc/self/clear_refs", "own/zz.bin"); },
         {"--out", "kit2", "--zip", "kit.zip"},
         "zz.bin in --from is a link that leads out of --from"},
        {"a link out of --from through a link in it",
         [] {
             fs::create_symlink("../Letter.doc", "own/.hop");
             fs::create_symlink(".hop", "own/letter.doc");
         },
         {"--out", "kit2"},
         ".hop in --from is a link that leads out of --from"},
        {"a wildcard in a file name",
         [] { Write("own/*.txt", "x"); },
         {"--out", "kit2"},
         "the file name \"*.txt\" holds \"*\", which Windows does not allow in a file name"},
        {"a trailing dot in a file name",
         [] { Write("own/readme.txt.", "x"); },
         {"--out", "kit2", "--zip", "kit.zip"},
         "the file name \"readme.txt.\" ends in a dot or a blank, which Windows drops from a "
         "file name"},
        {"a pipe in --from",
         [] { mkfifo("own/pipe", 0600); },
         {"--out", "kit2"},
         "pipe in --from is not a plain file"},
        {"the log in --from",
         [] { Write("own/instal.log", "x"); },
         {"--out", "kit2"},
         "instal.log is written by kitpack itself"},
        {"a kit file's name in --from",
         [] { Write("own/mirvane.EXE", "x"); },
         {"--out", "kit2"},
         "mirvane.EXE in --from has the name of one of the kit's own files"},
        {"two names one file on Windows",
         [] { Write("own/TOOL.EXE", "x"); },
         {"--out", "kit2"},
         "Tool.exe and TOOL.EXE in --from differ only in letter case, which Windows does not "
         "tell apart"},
        {"a device name in --from",
         [] { Write("own/nul.txt", "x"); },
         {"--out", "kit2"},
         "the file name \"nul.txt\" is a name Windows keeps for a device"},
        {"a control character in a file name",
         [] {
             Write(
                 "own/a\x1b"
                 "b",
                 "x");
         },
         {"--out", "kit2"},
         "the file name \"a\\x1Bb\" holds a control character (code 27)"},
        {"a file name that is not UTF-8",
         [] { Write("own/\xE9t\xE9", "x"); },
         {"--out", "kit2"},
         "the file name \"\xE9t\xE9\" is not UTF-8 text"},
        {"a device as shortcut",
         [] {},
         {"--link", "Tool.exe=COM1", "--out", "kit2"},
         "the shortcut name \"COM1\" is a name Windows keeps for a device"},
        {"a control character in the name",
         [] {},
         {"--name", "My\tTool", "--folder", "F", "--out", "kit2"},
         "the name holds a control character (code 9)"},
        {"--out is a file", [] {}, {"--out", "Letter.doc"}, "--out Letter.doc is not a folder"},
        {"--out is not empty", [] {}, {"--out", "own"}, "--out own is not empty"},
        {"--out is a device", [] {}, {"--out", "AUX"}, "--out AUX names a device, not a folder"},
        {"--zip replaces a document",
         [] {},
         {"--out", "kit2", "--zip", "Letter.doc"},
         "--zip Letter.doc already exists; kitpack never replaces a file"},
        {"--zip replaces a file of --from",
         [] {},
         {"--out", "kit2", "--zip", "own/Tool.exe"},
         "--zip own/Tool.exe already exists; kitpack never replaces a file"},
        {"--zip is a link to nothing",
         [] {},
         {"--out", "kit2", "--zip", "dangling"},
         "--zip dangling already exists; kitpack never replaces a file"},
        {"--zip is a device",
         [] {},
         {"--out", "kit2", "--zip", "NUL"},
         "--zip NUL names a device, not a file"},
        {"--zip is a device with an extension",
         [] {},
         {"--out", "kit2", "--zip", "Lpt1 .zip"},
         "--zip Lpt1 .zip names a device, not a file"},
        {"--zip inside --from",
         [] {},
         {"--out", "kit2", "--zip", "own/../own/kit.zip"},
         "--zip own/../own/kit.zip lies inside --from; put the zip elsewhere"},
        {"--zip inside --out",
         [] { fs::create_directory("kit2"); },
         {"--out", "kit2", "--zip", "kit2/kit.zip"},
         "--zip kit2/kit.zip lies inside --out, where the uninstaller would leave it behind; put "
         "the zip elsewhere"},
        {"--zip where --out goes",
         [] {},
         {"--out", "kit2", "--zip", "kit2"},
         "--zip kit2 lies inside --out, where the uninstaller would leave it behind; put the zip "
         "elsewhere"},
        {"--zip in a missing folder",
         [] {},
         {"--out", "kit2", "--zip", "no/kit.zip"},
         "--zip no/kit.zip goes into a folder that does not exist"},
        {"a control character in --zip",
         [] {},
         {"--out", "kit2", "--zip", "kit\n.zip"},
         "--zip holds a control character"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all("own");
        fs::create_directory("own");
        Write("own/Tool.exe", "MZ tool");
        c.arrange();
        const auto before = Tree(base_);
        EXPECT_EQ(Run(c.args), 1);
        EXPECT_EQ(complained_.str(), "kitpack: " + c.refusal + "\n");
        EXPECT_EQ(said_.str(), "");
        EXPECT_EQ(Tree(base_), before);
        fs::remove_all("kit2");
        fs::remove_all("bare");
    }
}

// Windows' file system compares names by the upper case of every letter, in
// every script: names that meet there would overwrite each other when the kit
// is unpacked, or name one shortcut twice. Both names are given.
TEST_F(PackTest, NamesWindowsHoldsAsOneAreRefusedAndOthersPack) {
    const std::string inLetterCase =
        " differ only in letter case, which Windows does not tell apart";
    struct Case {
        const char* what;
        std::vector<std::string> files;  // in --from, beside Tool.exe
        std::vector<std::string> args;
        std::string refusal;  // empty: packed
    } cases[] = {
        {"Latin with accents",
         {"Été.txt", "été.txt"},
         {},
         "été.txt and Été.txt in --from" + inLetterCase},
        {"Greek",
         {"ΣΗΜΕΙΩΣΗ.txt", "σημειωση.txt"},
         {},
         "σημειωση.txt and ΣΗΜΕΙΩΣΗ.txt in --from" + inLetterCase},
        {"Cyrillic",
         {"Файл.txt", "ФАЙЛ.txt"},
         {},
         "Файл.txt and ФАЙЛ.txt in --from" + inLetterCase},
        {"plain ASCII",
         {"NOTES.txt", "Notes.txt"},
         {},
         "Notes.txt and NOTES.txt in --from" + inLetterCase},
        {"in a zip too",
         {"Été.txt", "été.txt"},
         {"--zip", "kit.zip"},
         "été.txt and Été.txt in --from" + inLetterCase},
        {"shortcut names",
         {},
         {"--link", "Tool.exe=Été", "--link", "Tool.exe=été"},
         "the shortcut names \"Été\" and \"été\"" + inLetterCase},
        {"shortcut names in Greek",
         {},
         {"--link", "Tool.exe=Σημείωση", "--link", "Tool.exe=ΣΗΜΕΊΩΣΗ"},
         "the shortcut names \"Σημείωση\" and \"ΣΗΜΕΊΩΣΗ\"" + inLetterCase},
        {"one shortcut name twice",
         {},
         {"--link", "Tool.exe=Tool", "--link", "Tool.exe=Tool"},
         "the shortcut name \"Tool\" is given twice"},
        {"a trailing dot",
         {"readme.txt", "readme.txt."},
         {},
         "readme.txt. and readme.txt in --from differ only in dots or blanks at the end, which "
         "Windows drops from a name"},
        {"a trailing blank and letter case",
         {"Notes.txt", "notes.txt "},
         {},
         "notes.txt  and Notes.txt in --from differ only in letter case and in dots or blanks at "
         "the end, which Windows does not tell apart"},
        {"the log's name with a trailing dot",
         {"Instal.log."},
         {},
         "Instal.log. is written by kitpack itself"},
        {"names that differ by an accent", {"Été.txt", "Ete.txt"}, {}, ""},
        {"shortcuts whose files differ by a dot",
         {},
         {"--link", "Tool.exe=Tool", "--link", "Tool.exe=Tool."},
         ""},
        {"sharp s against double s", {"Straße.txt", "STRASSE.txt"}, {}, ""},
        {"beyond the plane Windows upper-cases", {"\U00010400.txt", "\U00010428.txt"}, {}, ""},
        {"shortcut names that differ",
         {},
         {"--link", "Tool.exe=Été", "--link", "Tool.exe=Ete"},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all("own");
        fs::create_directory("own");
        Write("own/Tool.exe", "MZ tool");
        for (const auto& name : c.files) Write(fs::path("own") / PathOf(name), name);
        const auto before = Tree(base_);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--out", "kit2"});
        if (c.refusal.empty()) {
            EXPECT_EQ(Run(args), 0) << complained_.str();
            for (const auto& name : c.files) EXPECT_EQ(Read(fs::path("kit2") / PathOf(name)), name);
        } else {
            EXPECT_EQ(Run(args), 1);
            EXPECT_EQ(complained_.str(), "kitpack: " + c.refusal + "\n");
            EXPECT_EQ(Tree(base_), before);
        }
        fs::remove_all("kit2");
        fs::remove("kit.zip");
    }
}

TEST_F(PackTest, AnAsciiKitKeepsItsBytesAndItsZipReadsBack) {
    ASSERT_EQ(Run({"--link", "Tool.exe=My Tool", "--out", "out/kit", "--zip", "kit.zip"}), 0)
        << complained_.str();
    EXPECT_EQ(Read("out/kit/Links.lst"),
              "Tool.exe<StartMenu>My Tool\r\nMy Tool<StartMenuFolder\r\n");
    const std::string log = Read("out/kit/Instal.log");
    EXPECT_EQ(
        log.rfind("*** DO NOT EDIT OR DELETE THIS INSTALLATION LOG FILE ***\r\nMy Tool<Caption\r\n",
                  0),
        0u);
    EXPECT_EQ(Read("out/kit/Tool.exe"), "MZ tool");
    std::vector<ZipEntry> expected;
    for (const auto& name : kKitFiles) expected.push_back({name});
    for (const char* name : {"Readme.txt", "Tool.exe", "Links.lst", "Instal.log"})
        expected.push_back({name});
    for (auto& entry : expected) {
        const std::string bytes = Read(fs::path("out/kit") / entry.name);
        entry.size = bytes.size();
        entry.crc = Crc32(0, bytes);
        entry.time = DosTimeOf(fs::path("out/kit") / entry.name).value();
    }
    // Copies keep their files' own times, which the zip carries.
    EXPECT_EQ(fs::last_write_time("out/kit/Tool.exe"), fs::last_write_time("own/Tool.exe"));
    std::ifstream zip("kit.zip", std::ios::binary);
    EXPECT_EQ(ZipCheck(zip, expected), "");
    const std::string said = said_.str();
    EXPECT_NE(said.find("zipped into kit.zip\nkit ready in out/kit\n"), std::string::npos) << said;
    EXPECT_FALSE(fs::exists("out/kit.partial"));
    EXPECT_FALSE(fs::exists("kit.zip.partial"));
}

TEST_F(PackTest, EachTextFileIsUtf8WithAMarkOnlyWhenItHoldsMoreThanAscii) {
    Write("own/Résumé.txt", "x");
    ASSERT_EQ(Run({"--link", "Tool.exe=Tool", "--out", "kit2"}), 0) << complained_.str();
    EXPECT_EQ(Read("kit2/Links.lst"), "Tool.exe<StartMenu>Tool\r\nMy Tool<StartMenuFolder\r\n");
    const std::string log = Read("kit2/Instal.log");
    EXPECT_EQ(log.substr(0, 6), "\xEF\xBB\xBF***");
    EXPECT_NE(log.find("\r\nRésumé.txt<DeleteFile\r\n"), std::string::npos);

    ASSERT_EQ(Run({"--name", "Café", "--link", "Tool.exe=Café", "--out", "kit3"}), 0);
    EXPECT_EQ(Read("kit3/Links.lst"),
              "\xEF\xBB\xBFTool.exe<StartMenu>Café\r\nCafé<StartMenuFolder\r\n");
}

TEST_F(PackTest, AnEmptyOutGivesWayAndAPartialNameInUseIsLeftAlone) {
    fs::create_directory("kit2");
    fs::create_directory("kit2.partial");
    Write("kit2.partial/mine.txt", "someone's");
    ASSERT_EQ(Run({"--out", "kit2"}), 0) << complained_.str();
    EXPECT_TRUE(fs::exists("kit2/Instal.log"));
    EXPECT_EQ(Read("kit2.partial/mine.txt"), "someone's");
    EXPECT_FALSE(fs::exists("kit2.partial-2"));
}

// Files may not grow past a size while it lives: a write beyond fails, and does
// not end the process.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        signal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, signal_);
    }

  private:
    rlimit old_{};
    void (*signal_)(int) = SIG_DFL;
};

TEST_F(PackTest, AFailedCopyTakesTheHalfKitAndTheFoldersItMadeAway) {
    // The last file cannot be written whole: the copy fails after other files
    // were copied.
    Write("own/zz.bin", std::string(64 * 1024, 'z'));
    const auto before = Tree(base_);
    int code = 0;
    {
        FileSizeLimit limit(32 * 1024);
        code = Run({"--out", "new/deep/kit", "--zip", "kit.zip"});
    }
    EXPECT_EQ(code, 1);
    EXPECT_EQ(complained_.str(), "kitpack: cannot copy own/zz.bin\n");
    EXPECT_NE(said_.str().find("copied Tool.exe\n"), std::string::npos);
    EXPECT_EQ(said_.str().find("kit ready"), std::string::npos);
    EXPECT_EQ(Tree(base_), before);
}

// A link to another file of --from stays inside the kit's files: the kit holds a
// copy of the file it names.
TEST_F(PackTest, ALinkInsideFromPacksACopyOfItsFile) {
    fs::create_symlink("Tool.exe", "own/Tool Copy.exe");
    ASSERT_EQ(Run({"--out", "kit2"}), 0) << complained_.str();
    EXPECT_FALSE(fs::is_symlink("kit2/Tool Copy.exe"));
    EXPECT_EQ(Read("kit2/Tool Copy.exe"), "MZ tool");
}

TEST_F(PackTest, AKitOrAZipThatCannotBePutInPlaceTakesBothAway) {
    // The zip goes in place first, then the kit; a double fails one of the moves.
    const std::pair<const char*, const char*> cases[] = {
        {"kit.zip", "kitpack: cannot put the zip at kit.zip: Permission denied\n"},
        {"kit", "kitpack: cannot put the kit at new/kit: Permission denied\n"},
    };
    static const char* failing;
    for (const auto& [name, complaint] : cases) {
        SCOPED_TRACE(name);
        failing = name;
        const auto before = Tree(base_);
        auto move = [](const fs::path& from, const fs::path& to, std::error_code& error) {
            if (to.filename() != failing) return MoveNoReplace(from, to, error);
            error = std::make_error_code(std::errc::permission_denied);
            return false;
        };
        EXPECT_EQ(Run({"--out", "new/kit", "--zip", "kit.zip"}, move), 1);
        EXPECT_EQ(complained_.str(), complaint);
        EXPECT_EQ(said_.str().find("zipped into"), std::string::npos);
        EXPECT_EQ(said_.str().find("kit ready"), std::string::npos);
        EXPECT_EQ(Tree(base_), before);
    }
}

// Each file's own time, set in a zone with summer time: one in summer, one in
// winter, and the odd second that goes up to the next even one.
class PackReadersTest : public PackTest {
  protected:
    void SetUp() override {
        PackTest::SetUp();
        const char* zone = std::getenv("TZ");
        savedZone_ = zone ? std::optional<std::string>(zone) : std::nullopt;
        setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
        tzset();
    }
    void TearDown() override {
        if (savedZone_) {
            setenv("TZ", savedZone_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
        PackTest::TearDown();
    }
    static void Touch(const fs::path& path, std::time_t utc) {
        fs::last_write_time(
            path, fs::file_time_type::clock::from_sys(std::chrono::system_clock::from_time_t(utc)));
    }
    static std::time_t Seconds(const fs::path& path) {
        return std::chrono::system_clock::to_time_t(
            fs::file_time_type::clock::to_sys(fs::last_write_time(path)));
    }

    std::optional<std::string> savedZone_;
};

TEST_F(PackReadersTest, UnzipAndPythonReadTheZipWithEachFilesOwnTime) {
    std::string notes;
    for (int i = 0; i < 2000; ++i) notes += "Line " + std::to_string(i) + " of the notes.\r\n";
    const struct {
        const char* what;
        std::vector<std::string> names;
    } kits[] = {
        {"ASCII names", {"Notes.txt", "Tool.exe"}},
        {"names beyond ASCII", {"Résumé.txt", "Ελληνικά.txt", "日本語のメモ.txt", "Tool.exe"}},
    };
    for (const auto& kit : kits) {
        SCOPED_TRACE(kit.what);
        fs::remove_all("own");
        fs::remove_all("kit2");
        fs::remove_all("unpacked");
        fs::remove("kit.zip");
        fs::create_directory("own");
        Write("own/Tool.exe", "MZ tool");
        std::string expected;  // Python's lines for the files of --from
        for (std::size_t i = 0; i < kit.names.size(); ++i) {
            const std::string& name = kit.names[i];
            const bool summer = i % 2 == 0;
            if (name != "Tool.exe") Write(fs::path("own") / name, notes);
            // 08:21:35 UTC in July is 10:21:35 summer time; 02:04:06 UTC in January
            // is 03:04:06.
            Touch(fs::path("own") / name, summer ? 1058257295 : 1546394646);
            expected += name + (name == "Tool.exe" ? "|0|" : "|8|") +
                        (summer ? "2003-07-15 10:21:36" : "2019-01-02 03:04:06") + "|20|0|" +
                        std::to_string(fs::file_size(fs::path("own") / name)) + "\n";
        }
        ASSERT_EQ(Run({"--out", "kit2", "--zip", "kit.zip"}), 0) << complained_.str();

        std::string said;
        EXPECT_EQ(Shell("unzip -t kit.zip", said), 0) << said;
        EXPECT_NE(said.find("No errors detected"), std::string::npos) << said;
        ASSERT_EQ(PythonListing("kit.zip", said), 0) << said;
        std::string own;  // the lines of the files of --from, in the zip's order
        std::istringstream lines(said);
        for (std::string line; std::getline(lines, line);) {
            const std::string name = line.substr(0, line.find('|'));
            if (fs::exists(fs::path("own") / name)) own += line + "\n";
        }
        std::string sorted = expected;  // the zip holds --from in name order
        {
            std::vector<std::string> parts;
            std::istringstream in(expected);
            for (std::string line; std::getline(in, line);) parts.push_back(line);
            std::sort(parts.begin(), parts.end());
            sorted.clear();
            for (const auto& part : parts) sorted += part + "\n";
        }
        EXPECT_EQ(own, sorted);

        // Unpacked, every file has its bytes and its own time, to the two seconds
        // the form keeps. (unzip 6.0 reads the names of entries made on MS-DOS or
        // Windows in the OEM code page even when they are marked UTF-8, so only the
        // ASCII kit is unpacked by name.)
        if (kit.names[0] != "Notes.txt") continue;
        ASSERT_EQ(Shell("unzip -q kit.zip -d unpacked", said), 0) << said;
        for (const auto& entry : fs::directory_iterator("kit2")) {
            const fs::path unpacked = "unpacked" / entry.path().filename();
            SCOPED_TRACE(entry.path().string());
            EXPECT_EQ(Read(unpacked), Read(entry.path()));
            const std::time_t later = Seconds(unpacked) - Seconds(entry.path());
            EXPECT_TRUE(later == 0 || later == 1) << later;
        }
    }
}

TEST_F(PackReadersTest, AKitWithAFileOver4GBReadsBackInOtherReaders) {
    // A sparse file: no disk for its zeros, but the kit's copy takes them all.
    constexpr std::uintmax_t kSize = (std::uintmax_t{4} << 30) + (1 << 20);
    const fs::space_info space = fs::space(base_);
    if (space.available < kSize + (std::uintmax_t{512} << 20)) {
        GTEST_SKIP() << "skipped: a kit with a file over 4 GB needs "
                     << (kSize + (std::uintmax_t{512} << 20)) / (1 << 20) << " MB free in " << base_
                     << ", and there are " << space.available / (1 << 20);
    }
    {
        std::ofstream big("own/Big.bin", std::ios::binary);
        big.seekp(static_cast<std::streamoff>(kSize - 10));
        big << "the end.\r\n";
    }
    ASSERT_EQ(fs::file_size("own/Big.bin"), kSize);
    Touch("own/Big.bin", 1058257295);
    ASSERT_EQ(Run({"--out", "kit2", "--zip", "kit.zip"}), 0) << complained_.str();
    fs::remove("own/Big.bin");
    fs::remove_all("kit2");  // the read-back checked it against the kit

    std::string said;
    EXPECT_EQ(Shell("unzip -tq kit.zip", said), 0) << said;
    ASSERT_EQ(PythonListing("kit.zip", said), 0) << said;
    // The central entry's Zip64 field holds the size alone: the deflated zeros fit
    // in 32 bits.
    EXPECT_NE(said.find("Big.bin|8|2003-07-15 10:21:36|45|12|" + std::to_string(kSize) + "\n"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("Tool.exe|0|"), std::string::npos) << said;
}

TEST_F(PackTest, TheCommandLineKeepsItsConventions) {
    const std::string kitpack = Quote(KITPACK_BINARY);
    const struct {
        const char* args;
        int code;
        const char* out;  // standard output from its start
        const char* err;  // standard error from its start
    } cases[] = {
        {"--version", 0, "kitpack 1.0.0\n", ""},
        {"--help", 0, "Usage: kitpack", ""},
        {"--frob", 2, "", "kitpack: unknown option --frob\nUsage: kitpack"},
        {"--from own", 2, "", "kitpack: --from, --name and --out are needed"},
        {"--kit kit --from own --name T --out kit2 --zip kit.zip", 0, "", "copied Mirvane.exe\n"},
        {"--kit kit --from own --name T --out kit3 --zip kit.zip", 1, "",
         "kitpack: --zip kit.zip already exists; kitpack never replaces a file\n"},
        {"--check kit2", 0, "kit: kit2\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const int code = std::system((kitpack + " " + c.args + " >out.txt 2>err.txt").c_str());
        EXPECT_EQ(WEXITSTATUS(code), c.code);
        EXPECT_EQ(Read("out.txt").substr(0, std::strlen(c.out)), c.out);
        EXPECT_EQ(Read("err.txt").substr(0, std::strlen(c.err)), c.err);
        if (*c.out == '\0') {
            EXPECT_EQ(Read("out.txt"), "");
        }
        if (*c.err == '\0') {
            EXPECT_EQ(Read("err.txt"), "");
        }
    }
}

}  // namespace
