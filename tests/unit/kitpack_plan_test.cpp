// The packer's tool writes what the installer and the uninstaller read back, and
// refuses what they would refuse or mishandle later.
#include <gtest/gtest.h>

#include <sstream>

#include "install_log_reader.h"
#include "kit_plan.h"
#include "links_script.h"
#include "windows_names.h"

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
        {"folder with a trailing dot",
         {"--folder", "Tools."},
         "the Start Menu folder \"Tools.\" ends in a dot or a blank"},
        {"folder with a trailing blank",
         {"--folder", "Tools "},
         "the Start Menu folder \"Tools \" ends in a dot or a blank"},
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
        {"a device as folder",
         {"--folder", "con"},
         "the Start Menu folder \"con\" is a name Windows"},
        {"a device with an extension as folder",
         {"--folder", "Nul.Tools"},
         "the Start Menu folder \"Nul.Tools\" is a name Windows"},
        {"a device as shortcut name",
         {"--link", "Tool.exe=com9"},
         "the shortcut name \"com9\" is a"},
        {"a device with blanks and dots as desktop shortcut",
         {"--desktop", "Tool.exe=PRN ."},
         "the shortcut name \"PRN .\" is a name Windows"},
        {"a superscript port as shortcut name",
         {"--link", "Tool.exe=LPT\xC2\xB2"},
         "the shortcut name \"LPT\xC2\xB2\" is a name Windows"},
        {"a tab in the name", {"--name", "A\tB", "--folder", "AB"}, "the name holds a control"},
        {"a DEL in a shortcut name",
         {"--link", "Tool.exe=A\x7F"},
         "the shortcut name \"A\\x7F\" holds a control character (code 127)"},
        {"a C1 control in the folder",
         {"--folder", "A\xC2\x85"},
         "the folder holds a control character (code 133)"},
        {"a name that is not UTF-8",
         {"--name", "Caf\xE9", "--folder", "F"},
         "the name is not UTF-8"},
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

// The uninstaller deletes exactly the name its log gives: a name Windows cannot
// hold would be a pattern that takes the user's files (*.txt), or another file
// once Windows has trimmed it (readme.txt.).
TEST(KitPlanTest, RefusesFileNamesWindowsCannotHold) {
    const std::string notAllowed = ", which Windows does not allow in a file name";
    const std::string drops = " ends in a dot or a blank, which Windows drops from a file name";
    const std::pair<const char*, std::string> cases[] = {
        {"*.txt", "the file name \"*.txt\" holds \"*\"" + notAllowed},
        {"*.*", "the file name \"*.*\" holds \"*\"" + notAllowed},
        {"?.txt", "the file name \"?.txt\" holds \"?\"" + notAllowed},
        {"My>Notes.txt", "the file name \"My>Notes.txt\" holds \">\"" + notAllowed},
        {"My\"Notes.txt", "the file name \"My\"Notes.txt\" holds \"\"\"" + notAllowed},
        {"a:b.txt", "the file name \"a:b.txt\" holds \":\"" + notAllowed},
        {"a|b.txt", "the file name \"a|b.txt\" holds \"|\"" + notAllowed},
        {"a\\b.txt", "the file name \"a\\b.txt\" holds \"\\\"" + notAllowed},
        {"My<Notes.txt", "the file name \"My<Notes.txt\" holds a \"<\", which ends a value"},
        {"a\x01.txt", "the file name \"a\\x01.txt\" holds a control character (code 1)"},
        {"readme.txt.", "the file name \"readme.txt.\"" + drops},
        {"notes.txt ", "the file name \"notes.txt \"" + drops},
        {"notes. . ", "the file name \"notes. . \"" + drops},
        {" leading blank.txt", ""},
        {".hidden", ""},
        {"R\xC3\xA9sum\xC3\xA9 v1.0.txt", ""},
    };
    const Options options = Packed();
    for (const auto& [name, refusal] : cases) {
        std::vector<std::string> files = Files();
        files.push_back(name);
        EXPECT_EQ(RefusalOf(options, files), refusal) << '"' << name << '"';
    }
}

TEST(KitPlanTest, TheCommandLineMistakesAreNamed) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--from", "own", "--name", "A"}, "--from, --name and --out are needed"},
        {{"--link", "no-equals"}, "--link takes TARGET=NAME"},
        {{"--frob", "x"}, "unknown option --frob"},
        {{"--frob"}, "unknown option --frob"},
        {{"--from", "own", "-v"}, "unknown option -v"},
        {{"stray"}, "unknown argument stray"},
        {{"--out"}, "--out needs a value"},
    };
    for (const auto& [args, message] : cases) {
        std::string error;
        EXPECT_FALSE(ParseOptions(args, error));
        EXPECT_EQ(error.rfind(message, 0), 0u) << error;
    }
    std::string error;
    EXPECT_TRUE(ParseOptions({"--help"}, error)->help);
    EXPECT_TRUE(ParseOptions({"--version"}, error)->version);
    EXPECT_EQ(ParseOptions({"--check", "kit"}, error)->check, "kit");
}

TEST(KitPlanTest, TheLogLimitCountsTheBytesAsWritten) {
    // A name of this length passes as ASCII; with one letter beyond ASCII the log
    // gains a mark and a byte, and crosses the limit by one.
    Options options = Packed();
    options.links.clear();
    options.desktop.reset();
    options.folder = "F";
    std::size_t fits = 1;  // the longest ASCII name that passes
    for (std::size_t refused = 99999; refused - fits > 1;) {
        const std::size_t size = (fits + refused) / 2;
        options.name = std::string(size, 'x');
        (RefusalOf(options, Files()).empty() ? fits : refused) = size;
    }
    options.name = std::string(fits, 'x');
    EXPECT_EQ(RefusalOf(options, Files()), "");
    options.name = std::string(fits - 2, 'x') + "\xC3\xA9";  // the same bytes, one letter é
    const std::string log = InstallLogText(options.name, Files());
    EXPECT_EQ(log.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(RefusalOf(options, Files()), "");
    options.name = std::string(fits - 1, 'x') + "\xC3\xA9";
    EXPECT_EQ(RefusalOf(options, Files()).rfind("the install log could grow", 0), 0u);
}

}  // namespace
