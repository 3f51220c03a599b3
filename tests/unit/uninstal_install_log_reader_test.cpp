#include <gtest/gtest.h>

#include <cstdio>

#include "doubles/sealed_log.h"
#include "install_log_reader.h"

namespace {

using uninstal::CheckLogLength;
using uninstal::InstallLog;
using uninstal::LeadingNumber;
using uninstal::ReadInstallLog;

const std::string kHeader = kLogHeader;

// A log of exactly the given length before sealing, padded with a comment line.
std::string LogOfLength(std::size_t length) {
    std::string text = kHeader + "\r\nName<Caption\r\n";
    std::string pad(length - text.size() - 2, 'x');
    return text + pad + "\r\n";
}

TEST(InstallLogReaderTest, AcceptsOnlyAHeaderWithAMatchingLength) {
    const std::string plain = kHeader + "\r\nMirvane<Caption\r\nMirvane.exe<DeleteFile\r\n";
    struct Case {
        const char* what;
        std::string bytes;
        bool accepted;
    } cases[] = {
        {"sealed", Sealed(plain), true},
        {"header on a later line", Sealed("\r\nName<Caption\r\n" + kHeader + "\r\n"), true},
        {"header inside a longer line", Sealed("before " + kHeader + " after\r\n"), true},
        {"header in lower case",
         Sealed("*** do not edit or delete this installation log file ***\r\n"), false},
        {"no header", Sealed("Name<Caption\r\n"), false},
        {"a second trailer", Sealed(Sealed(plain) + "More.lnk<StartMenuLink\r\n"), true},
        {"no trailer", plain, false},
        {"one byte added", Sealed(plain) + "x", false},
        {"one byte taken away", Sealed(plain).substr(1), false},
        {"a line added by hand", Sealed(plain) + "Extra<DeleteFile\r\n", false},
        {"empty file", "", false},
        {"99,999 bytes", Sealed(LogOfLength(99989)), true},
        {"100,001 bytes", Sealed(LogOfLength(99990)), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadInstallLog(c.bytes).Accepted(), c.accepted) << c.what;
    }
    EXPECT_EQ(Sealed(LogOfLength(99989)).size(), 99999u);
    EXPECT_EQ(Sealed(LogOfLength(99990)).size(), 100001u);
}

TEST(InstallLogReaderTest, TakesTheHeaderLineWhole) {
    EXPECT_EQ(ReadInstallLog("x " + kHeader + " y\r\n").header, "x " + kHeader + " y");
    EXPECT_EQ(ReadInstallLog("").header, "");
}

TEST(InstallLogReaderTest, ValuesAreTheUntrimmedTextBeforeTheirTag) {
    InstallLog log = ReadInstallLog(
        " My Program <Caption\r\n"
        "  two blanks.txt <DeleteFile\r\n"
        "<DeleteFile\r\n"
        "a.txt<DeleteFile whatever follows\r\n"
        "a.txt<DeleteFile\r\n"
        "One.lnk<StartMenuLink\r\n"
        "Two.lnk<StartMenuLink\r\n"
        "One.lnk<StartMenuLink\r\n"
        "Desk.lnk<DeskTopLink\r\n"
        "C:\\Users\\me\\Desktop<DeskTopPath\r\n"
        "First<StartMenuFolder\r\n"
        "Second <StartMenuFolder\r\n"
        "C:\\Start Menu\\Programs<StartMenuPath\r\n"
        "name<caption\r\n"
        "lower.txt<deletefile\r\n"
        "lower<startmenufolder\r\n");
    EXPECT_EQ(log.displayName, " My Program ");
    EXPECT_EQ(log.deleteFiles,
              (std::vector<std::string>{"  two blanks.txt ", "", "a.txt", "a.txt"}));
    EXPECT_EQ(log.startMenuLinks, (std::vector<std::string>{"One.lnk", "Two.lnk", "One.lnk"}));
    EXPECT_EQ(log.desktopLink, "Desk.lnk");
    EXPECT_EQ(log.desktopPath, "C:\\Users\\me\\Desktop");
    EXPECT_EQ(log.startMenuFolder, "Second ");
    EXPECT_EQ(log.startMenuPath, "C:\\Start Menu\\Programs");
}

TEST(InstallLogReaderTest, ALineCountsForEveryTagItHoldsEachCutAtItsOwn) {
    InstallLog log = ReadInstallLog("a<DeleteFile b<StartMenuLink\r\n");
    EXPECT_EQ(log.deleteFiles, (std::vector<std::string>{"a"}));
    EXPECT_EQ(log.startMenuLinks, (std::vector<std::string>{"a<DeleteFile b"}));
}

TEST(InstallLogReaderTest, LinesEndAtCrLfOrALoneCrButNotALoneLf) {
    InstallLog log = ReadInstallLog("a<DeleteFile\rb\nc<DeleteFile\r\nd<DeleteFile");
    EXPECT_EQ(log.deleteFiles, (std::vector<std::string>{"a", "b\nc", "d"}));
}

TEST(InstallLogReaderTest, LeadingNumberReadsANumericPrefix) {
    struct Case {
        const char* text;
        double number;
    } cases[] = {
        {"00310\r\n", 310}, {"99999\r\n", 99999},
        {" \t\n42x", 42},   {"\r\n12345", 0},
        {"#00310\r", 0},    {"", 0},
        {"-7", -7},         {"+8", 8},
        {"1.5\r\n", 1.5},   {".5", 0.5},
        {"1e3", 1000},      {"2D2", 200},
        {"3e", 3},          {"12 34", 12},
        {"-", 0},           {".", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(LeadingNumber(c.text), c.number) << c.text;
}

TEST(InstallLogReaderTest, CheckLogLengthLooksAtTheLastSevenCharactersOnly) {
    EXPECT_TRUE(CheckLogLength("anything at all\r\n#00024\r\n", 24));
    EXPECT_FALSE(CheckLogLength("anything at all\r\n#00024\r\n", 25));
    EXPECT_TRUE(CheckLogLength("12", 12));  // shorter than seven: the whole text
    EXPECT_TRUE(CheckLogLength("999999900024\r\n", 24));
    EXPECT_TRUE(CheckLogLength("", 0));
}

}  // namespace
