/*
 * KeldorCore routes window events to the presenter, the backup store, the help menu or a command
 * unit. Most events pass through Run, which drops any event that arrives while another is still
 * running. The constructor hands one store to the restore, the presenter and the command context,
 * so all three share it. Load fills the list and may offer a cut-off restore or start a first
 * backup. The two timers animate the done panel and the computer picture in two 500 ms ticks.
 * ExitClick, ContextMenuFor, ListBackups and FolderWatched skip Run and only read or set state.
 */
#include "frm_keldor_core.h"

#include "backup_command.h"
#include "common/scope_exit.h"
#include "common/version.h"
#include "compare_command.h"
#include "delete_command.h"
#include "restore_command.h"

// Members are initialised in declaration order, so store_ exists before restore_, view_ and
// context_ take references to it, and context_ follows restore_ and view_. Reordering the fields
// in the header would hand them objects not yet built.
KeldorCore::KeldorCore(Ports ports)
    : fs_(ports.fs),
      registry_(ports.registry),
      side_(ports.side),
      store_(ports.fs, ports.runner, ports.registry, ports.clock, ports.ansi, ports.programFolder,
             std::move(ports.months)),
      restore_(store_, ports.fs, ports.registry, ports.hold),
      view_(store_),
      context_{store_, restore_, view_, ports.ui, ports.clock, ports.restoreLock},
      help_(ports.fs, ports.shell, ports.ui, ports.programFolder) {}

KeldorCore::~KeldorCore() = default;

template <typename Event>
void KeldorCore::Run(Event event) {
    // A second event, such as one sent while a command's box is up, returns here without running.
    if (busy_) return;
    busy_ = true;
    // busy_ is cleared when this scope ends, however event leaves it, so one failed command does
    // not shut out every later event.
    ScopeExit done([this] { busy_ = false; });
    event();
}

void KeldorCore::Load() {
    Load(store_.Find());
}

void KeldorCore::Load(BackupFolders found) {
    Run([&] {
        auto& c = view_.controls();
        c.caption = "Mirvane - ver " + std::to_string(KIT_VERSION_MAJOR) + "." +
                    std::to_string(KIT_VERSION_MINOR) + "." + std::to_string(KIT_VERSION_REVISION);
        view_.ShowList(std::move(found));
        // With the current entry first reset to -1, the next call selects the last entry afresh.
        // For an empty list, size 0 minus 1 gives -1 again, so no entry is current.
        view_.SetCurrent(-1);
        view_.SetCurrent(static_cast<int>(c.lstPreviousFolders.items.size()) - 1);
        // A restore cut off half way is put right before anything else is done.
        OfferCutOffRestore(context_);
        // An empty list at start-up leads straight into creating a backup.
        if (c.lstPreviousFolders.items.empty()) CreateBackup(context_, NoteKind::Asked);
    });
}

void KeldorCore::ListBackups() {
    view_.ShowList(store_.Find());
}

void KeldorCore::ListClick(int index) {
    Run([&] { view_.SetCurrent(index); });
}

void KeldorCore::ItemCheck(int index, bool checked) {
    Run([&] { view_.SetCheck(index, checked); });
}

void KeldorCore::CreateNewBackupClick() {
    Run([&] { ::CreateNewBackupClick(context_); });
}

void KeldorCore::InstallEarlierBackupClick() {
    Run([&] { ::InstallEarlierBackupClick(context_); });
}

void KeldorCore::DeletePreviousClick() {
    Run([&] { ::DeletePreviousClick(context_); });
}

// Closing in the middle of a restore would leave the settings deleted.
Ending KeldorCore::ExitClick() {
    // This reads busy_ directly instead of going through Run, so an exit request during a command
    // gets an answer rather than being dropped.
    return busy_ ? Ending::Stay : Ending::End;
}

void KeldorCore::BackedUpTimer() {
    Run([&] {
        auto& c = view_.controls();
        // The panel takes two ticks. The first shows the done panel over the list and note and
        // keeps the timer at 500 ms. The second brings the list and note back, sends focus to the
        // list and stops the timer with interval 0.
        c.tmrBackedUp.interval = 500;
        if (!c.picDoneVisible) {
            c.picDoneVisible = true;
            c.lstPreviousFolders.visible = false;
            c.txtFreeText.visible = false;
        } else {
            c.picDoneVisible = false;
            c.lstPreviousFolders.visible = true;
            c.txtFreeText.visible = true;
            c.focus = Focus::List;
            c.tmrBackedUp.interval = 0;
        }
    });
}

void KeldorCore::DoneTimer() {
    Run([&] {
        auto& c = view_.controls();
        c.tmrDone.interval = 500;
        // The DONE burst shows for one 500 ms tick; the next tick goes back to the screen picture
        // and stops the timer.
        if (c.imgComputer != 1) {
            c.imgComputer = 1;
        } else {
            c.imgComputer = 0;
            c.tmrDone.interval = 0;
        }
    });
}

void KeldorCore::FolderChanged(bool all, const std::vector<std::string>& names) {
    Run([&] {
        if (all) {
            // When the changed names are unknown, the presenter gets the store's whole candidate
            // list instead.
            view_.FollowFolder(store_.Candidates());
        } else {
            view_.FollowChanges(names);
        }
        view_.UpdateSelectionState();
    });
}

void KeldorCore::FolderWatched(bool watched) {
    view_.folderWatched = watched;
}

void KeldorCore::HelpMeClick() {
    Run([&] { help_.HelpMeClick(); });
}

void KeldorCore::UninstallInfoClick() {
    Run([&] { help_.UninstallInfoClick(); });
}

void KeldorCore::HomePageClick() {
    Run([&] { help_.HomePageClick(); });
}

void KeldorCore::ContactClick() {
    Run([&] { help_.ContactClick(); });
}

std::optional<std::string> KeldorCore::ContextMenuFor(int index) const {
    const auto& list = view_.controls().lstPreviousFolders;
    // Bounds are checked against folders, not items, since a folder is what is returned. busy_
    // keeps the menu from opening during a running command.
    if (busy_ || index < 0 || index >= static_cast<int>(list.folders.size())) return std::nullopt;
    return list.folders[index];
}

void KeldorCore::CompareClick(const std::string& folder) {
    Run([&] { CompareWithCurrentSettings(context_, fs_, registry_, side_, folder); });
}
