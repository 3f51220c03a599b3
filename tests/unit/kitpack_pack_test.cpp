// The packer's tool on real folders: it refuses before it makes anything, leaves
// nothing behind when it fails, and puts a kit and a zip in place only whole.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>

#include "file_places.h"
#include "pack.h"
#include "zip_check.h"
#include "zip_writer.h"

namespace fs = std::filesystem;
using namespace kitpack;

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

    int Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--from", "own", "--name", "My Tool", "--kit", "kit"});
        std::string error;
        auto options = ParseOptions(args, error);
        EXPECT_TRUE(options) << error;
        said_.str("");
        complained_.str("");
        return Pack(*options, options->kit, said_, complained_);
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
        {"names that differ by an accent", {"Été.txt", "Ete.txt"}, {}, ""},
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
    }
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

TEST_F(PackTest, AFailedCopyTakesTheHalfKitAndTheFoldersItMadeAway) {
    // Readable by name, unreadable in fact: the read fails after other files
    // were copied.
    ASSERT_TRUE(fs::exists("/proc/self/clear_refs"));
    fs::create_symlink("/proc/self/clear_refs", "own/zz.bin");
    const auto before = Tree(base_);
    EXPECT_EQ(Run({"--out", "new/deep/kit", "--zip", "kit.zip"}), 1);
    EXPECT_EQ(complained_.str(), "kitpack: cannot copy own/zz.bin\n");
    EXPECT_NE(said_.str().find("copied Tool.exe\n"), std::string::npos);
    EXPECT_EQ(said_.str().find("kit ready"), std::string::npos);
    EXPECT_EQ(Tree(base_), before);
}

}  // namespace
