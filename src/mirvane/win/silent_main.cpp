/*
 * Windows side of a command-line run: checks the process token for the system account or
 * elevation, can start the program again through the shell's administrator prompt, and builds the
 * Windows ports that RunSilent works through. RunFromCommandLine answers a parse fault or a usage
 * request itself, before any port is made, and hands every other request to RunSilent.
 */
#include "silent_main.h"

#include <windows.h>

#include <shellapi.h>

#include "common/exit_codes.h"
#include "common/win/code_page_win.h"
#include "common/win/file_system_win.h"
#include "common/win/process_win.h"
#include "common/win/run_report_win.h"
#include "common/win/unique_handle.h"
#include "common/win/wide_text.h"
#include "file_hold_win.h"
#include "keldor_ports_win.h"
#include "process_runner_win.h"
#include "registry_win.h"
#include "side_work_win.h"

namespace mirvane {

namespace {

// When OpenProcessToken fails, the token stays null and the handle returned is empty; both token
// checks test it first and answer false.
UniqueHandle OwnToken() {
    HANDLE token = nullptr;
    OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token);
    return UniqueHandle(token);
}

// Lines and the log go to RunReportWin; HasOutput tells the usage request whether it has somewhere
// to write or must fall back to a message box.
class SilentOutputWin final : public SilentOutput {
  public:
    void Line(std::string_view text) override { report_.Line(text); }
    ErrorCode OpenLog(const std::string& path) override { return report_.OpenLog(path); }
    bool HasOutput() const { return report_.HasOutput(); }

  private:
    RunReportWin report_;
};

}  // namespace

bool TokenRightsWin::IsSystemAccount() {
    UniqueHandle token = OwnToken();
    // A SID's largest form fits with its header.
    union {
        TOKEN_USER user;
        BYTE bytes[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    } buffer;
    DWORD size = 0;
    // Each step must succeed in turn: no token, a failed query or another SID all give false.
    return token &&
           GetTokenInformation(token.get(), TokenUser, &buffer, sizeof buffer, &size) &&
           IsWellKnownSid(buffer.user.User.Sid, WinLocalSystemSid);
}

bool TokenRightsWin::IsElevated() {
    UniqueHandle token = OwnToken();
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    return token &&
           GetTokenInformation(token.get(), TokenElevation, &elevation, sizeof elevation, &size) &&
           elevation.TokenIsElevated;
}

bool StartedAgainElevated(int show) {
    const std::wstring self = Wide(ModulePath());
    const std::wstring arguments = Wide(kElevatedSwitch);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // The runas verb makes the shell ask for administrator rights; the new process gets
    // kElevatedSwitch as its only argument.
    info.lpVerb = L"runas";
    info.lpFile = self.c_str();
    info.lpParameters = arguments.c_str();
    info.nShow = show;
    if (ShellExecuteExW(&info)) return true;
    // Refused at the prompt: nothing to say. Any other failure: the window opens
    // as it can, and each command it cannot do tells why.
    return GetLastError() == ERROR_CANCELLED;
}

int RunFromCommandLine(const SilentRequest& request) {
    SilentOutputWin output;
    // A fault found while parsing is written as it stands, and the run ends there with
    // kExitBadCommandLine.
    if (!request.fault.empty()) {
        output.Line(request.fault);
        return kExitBadCommandLine;
    }
    if (request.command == SilentCommand::Usage) {
        const std::string usage = MirvaneUsage();
        if (output.HasOutput()) {
            // Without its last line end: each line is written with its own.
            output.Line(std::string_view(usage).substr(0, usage.size() - 2));
        } else {
            MessageBoxW(nullptr, Wide(usage).c_str(), L"Mirvane", MB_OK | MB_ICONINFORMATION);
        }
        return kExitSuccess;
    }
    FileSystemWin fs;
    ProcessRunnerWin runner;
    RegistryWin registry;
    SideWorkWin side;
    FileHoldWin hold;
    ClockWin clock;
    // The program folder is found once here, and both the restore lock and RunSilent get it.
    const std::string folder = ProgramFolder();
    RestoreLockWin restoreLock(folder);
    TokenRightsWin rights;
    return RunSilent(request, {fs, runner, registry, side, hold, clock, restoreLock, AnsiCodePage(),
                               LocaleMonthNames(), folder, rights, output});
}

}  // namespace mirvane
