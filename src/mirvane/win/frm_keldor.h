#pragma once
#include <memory>

#include "common/win/base_window.h"
#include "common/win/file_system_win.h"
#include "file_hold_win.h"
#include "folder_watch.h"
#include "keldor_ports_win.h"
#include "mirvane/frm_keldor_core.h"
#include "process_runner_win.h"
#include "registry_win.h"
#include "side_work_win.h"

namespace mirvane {

// frmKeldor, the main window: the backup cycle drawn as a picture around the
// backup list. It forwards every event to KeldorCore and mirrors the core's
// controls onto the real ones afterwards; it decides nothing itself.
class FrmKeldor final : public BaseWindow, public KeldorUi {
  public:
    FrmKeldor() = default;
    ~FrmKeldor() override = default;

    // Creates the window hidden, loads the core (which may make the first backup
    // before anything is seen), mirrors it and shows the window.
    bool Open(int show);

    // KeldorUi
    void Refresh() override;
    int ShowBox(const MessageBoxSpec& box) override;
    std::string InputBox(const std::string& prompt, const std::string& title,
                         const std::string& defaultText) override;
    int AreYouSure() override;
    bool ShowComparison(const std::string& caption, ComparisonSource& source) override;

  protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDpiChanged() override;

  private:
    void CreateControls();
    void UseFormFont();
    void SizeLabel();
    void DrawLabel(const DRAWITEMSTRUCT& item);
    void OnCommand(int id, int code, HWND control);
    void OnTimer(UINT_PTR id);
    void OnToggle(int index);
    void OnActivate(bool active);
    void OnListContextMenu(LPARAM where);
    bool OnSetCursor();

    // Mirroring the core's controls (keldor_mirror.cpp).
    void Mirror();
    void MirrorTimer(UINT_PTR id, int interval, int& running);
    void MirrorPointer();

    static constexpr UINT_PTR kTmrBackedUp = 1;
    static constexpr UINT_PTR kTmrDone = 2;
    static constexpr UINT_PTR kTmrFolder = 3;
    static constexpr UINT kFolderLookMs = 500;

    FileSystemWin fs_;
    ProcessRunnerWin runner_;
    RegistryWin registry_;
    SideWorkWin side_;  // outlives the core that uses it
    FileHoldWin hold_;
    ClockWin clock_;
    ShellOpenerWin shell_{registry_};
    std::unique_ptr<RestoreLockWin> restoreLock_;  // outlives the core that uses it
    std::unique_ptr<KeldorCore> core_;

    int backedUpInterval_ = 0;  // the intervals the Windows timers run with
    int doneInterval_ = 0;
    Pointer pointer_ = Pointer::Normal;
    HWND savedFocus_ = nullptr;  // the control that had the focus when we lost it
    UniqueFont formFont_;
    FolderWatch folderWatch_;
};

}  // namespace mirvane
