#include <windows.h>

#include "common/exit_codes.h"
#include "common/win/code_page_win.h"
#include "common/win/file_system_win.h"
#include "common/win/hidden_owner.h"
#include "common/win/message_box_win.h"
#include "common/win/process_win.h"
#include "common/win/run_report_win.h"
#include "common/win/wide_text.h"
#include "frm_front_page.h"
#include "frm_start_menu.h"
#include "pondrel_system_win.h"
#include "shell_link_routine_win.h"
#include "silent_install.h"

namespace {

// Both pages, mirrored together: an event on one page can change the other.
class Pages final : public pondrel::PageUi {
  public:
    Pages(pondrel::FrontPage& front, pondrel::StartMenuPage& folder, MessageBoxesWin& boxes)
        : frontWindow(front, *this), folderWindow(folder), boxes_(boxes), folder_(folder) {}

    void Refresh() override {
        frontWindow.Mirror();
        folderWindow.Mirror();
        // Boxes belong to the folder page once it is up, so that it waits for them.
        boxes_.SetOwner(folder_.visible && !folder_.outOfSight ? folderWindow.hwnd() : nullptr);
    }

    pondrel::FrmFrontPage frontWindow;
    pondrel::FrmStartMenu folderWindow;

  private:
    MessageBoxesWin& boxes_;
    pondrel::StartMenuPage& folder_;
};

// Dialog keyboard handling (Tab, Enter, access keys) for whichever page has the
// message.
int RunPages() {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
        if (root && IsDialogMessageW(root, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

// A run from the command line: no window is made, not even a hidden one.
int RunCommandLine(const CommandLine& line) {
    RunReportWin report;
    const pondrel::InstallSwitches switches = pondrel::ReadInstallSwitches(line);
    if (auto ended = BeginRun(report, line, pondrel::kInstallUsage, "Pondrel", switches.fault,
                              switches.logGiven ? &switches.log : nullptr))
        return *ended;
    FileSystemWin fs;
    SilentBoxes boxes(report, {{pondrel::kConfirmFolderTitle, kAnswerYes}});
    PondrelSystemWin system;
    ShellLinkRoutineWin links(system.ProgramFolder() + "\\Stkit432.dll", AnsiCodePage(),
                              switches.allUsers);
    struct NoPages final : pondrel::PageUi {
        void Refresh() override {}
    } ui;
    pondrel::Ports ports{fs, boxes, system, links, ui, AnsiCodePage()};
    pondrel::InstallerState state;
    pondrel::StartMenuPage folderPage(ports, state);
    pondrel::FrontPage frontPage(ports, state, folderPage);
    return pondrel::RunSilentInstall(ports, state, frontPage, folderPage, switches, boxes, report);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    const CommandLine line = ParseCommandLine(Utf8(GetCommandLineW()));
    if (!line.fault.empty() || !line.arguments.empty()) EndProgram(RunCommandLine(line));

    FileSystemWin fs;
    MessageBoxesWin boxes;
    PondrelSystemWin system;
    ShellLinkRoutineWin links(system.ProgramFolder() + "\\Stkit432.dll", AnsiCodePage());
    pondrel::InstallerState state;

    // The pages need the windows' refresh, and the windows the pages: the refresh
    // goes through this forwarder until both exist.
    struct Forward final : pondrel::PageUi {
        pondrel::PageUi* target = nullptr;
        void Refresh() override {
            if (target) target->Refresh();
        }
    } ui;
    pondrel::Ports ports{fs, boxes, system, links, ui, AnsiCodePage()};
    pondrel::StartMenuPage folderPage(ports, state);
    pondrel::FrontPage frontPage(ports, state, folderPage);
    Pages pages(frontPage, folderPage, boxes);

    // A hidden owner keeps both pages off the task bar.
    HiddenOwner owner("Pondrel");
    if (!pages.frontWindow.Create(owner.get())) return 1;

    if (pondrel::Main(ports, frontPage) == pondrel::Ending::End) EndProgram();
    // The welcome page is shown and drawn first; the folder page, unseen until the
    // welcome page's button is pressed, is made after it. Nothing refreshes the
    // pages before.
    pages.frontWindow.Mirror();
    UpdateWindow(pages.frontWindow.hwnd());
    if (!pages.folderWindow.Create(owner.get())) return 1;
    ui.target = &pages;
    pages.Refresh();
    RunPages();
    // The loop ends only when Windows ends it: the folder page's end still finishes.
    folderPage.Terminate();
    EndProgram();
}
