/*
 * Checks ParseCommandLine against the runtime's splitting rules for quotes, backslashes before
 * quotes and doubled quotes. It also checks that a leading slash or dash marks a switch, whose
 * name is upper-cased and whose value follows "=". The faults for an open quote or an over-long
 * argument are checked too, and so are the usage and unknown-switch helpers.
 */
#include <gtest/gtest.h>

#include "common/command_line.h"

namespace {

// Each argument as "text" for a plain one and "NAME=value" or "NAME" for a switch.
std::vector<std::string> Shown(const CommandLine& line) {
    std::vector<std::string> shown;
    for (const CommandArgument& a : line.arguments)
        shown.push_back(a.isSwitch ? "/" + a.name + (a.hasValue ? "=" + a.value : "") : a.text);
    return shown;
}

}  // namespace

// In the line x a\\"b c" \"d, the two backslashes before a quote become one and the quote opens a
// span, while \" outside quotes gives a literal quote.
TEST(CommandLineTest, SplitsAsTheRuntimeDoesAndTellsSwitchesFromArguments) {
    struct Case {
        const char* line;
        std::vector<std::string> arguments;
    } cases[] = {
        {"Pondrel.exe", {}},
        {"\"C:\\Program Files\\Kit\\Pondrel.exe\"   /s", {"/S"}},
        {"C:\\Kit\\Pondrel.exe /S /Folder=\"My Kit\" -nodesktop", {"/S", "/FOLDER=My Kit", "/NODESKTOP"}},
        {"x /LOG=\"C:\\a b\\log.txt\"", {"/LOG=C:\\a b\\log.txt"}},
        {"x /log=", {"/LOG="}},
        {"x /BACKUP \"before the update\"", {"/BACKUP", "before the update"}},
        // Quoted whole, as tools that quote every argument write it.
        {"x \"/FOLDER=My Tools\" \"-log=a b\"", {"/FOLDER=My Tools", "/LOG=a b"}},
        {"x /RESTORE 202612140930 /nobackup", {"/RESTORE", "202612140930", "/NOBACKUP"}},
        {"x a\\\\\"b c\" \\\"d", {"a\\b c", "\"d"}},
        {"x \"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"x \"\"", {""}},
        {"x - /", {"-", "/"}},
        {"x /?", {"/?"}},
        {"x /Ελληνικά=ναι", {"/Ελληνικά=ναι"}},
    };
    for (const Case& c : cases) {
        CommandLine line = ParseCommandLine(c.line);
        EXPECT_EQ(line.fault, "") << c.line;
        EXPECT_EQ(Shown(line), c.arguments) << c.line;
    }
}

TEST(CommandLineTest, RefusesAnOpenQuoteAndAnArgumentTooLong) {
    EXPECT_EQ(ParseCommandLine("x /FOLDER=\"My Kit").fault,
              "A quotation mark in the command line is not closed.");
    EXPECT_EQ(ParseCommandLine("x /S \"").fault, "A quotation mark in the command line is not closed.");
    CommandLine longest = ParseCommandLine("x /BACKUP " + std::string(kLongestArgument, 'a'));
    EXPECT_EQ(longest.fault, "");
    // An over-long argument fails the whole line and keeps no arguments, while one of exactly
    // kLongestArgument characters passes.
    CommandLine tooLong = ParseCommandLine("x /BACKUP " + std::string(32000, 'a'));
    EXPECT_EQ(tooLong.fault, "An argument of the command line is longer than 2048 characters.");
    EXPECT_TRUE(tooLong.arguments.empty());
}

TEST(CommandLineTest, FindsTheUsageQuestion) {
    EXPECT_TRUE(AsksForUsage(ParseCommandLine("x /S /?")));
    EXPECT_TRUE(AsksForUsage(ParseCommandLine("x -?")));
    EXPECT_TRUE(AsksForUsage(ParseCommandLine("x \"/?\"")));
    EXPECT_FALSE(AsksForUsage(ParseCommandLine("x /S")));
    // The message quotes the switch as typed, "/Quiet", not in the upper-cased form Shown
    // displays.
    EXPECT_EQ(UnknownSwitchFault(ParseCommandLine("x /Quiet").arguments[0]),
              "Unknown switch: /Quiet. Use /? to list the switches.");
}
