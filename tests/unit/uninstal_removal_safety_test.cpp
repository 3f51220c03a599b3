/*
 * Checks the three name filters the uninstaller applies to install-log values, each against a
 * table of inputs and the answer it must give. IsSafeDeleteFile judges a relative path inside the
 * program folder. IsSafeLinkName judges a bare shortcut name. IsSafeFolderName judges a single
 * Start Menu folder name. Each test loops over its own table and reports the quoted value of any
 * row that gives the wrong answer.
 */
#include <gtest/gtest.h>

#include "removal_safety.h"

namespace {

using uninstal::IsSafeDeleteFile;
using uninstal::IsSafeFolderName;
using uninstal::IsSafeLinkName;

// One row of a table: the value handed to a filter and the answer it must give.
struct Case {
    std::string value;
    bool safe;
};

TEST(RemovalSafetyTest, FilesToDeleteStayInsideTheProgramFolder) {
    const Case cases[] = {
        {"Mirvane.exe", true},
        {"Mirvane Help.hlp", true},
        {" leading blank.txt", true},
        {"Data\\Settings.ini", true},
        {"Data/Settings.ini", true},
        {"Data\\\\Settings.ini", true},
        // One file each: a wildcard would match the user's own files.
        {"*.tmp", false},
        {"*.*", false},
        {"?", false},
        {"Data\\*.*", false},
        {"Logs\\old?.log", false},
        {"Notes<txt", false},
        {"Notes>txt", false},
        {"Notes\"txt", false},
        {"", false},
        {"..\\outside.txt", false},
        {"..", false},
        {"Data\\..\\..\\outside.txt", false},
        {"Data/../../outside.txt", false},
        {"... \\outside.txt", false},
        {".. \\outside.txt", false},
        {" ..\\outside.txt", false},
        {".\\Mirvane.exe", true},
        {"Data\\.", false},
        {".", false},
        {"C:\\victim.txt", false},
        {"C:victim.txt", false},
        {"Mirvane.exe:stream", false},
        {"\\victim.txt", false},
        {"/victim.txt", false},
        {"\\\\server\\share\\victim.txt", false},
        {"\\\\?\\C:\\victim.txt", false},
        {"Data\\", false},
        {"Data/", false},
        {"*\\victim.txt", false},
        {"Da?a\\victim.txt", false},
        {"Data<\\victim.txt", false},
        {"a|b", false},
        {std::string("a\tb"), false},
        {std::string("a\0b", 3), false},
    };
    // Quoting the streamed value makes leading blanks visible when a row fails.
    for (const auto& c : cases)
        EXPECT_EQ(IsSafeDeleteFile(c.value), c.safe) << '"' << c.value << '"';
}

TEST(RemovalSafetyTest, ShortcutsArePlainNamesEndingInLnk) {
    // Only a name with no separator, drive, wildcard or quote counts, and the .lnk ending is
    // matched in any letter case. A bare .lnk passes, while .lnk in the middle of a name does not.
    const Case cases[] = {
        {"Mirvane.lnk", true},
        {"Mirvane Help.lnk", true},
        {"Shout.LNK", true},
        {".lnk", true},
        {"", false},
        {"Mirvane", false},
        {"Mirvane.lnk.exe", false},
        {"Mirvane.exe", false},
        {"..\\Mirvane.lnk", false},
        {"Sub\\Mirvane.lnk", false},
        {"Sub/Mirvane.lnk", false},
        {"C:\\Mirvane.lnk", false},
        {"C:Mirvane.lnk", false},
        {"*.lnk", false},
        {"Mirv?ne.lnk", false},
        {"Mirvane>.lnk", false},
        {"\"Mirvane\".lnk", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSafeLinkName(c.value), c.safe) << '"' << c.value << '"';
}

TEST(RemovalSafetyTest, TheStartMenuFolderIsOnePlainName) {
    // A folder name must be one component. Names made only of dots, even with blanks around them,
    // are refused, as is any separator, drive or wildcard. Blanks and dots inside a real name are
    // kept.
    const Case cases[] = {
        {"Mirvane", true},      {"Mirvane IE Settings", true},
        {"Tools 2.0", true},    {"", false},
        {".", false},           {"..", false},
        {"...", false},         {" .. ", false},
        {"..\\..", false},      {"Mirvane\\Sub", false},
        {"Mirvane/Sub", false}, {"\\Mirvane", false},
        {"C:\\Windows", false}, {"C:", false},
        {"*", false},           {"Mirv?ne", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSafeFolderName(c.value), c.safe) << '"' << c.value << '"';
}

}  // namespace
