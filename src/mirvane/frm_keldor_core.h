#pragma once
#include <optional>
#include <string>
#include <vector>

#include "backup_store.h"
#include "common/ending.h"
#include "common/file_system.h"
#include "current_keys.h"
#include "help_menu.h"
#include "keldor_context.h"
#include "keldor_controls.h"
#include "keldor_ports.h"
#include "keldor_presenter.h"
#include "month_names.h"

// The main window frmKeldor's events: start-up, the list, the timers, and each
// command handed to its own unit. One event runs at a time: an event that arrives
// while a command waits (a box, the registry editor) is ignored. The window
// forwards each event here and then mirrors controls().
class KeldorCore {
  public:
    struct Ports {
        FileSystem& fs;
        ProcessRunner& runner;
        Registry& registry;
        SideWork& side;
        FileHold& hold;
        Clock& clock;
        ShellOpener& shell;
        KeldorUi& ui;
        RestoreLock& restoreLock;
        const CodePage& ansi;  // the system's ANSI code page, for the notes
        MonthNames months;
        std::string programFolder;  // without a trailing backslash
    };

    explicit KeldorCore(Ports ports);
    ~KeldorCore();  // one copy for the window and the silent run
    KeldorCore(const KeldorCore&) = delete;
    KeldorCore& operator=(const KeldorCore&) = delete;

    const KeldorControls& controls() const { return view_.controls(); }
    KeldorControls& controls() { return view_.controls(); }

    // Events.
    void Load();
    // The same, with the program folder already scanned (the window scans it while
    // it makes its controls).
    void Load(BackupFolders found);
    void ListClick(int index);                // the user made an entry current
    void ItemCheck(int index, bool checked);  // the user set or cleared a check mark
    void CreateNewBackupClick();
    void InstallEarlierBackupClick();
    void DeletePreviousClick();
    Ending ExitClick();
    void BackedUpTimer();
    void DoneTimer();
    // Something in the program folder changed: the names of the folder it
    // concerns, or all of them when a watch could not tell them one by one.
    void FolderChanged(bool all, const std::vector<std::string>& names = {});
    // Whether a watch reports every change to the program folder from now on.
    void FolderWatched(bool watched);
    void HelpMeClick();
    void UninstallInfoClick();
    void HomePageClick();
    void ContactClick();
    // The backup list's context menu: the backup an entry stands for when the menu
    // may open for it now; nullopt for no entry, or while a command is under way.
    std::optional<std::string> ContextMenuFor(int index) const;
    // Its one item: what restoring the backup would change, shown in a window.
    void CompareClick(const std::string& folder);

    // Whether a command is under way (its boxes or the registry editor are up).
    bool Busy() const { return busy_; }

    // A silent run: the list as the window would show it, without what a start
    // does besides (no cut-off restore offered, no first backup), and the
    // context its commands are run in.
    void ListBackups();
    KeldorContext& context() { return context_; }

  private:
    // Runs one event unless another is under way.
    template <typename Event>
    void Run(Event event);

    FileSystem& fs_;
    Registry& registry_;
    SideWork& side_;
    BackupStore store_;
    BackupRestore restore_;
    KeldorPresenter view_;
    KeldorContext context_;
    HelpMenu help_;
    bool busy_ = false;
};
