// CreateShortcuts: the Start Menu shortcuts and the desktop one, in passes. A pass
// tries only what is still missing; up to ten passes can succeed, an eleventh
// makes its tries and then always gives up.
#include "start_menu_page.h"

namespace pondrel {

namespace {

constexpr int kSucceedingPasses = 10;
constexpr std::uint64_t kPauseMilliseconds = 100;
constexpr char kDesktopFolder[] = "..\\..\\Desktop";

}  // namespace

Ending StartMenuPage::CreateShortcuts() {
    if (!chkDesktopLink) state_.desktopLinkDone = true;
    for (int passCount = 1;; ++passCount) {
        bool allCreated = true;
        for (Shortcut& link : state_.links) {
            if (link.created) continue;
            // The folder is read afresh for every call, as the routine is handed it.
            auto result = ports_.links.CreateShellLink("\\" + txtSubFolder.text, link.name,
                                                       programFolder_ + "\\" + link.target, "");
            if (!result) return ShortcutsFailed();
            if (*result == 1) {
                link.created = true;
            } else {
                allCreated = false;
            }
        }
        if (chkDesktopLink && !state_.desktopLinkDone) {
            auto result =
                ports_.links.CreateShellLink(kDesktopFolder, state_.desktopLinkName,
                                             programFolder_ + "\\" + state_.desktopTarget, "");
            if (!result) return ShortcutsFailed();
            if (*result == 1) state_.desktopLinkDone = true;
        }
        if (passCount > kSucceedingPasses) return ShortcutsFailed();
        if (state_.desktopLinkDone && allCreated) {
            // Recorded and sealed before the box: a program ended while the box is
            // up leaves an installation that can be uninstalled.
            auto records = ShortcutRecords(state_, txtSubFolder.text, chkDesktopLink);
            if (!ReportLogWrite(
                    AppendShortcutRecords(ports_.fs, LogPath(), records, ports_.ansi))) {
                return Ending::End;
            }
            state_.exitCode = kExitSuccess;
            ports_.boxes.Show(
                {"Shortcuts were successfully created.", "Success", Buttons::Ok, Icon::None});
            return Finish();
        }
        PauseBetweenPasses();
    }
}

// A wait measured on a clock that only moves forward, so a pass at midnight or a
// clock change takes no longer; the page takes no input meanwhile.
void StartMenuPage::PauseBetweenPasses() {
    const std::uint64_t start = ports_.system.MonotonicMilliseconds();
    for (std::uint64_t elapsed = 0; elapsed <= kPauseMilliseconds;
         elapsed = ports_.system.MonotonicMilliseconds() - start) {
        ports_.system.Wait(static_cast<int>(kPauseMilliseconds + 1 - elapsed));
    }
}

// What was made (the folder, the shortcuts made so far) is recorded and sealed
// before the box, so that the uninstaller can take exactly that away again. Also
// the end when the shell-link library or its routine cannot be had.
Ending StartMenuPage::ShortcutsFailed() {
    const bool desktopMade = chkDesktopLink && state_.desktopLinkDone;
    const LogWriteResult written = AppendShortcutRecords(
        ports_.fs, LogPath(), MadeShortcutRecords(state_, txtSubFolder.text, desktopMade),
        ports_.ansi);
    ports_.boxes.Show(
        {"An error occurred whilst creating shortcuts. Links must be created manually.",
         "Shortcut error - operation aborted", Buttons::Ok, Icon::Error});
    if (!ReportLogWrite(written)) return Ending::End;
    return Finish();
}

}  // namespace pondrel
