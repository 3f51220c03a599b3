#pragma once
#include <string>
#include <string_view>
#include <vector>

// A command line in Windows' usual form, as the silent runs take it: switches begin
// with "/" or "-" in any letter case, quoted or not, a switch's value follows "="
// (/LOG="a b"), and other arguments stand alone. Quotes follow the runtime's rules
// (\" is a quote, "" inside quotes is one quote), so a line that works for other
// programs works here.

struct CommandArgument {
    std::string text;      // the argument with its quotes taken off
    bool isSwitch = false; // begins with "/" or "-", quoted or not
    std::string name;      // a switch's name in capitals, without its "=value"
    bool hasValue = false; // the switch was written name=value
    std::string value;     // the switch's value, quotes taken off
};

struct CommandLine {
    std::vector<CommandArgument> arguments;
    std::string fault;  // why the line cannot be used; empty when it can
};

// No argument of ours is this long: a note, a folder or backup name, a log path.
inline constexpr size_t kLongestArgument = 2048;

// The arguments after the program's own name, which `line` starts with as
// GetCommandLine gives it.
CommandLine ParseCommandLine(std::string_view line);

// True when the line asks for the usage text: "/?" or "-?" anywhere.
bool AsksForUsage(const CommandLine& line);

// The fault text for a switch the program does not know.
std::string UnknownSwitchFault(const CommandArgument& argument);
