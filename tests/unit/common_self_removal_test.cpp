// The self-removal batches, byte for byte: the lines that remove each program stay
// as they always were; between tries the batch pauses, and it gives up in time:
// the programs' own after 120 tries a second apart.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

#include "common/self_removal.h"
#include "doubles/code_pages.h"
#include "doubles/memory_file_system.h"

namespace {

// Everything before the delete of the executable, for either program: the
// programs' 120 tries with a second's pause unless told.
std::string Loop(const std::string& exe, const char* tries = "120", const char* echoes = "2") {
    return std::string(
               "@echo off\r\n"
               "set /a tries=0\r\n"
               ":Holdit\r\n"
               "set /a tries+=1\r\n"
               "if %tries% gtr ") +
           tries +
           " goto :Done\r\n"
           "if %tries% gtr 1 \"%SystemRoot%\\system32\\ping.exe\" -n " +
           echoes +
           " 127.0.0.1 >nul\r\n"
           "del \"" +
           exe + "\"\r\nif exist \"" + exe + "\" goto :Holdit\r\n";
}

TEST(EraseMeBatchTest, ByteForByte) {
    struct Case {
        const char* what;
        EraseMe kind;
        std::string folder, temp, expected;
        EraseMeWait wait = kGiveUpAfterTwoMinutes;
    } cases[] = {
        {"installer", EraseMe::Installer, "C:\\Program Files\\My Kit", "C:\\Temp",
         Loop("C:\\Program Files\\My Kit\\Pondrel.exe") +
             "del \"C:\\Program Files\\My Kit\\Stkit432.dll\"\r\n"
             ":Done\r\n"
             "del \"C:\\Temp\\~eraseme.bat\" |cls\r\n"
             "\r\n"},
        {"installer, bare library, percent signs doubled", EraseMe::InstallerBareLibrary,
         "C:\\100% Kit", "C:\\T%MP%",
         Loop("C:\\100%% Kit\\Pondrel.exe") + "del \"C:\\100%% Kit\\Stkit432\"\r\n"
                                              ":Done\r\n"
                                              "del \"C:\\T%%MP%%\\~eraseme.bat\" |cls\r\n"
                                              "\r\n"},
        {"uninstaller", EraseMe::Uninstaller, "C:\\Mirvane", "C:\\Temp",
         Loop("C:\\Mirvane\\Uninstal.exe") + "cd c:\\\r\n"
                                             "rd  \"C:\\Mirvane\"\r\n"
                                             ":Done\r\n"
                                             "del \"C:\\Temp\\~eraseme.bat\" |cls\r\n"
                                             "\r\n"
                                             "\r\n"},
        {"uninstaller, blanks and percent signs", EraseMe::Uninstaller, "D:\\100% Sure",
         "C:\\Documents and Settings\\%USERNAME%",
         Loop("D:\\100%% Sure\\Uninstal.exe") +
             "cd c:\\\r\n"
             "rd  \"D:\\100%% Sure\"\r\n"
             ":Done\r\n"
             "del \"C:\\Documents and Settings\\%%USERNAME%%\\~eraseme.bat\" |cls\r\n"
             "\r\n"
             "\r\n"},
        {"installer, 3 tries three seconds apart", EraseMe::Installer, "C:\\Kit", "C:\\Temp",
         Loop("C:\\Kit\\Pondrel.exe", "3", "4") + "del \"C:\\Kit\\Stkit432.dll\"\r\n"
                                                  ":Done\r\n"
                                                  "del \"C:\\Temp\\~eraseme.bat\" |cls\r\n"
                                                  "\r\n",
         EraseMeWait{3, 3}},
        {"uninstaller, 12 tries", EraseMe::Uninstaller, "C:\\Kit", "C:\\Temp",
         Loop("C:\\Kit\\Uninstal.exe", "12") + "cd c:\\\r\n"
                                               "rd  \"C:\\Kit\"\r\n"
                                               ":Done\r\n"
                                               "del \"C:\\Temp\\~eraseme.bat\" |cls\r\n"
                                               "\r\n"
                                               "\r\n",
         EraseMeWait{12, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EraseMeBatch(c.kind, c.folder, c.temp, c.wait), c.expected) << c.what;
    }
}

TEST(EraseMeBatchTest, EscapePercentDoublesEachOne) {
    EXPECT_EQ(EscapePercent(""), "");
    EXPECT_EQ(EscapePercent("%"), "%%");
    EXPECT_EQ(EscapePercent("a%%b%"), "a%%%%b%%");
    EXPECT_EQ(EscapePercent("no percent"), "no percent");
}

// What the plan needs of Windows: an OEM code page and the short forms a volume
// keeps.
class FakeSelfRemovalSystem final : public SelfRemovalSystem {
  public:
    std::string EnvironmentVariable(const std::string& name) override {
        return name == "Temp" ? temp : std::string();
    }
    std::string SystemTempFolder() override { return "C:\\Windows\\Temp"; }
    const CodePage& Oem() override { return OemLettersPage(); }
    std::optional<std::string> ShortPath(const std::string& path) override {
        asked.push_back(path);
        auto it = shortPaths.find(path);
        if (it == shortPaths.end()) return std::nullopt;
        return it->second;
    }
    bool SelfRemovable() override { return true; }
    // The batches a test holds as running keep their files.
    BatchWrite WriteBatch(FileSystem& fs, const std::string& path,
                          const std::string& text) override {
        if (runningBatches.count(path)) return BatchWrite::Taken;
        return fs.TryWrite(path, text) ? BatchWrite::Failed : BatchWrite::Written;
    }
    bool StartHidden(const std::string& path) override {
        started.push_back(path);
        return true;
    }

    std::set<std::string> runningBatches;
    std::string temp = "C:\\Temp";
    std::map<std::string, std::string> shortPaths;
    std::vector<std::string> asked;
    std::vector<std::string> started;
};

// Greek, Polish and curly quotes have no form in the OEM page: the batch takes the
// short form where the volume keeps one, and gives up only when there is none or
// when it still does not fit.
TEST(PlanSelfRemovalTest, APathOutsideTheOemCodePageTakesItsShortForm) {
    const std::string greek = "C:\\\xCE\x9A\xCE\xB9\xCF\x84";             // Κιτ
    const std::string polish = "C:\\Users\\\xC5\x81ukasz\\Temp";          // Łukasz
    const std::string quotes = "C:\\Kit \xE2\x80\x9C&md x&\xE2\x80\x9D";  // “&md x&”
    struct Case {
        const char* what;
        std::string folder, temp;
        std::map<std::string, std::string> shortPaths;
        std::optional<std::pair<std::string, std::string>> batchPaths;  // nullopt: by hand
    } cases[] = {
        {"a folder that fits is taken as it is, short form or not",
         "C:\\Caf\xC3\xA9 100%",
         "C:\\Temp",
         {{"C:\\Caf\xC3\xA9 100%", "C:\\CAF~1"}},
         std::pair{"C:\\Caf\x82 100%", "C:\\Temp"}},
        {"a Greek folder with a short form",
         greek,
         "C:\\Temp",
         {{greek, "C:\\9B3D~1"}},
         std::pair{"C:\\9B3D~1", "C:\\Temp"}},
        {"a Polish Temp with a short form",
         "C:\\Kit",
         polish,
         {{polish, "C:\\Users\\UKASZ~1\\Temp"}},
         std::pair{"C:\\Kit", "C:\\Users\\UKASZ~1\\Temp"}},
        {"curly quotes with a short form",
         quotes,
         "C:\\Temp",
         {{quotes, "C:\\KITMDX~1"}},
         std::pair{"C:\\KITMDX~1", "C:\\Temp"}},
        {"a Greek folder without a short form", greek, "C:\\Temp", {}, std::nullopt},
        {"a Polish Temp without a short form", "C:\\Kit", polish, {}, std::nullopt},
        {"a volume without short names gives the long form back",
         greek,
         "C:\\Temp",
         {{greek, greek}},
         std::nullopt},
        {"a short form with a look-alike still fails",
         quotes,
         "C:\\Temp",
         {{quotes, "C:\\K\xE2\x80\x9CT~1"}},
         std::nullopt},
        {"a short form of a Temp with a line end still fails",
         "C:\\Kit",
         "C:\\T\r\nx",
         {{"C:\\T\r\nx", "C:\\T\r\nx"}},
         std::nullopt},
    };
    for (const auto& c : cases) {
        MemoryFileSystem fs;
        FakeSelfRemovalSystem system;
        system.temp = c.temp;
        system.shortPaths = c.shortPaths;
        fs.AddFolder(c.temp);
        fs.AddFile(c.folder + "\\Uninstal.exe", "", attr::kReadOnly | attr::kArchive);
        const SelfRemovalPlan plan =
            PlanSelfRemoval(fs, system, c.folder, EraseMe::Uninstaller, kGiveUpAfterTwoMinutes);
        if (!c.batchPaths) {
            EXPECT_EQ(plan.outcome, SelfRemovalPlan::Outcome::Unwritable) << c.what;
            EXPECT_EQ(fs.AttributesOf(c.folder + "\\Uninstal.exe"),
                      attr::kReadOnly | attr::kArchive)
                << c.what << ": nothing is touched before the user is told";
            continue;
        }
        EXPECT_EQ(plan.outcome, SelfRemovalPlan::Outcome::Batch) << c.what;
        // The batch is written where Temp is, under its own name.
        EXPECT_EQ(plan.batchPath, c.temp + "\\~eraseme.bat") << c.what;
        EXPECT_EQ(plan.text, EraseMeBatch(EraseMe::Uninstaller, c.batchPaths->first,
                                          c.batchPaths->second, kGiveUpAfterTwoMinutes))
            << c.what;
    }
}

// A path that fits as it is keeps its bytes: the short form is not even asked.
TEST(PlanSelfRemovalTest, APathThatFitsNeverAsksForItsShortForm) {
    MemoryFileSystem fs;
    FakeSelfRemovalSystem system;
    fs.AddFolder("C:\\Temp");
    fs.AddFile("C:\\Program Files\\Kit\\Pondrel.exe");
    PlanSelfRemoval(fs, system, "C:\\Program Files\\Kit", EraseMe::Installer,
                    kGiveUpAfterTwoMinutes);
    EXPECT_TRUE(system.asked.empty());
}

// cmd reads a batch line by line while it runs: a name a running batch holds is
// never written again, and the batch takes the first free numbered name, which
// its last line deletes. An ended batch's file is replaced. Lines that remove
// the program stay as they are.
TEST(StartSelfRemovalTest, ABatchStillRunningKeepsItsNameAndTheNextTakesANumberedOne) {
    struct Case {
        const char* what;
        std::vector<std::string> running;  // names in C:\Temp held by running batches
        std::vector<std::string> ended;    // names in C:\Temp left by ended batches
        std::optional<std::string> taken;  // nullopt: no batch at all
    } cases[] = {
        {"nothing there", {}, {}, "~eraseme.bat"},
        {"an ended batch's file", {}, {"~eraseme.bat"}, "~eraseme.bat"},
        {"one running", {"~eraseme.bat"}, {}, "~eraseme2.bat"},
        {"two running, one ended",
         {"~eraseme.bat", "~eraseme2.bat"},
         {"~eraseme3.bat"},
         "~eraseme3.bat"},
        {"a gap", {"~eraseme.bat", "~eraseme3.bat"}, {}, "~eraseme2.bat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFileSystem fs;
        FakeSelfRemovalSystem system;
        fs.AddFolder("C:\\Temp");
        fs.AddFile("C:\\Kit\\Uninstal.exe");
        for (const auto& name : c.running) {
            fs.AddFile("C:\\Temp\\" + name, "running " + name);
            system.runningBatches.insert("C:\\Temp\\" + name);
        }
        for (const auto& name : c.ended) fs.AddFile("C:\\Temp\\" + name, "ended " + name);
        const SelfRemovalPlan plan =
            PlanSelfRemoval(fs, system, "C:\\Kit", EraseMe::Uninstaller, kGiveUpAfterTwoMinutes);
        EXPECT_TRUE(StartSelfRemoval(fs, system, plan));

        for (const auto& name : c.running)
            EXPECT_EQ(fs.Content("C:\\Temp\\" + name), "running " + name);
        const std::string path = "C:\\Temp\\" + *c.taken;
        EXPECT_EQ(system.started, std::vector<std::string>{path});
        const std::string text = fs.Content(path);
        EXPECT_EQ(text, EraseMeBatch(EraseMe::Uninstaller, "C:\\Kit", "C:\\Temp",
                                     kGiveUpAfterTwoMinutes, *c.taken));
        EXPECT_NE(text.find("\r\ndel \"" + path + "\" |cls\r\n"), std::string::npos);
        // Only the last line names the batch.
        std::string same = plan.text;
        same.replace(same.find("~eraseme.bat"), 12, *c.taken);
        EXPECT_EQ(text, same);
    }

    // With every name held, nothing is written or started.
    MemoryFileSystem fs;
    FakeSelfRemovalSystem system;
    fs.AddFolder("C:\\Temp");
    fs.AddFile("C:\\Kit\\Uninstal.exe");
    for (int number = 1; number <= kLastEraseMeNumber; ++number) {
        system.runningBatches.insert("C:\\Temp\\" + EraseMeName(number));
    }
    EXPECT_FALSE(StartSelfRemoval(
        fs, system,
        PlanSelfRemoval(fs, system, "C:\\Kit", EraseMe::Uninstaller, kGiveUpAfterTwoMinutes)));
    EXPECT_TRUE(system.started.empty());
    EXPECT_TRUE(fs.Names("C:\\Temp").empty());
}

}  // namespace
