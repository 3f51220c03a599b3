#pragma once
#include <string>

#include "common/command_line.h"
#include "common/run_report.h"
#include "frm_keldor_core.h"

// Mirvane run from a command line, with nobody at the screen: a backup, a
// restore, a comparison or the list, through the window's own commands, whose
// boxes are written to the report instead of shown.

// What the process's token holds.
class TokenRights {
  public:
    virtual ~TokenRights() = default;
    // The token's user is the system account (S-1-5-18).
    virtual bool IsSystemAccount() = 0;
    // The token holds administrator rights now (elevated).
    virtual bool IsElevated() = 0;
};

// Where the lines go: the report, and the log once opened.
class SilentOutput : public RunReport {
  public:
    // Opens the log for appending, made when missing: 0, or Windows' error.
    virtual ErrorCode OpenLog(const std::string& path) = 0;
};

enum class SilentCommand { Window, Usage, Backup, Restore, Compare, List };

struct SilentRequest {
    SilentCommand command = SilentCommand::Window;
    bool hasNote = false;
    std::string note;
    std::string backup;  // a folder name, a label as the list shows it, or LATEST
    bool noBackup = false;
    bool hasLog = false;
    std::string log;
    // The window started again with administrator rights: it does not ask again.
    bool elevatedStart = false;
    std::string fault;  // why the line cannot be used; empty when it can
};

// The switch a windowed start is started again with, elevated.
inline constexpr char kElevatedSwitch[] = "/ELEVATED";

// Checks the whole line, purely: nothing is read or opened.
SilentRequest ReadSilentLine(const CommandLine& line);

// The usage text, lines joined by CR LF.
std::string MirvaneUsage();

struct SilentPorts {
    FileSystem& fs;
    ProcessRunner& runner;
    Registry& registry;
    SideWork& side;
    FileHold& hold;
    Clock& clock;
    RestoreLock& restoreLock;
    const CodePage& ansi;
    MonthNames months;
    std::string programFolder;
    TokenRights& rights;
    SilentOutput& output;
};

// Runs a checked request other than Window and Usage to its end: the exit code.
int RunSilent(const SilentRequest& request, SilentPorts ports);
