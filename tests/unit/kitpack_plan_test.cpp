// The packer's tool writes what the installer and the uninstaller read back, and
// refuses what they would refuse or mishandle later.
#include <gtest/gtest.h>

#include "install_log_reader.h"
#include "kit_plan.h"
#include "links_script.h"
#include "zip_writer.h"

using namespace kitpack;

namespace {

std::vector<std::string> Files() {
    std::vector<std::string> files = kKitFiles;
    for (const char* own : {"Readme.txt", "Tool.exe", "Links.lst", "Instal.log"})
        files.push_back(own);
    return files;
}

Options Packed() {
    std::string error;
    auto options = ParseOptions(
        {"--from", "own", "--name", "My Tool", "--folder", "My Tools", "--link", "Tool.exe=My Tool",
         "--link", "Readme.txt=Read me", "--desktop", "Tool.exe=My Tool", "--out", "kit"},
        error);
    EXPECT_TRUE(options) << error;
    return *options;
}

TEST(KitPlanTest, TheScriptReadsBackThroughTheInstaller) {
    const Options options = Packed();
    const std::string script = LinksScriptText(options);
    EXPECT_EQ(script,
              "Tool.exe<StartMenu>My Tool\r\nReadme.txt<StartMenu>Read me\r\n"
              "Tool.exe<Desktop>My Tool\r\nMy Tools<StartMenuFolder\r\n");
    auto read = pondrel::ParseLinksScript(script);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->links,
              (std::vector<pondrel::Shortcut>{{"Tool.exe", "My Tool"}, {"Readme.txt", "Read me"}}));
    EXPECT_EQ(read->desktopTarget, "Tool.exe");
    EXPECT_EQ(read->desktopLinkName, "My Tool");
    EXPECT_EQ(read->folderNames, std::vector<std::string>{"My Tools"});
    EXPECT_EQ(RefusalOf(options, Files()), "");
}

TEST(KitPlanTest, TheLogReadsBackThroughTheUninstaller) {
    const std::string log = InstallLogText("My Tool", Files());
    EXPECT_EQ(
        log.rfind("*** DO NOT EDIT OR DELETE THIS INSTALLATION LOG FILE ***\r\nMy Tool<Caption\r\n",
                  0),
        0u);
    EXPECT_EQ(log.substr(log.size() - 2), "\r\n");
    auto read = uninstal::ReadInstallLog(log);
    EXPECT_FALSE(read.header.empty());
    EXPECT_EQ(read.displayName, "My Tool");
    EXPECT_EQ(read.deleteFiles, Files());
    EXPECT_FALSE(read.lengthMatches) << "sealed only by the installer";
}

TEST(KitPlanTest, RefusesWhatTheProgramsWouldRefuseLater) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* refusal;  // the start of the reason
    } cases[] = {
        {"nine shortcuts",
         {"--link", "Tool.exe=1", "--link", "Tool.exe=2", "--link", "Tool.exe=3", "--link",
          "Tool.exe=4", "--link", "Tool.exe=5", "--link", "Tool.exe=6", "--link", "Tool.exe=7",
          "--link", "Tool.exe=8", "--link", "Tool.exe=9"},
         "at most 8 Start Menu shortcuts"},
        {"folder with a refused character", {"--folder", "Tools;Extras"}, "the Start Menu folder"},
        {"name as folder with a slash", {"--name", "A/B"}, "the Start Menu folder"},
        {"folder with a leading blank", {"--folder", " Tools"}, "the Start Menu folder"},
        {"a \"<\" in the name", {"--name", "A<B", "--folder", "AB"}, "the name holds a \"<\""},
        {"a \"<\" in a shortcut name",
         {"--link", "Tool.exe=A<B"},
         "the shortcut name \"A<B\" holds"},
        {"a shortcut name with a refused character",
         {"--link", "Tool.exe=A?B"},
         "the shortcut name"},
        {"a target the kit does not ship", {"--link", "Other.exe=Other"}, "the shortcut target"},
        {"a log past the sealing limit",
         {"--name", std::string(99900, 'x'), "--folder", "F"},
         "the install log could grow"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--from", "own", "--name", "My Tool", "--out", "kit"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string error;
        auto options = ParseOptions(args, error);
        ASSERT_TRUE(options) << c.name << ": " << error;
        EXPECT_EQ(RefusalOf(*options, Files()).rfind(c.refusal, 0), 0u)
            << c.name << ": " << RefusalOf(*options, Files());
    }
}

TEST(KitPlanTest, TheCommandLineMistakesAreNamed) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--from", "own", "--name", "A"}, "--from, --name and --out are needed"},
        {{"--link", "no-equals"}, "--link takes TARGET=NAME"},
        {{"--frob", "x"}, "unknown option --frob"},
        {{"--out"}, "--out needs a value"},
    };
    for (const auto& [args, message] : cases) {
        std::string error;
        EXPECT_FALSE(ParseOptions(args, error));
        EXPECT_EQ(error.rfind(message, 0), 0u) << error;
    }
    std::string error;
    EXPECT_TRUE(ParseOptions({"--help"}, error)->help);
    EXPECT_EQ(ParseOptions({"--check", "kit"}, error)->check, "kit");
}

TEST(KitPlanTest, TheZipHoldsEachFileStored) {
    const std::string zip = ZipArchive({{"a.txt", "hello"}, {"Links.lst", ""}});
    EXPECT_EQ(zip.substr(0, 4), std::string("PK\x03\x04", 4));
    EXPECT_NE(zip.find("a.txthello"), std::string::npos);
    // CRC-32 of "hello" is 0x3610A686, little-endian after the method and time.
    EXPECT_NE(zip.find(std::string("\x86\xA6\x10\x36", 4)), std::string::npos);
    EXPECT_EQ(zip.substr(zip.size() - 22, 4), std::string("PK\x05\x06", 4));
    EXPECT_EQ(static_cast<unsigned char>(zip[zip.size() - 12]), 2u) << "two entries";
}

}  // namespace
