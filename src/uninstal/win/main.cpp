#include <windows.h>

#include "common/exit_codes.h"
#include "common/win/file_system_win.h"
#include "common/win/message_box_win.h"
#include "common/win/process_win.h"
#include "common/win/run_report_win.h"
#include "common/win/wide_text.h"
#include "frm_front_page.h"
#include "silent_uninstall.h"
#include "uninstal_system_win.h"

namespace {

// A run from the command line: no window is made, not even a hidden one.
int RunCommandLine(const CommandLine& line) {
    RunReportWin report;
    const uninstal::UninstallSwitches switches = uninstal::ReadUninstallSwitches(line);
    if (auto ended = BeginRun(report, line, uninstal::kUninstallUsage, "Uninstal", switches.fault,
                              switches.logGiven ? &switches.log : nullptr))
        return *ended;
    FileSystemWin fs;
    SilentBoxes boxes(report, {{uninstal::kConfirmUninstallTitle, kAnswerYes}});
    UninstalSystemWin system;
    uninstal::FrontPage page(fs, boxes, system);
    return uninstal::RunSilentUninstall(page, boxes);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show) {
    const CommandLine line = ParseCommandLine(Utf8(GetCommandLineW()));
    if (!line.fault.empty() || !line.arguments.empty()) EndProgram(RunCommandLine(line));
    FileSystemWin fs;
    MessageBoxesWin boxes;
    UninstalSystemWin system;
    uninstal::FrontPage page(fs, boxes, system);
    uninstal::FrmFrontPage window(page);
    if (!window.Create()) return 1;
    system.SetWindow(window.hwnd());
    // The fatal box of the loading stands alone: the page is never shown then.
    if (!window.Open(show)) EndProgram();
    boxes.SetOwner(window.hwnd());
    return RunMessageLoop(window.hwnd());
}
