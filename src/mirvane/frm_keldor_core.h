#pragma once
#include <cstdint>
#include <string>

#include "backup_store.h"
#include "common/ending.h"
#include "common/file_system.h"
#include "keldor_controls.h"
#include "keldor_ports.h"
#include "month_names.h"

// The behaviour of the main window frmKeldor: its start-up, the backup list and
// note, the enabling rules, the timers, and the backup, restore, delete and help
// commands. The window forwards each event here and then mirrors controls().
class KeldorCore {
  public:
    struct Ports {
        FileSystem& fs;
        ProcessRunner& runner;
        Clock& clock;
        ShellOpener& shell;
        KeldorUi& ui;
        MonthNames months;
        std::string programFolder;  // without a trailing backslash
    };

    explicit KeldorCore(Ports ports);

    const KeldorControls& controls() const { return controls_; }
    KeldorControls& controls() { return controls_; }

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
    void HelpMeClick();
    void UninstallInfoClick();
    void HomePageClick();
    void ContactClick();

    // Used by the commands, public for tests.
    void UpdateSelectionState();
    // Makes one backup and rebuilds the list; false when it could not be made
    // (the user has been told why).
    bool CreateBackup();
    bool autoBackup() const { return autoBackup_; }
    int savedListIndex() const { return savedListIndex_; }
    int areYouSureAnswer() const { return areYouSureAnswer_; }

  private:
    void FillBackupList(BackupFolders found);
    void RefreshLists();
    // Lists a backup that CreateBackup has just made and checked, without a rescan.
    void AddMadeBackup(const std::string& name);
    void SetCurrent(int index);  // sets the current entry and shows its note
    void ShowNote();
    void SetCheck(int index, bool checked);  // by code; runs the ItemCheck handling
    bool CheckKitFile(const std::string& path, const char* missingText);
    void OpenKitFile(const char* name, const char* missingText);
    bool MakeBackupFolder(std::string& name);
    bool RunRegistryEditor(const std::string& commandLine);
    std::string RunExports(const std::string& folder);  // empty, or why it failed
    std::string RemoveUnfinishedBackup(const std::string& folder);
    bool RunImports(const std::string& folderName);
    void SetRestoreBusyLook(bool busy);
    void Report(const std::string& text);

    Ports ports_;
    KeldorControls controls_;
    bool autoBackup_ = false;
    std::int16_t savedListIndex_ = -1;
    std::int32_t areYouSureAnswer_ = 0;
    std::string madeFolderName_;  // of the last backup CreateBackup made, empty if none
};
