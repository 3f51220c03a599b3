#pragma once
#include <string>

#include "install_log_writer.h"
#include "installer_state.h"
#include "pondrel_ports.h"

namespace pondrel {

struct SubFolderBox {
    std::string text = "txtSubFolder";
    bool existsLook = false;  // red box, white text: a folder of that name exists
};

// frmStartMenu: the Start Menu folder page. It proposes the folder name, shows at
// once whether it exists, keeps illegal characters out, and ends the program on
// every way out: the shortcuts made and recorded, or none and the log sealed.
// The window mirrors the controls below.
class StartMenuPage {
  public:
    StartMenuPage(Ports ports, InstallerState& state);

    // The page loads, hidden, when it is first touched.
    void EnsureLoaded();
    bool loaded() const { return loaded_; }

    // The name set by the program; the change handling runs as for typing.
    void SetSubFolderText(const std::string& text);

    // Events.
    void SubFolderChange(const std::string& text);  // typed, pasted or deleted
    bool SubFolderKeyPress(char typed) const;       // false: the key is dropped
    void UseDefaultFolderNameClick();
    void FlashTimer();
    void DesktopLinkClick(bool checked) { chkDesktopLink = checked; }
    Ending CreateShortcutClick();       // cmdExit, "Create &Shortcut then Exit"
    Ending ExitWithoutShortcutClick();  // cmdNO, "E&xit with NO shortcut"
    Ending Terminate();                 // the page ends while the program runs

    SubFolderBox txtSubFolder;
    std::string lblAlreadyExists = "Folder already exists.";
    bool lblAlreadyExistsVisible = false;
    int tmrFlashInterval = 0;  // milliseconds; 0 stops it
    bool chkDesktopLink = true;
    bool chkDesktopLinkEnabled = true;
    bool visible = false;
    bool topmost = false;
    bool outOfSight = false;  // moved beyond the right edge of the screen

  private:
    enum class Validation { Legal, Refused, ManualWay };

    void ShowFolderExists();
    Validation ValidateFolderName(const std::string& name);
    std::string FolderPath() const;
    std::string LogPath() const;
    bool ShellKeepsFolder();
    Ending CreateShortcuts();
    void PauseBetweenPasses();
    Ending ShortcutsFailed();
    bool ReportLogWrite(LogWriteResult result);
    Ending Finish();
    Ending RemoveByHand(const char* how);

    Ports ports_;
    InstallerState& state_;
    std::string programFolder_;
    bool loaded_ = false;
    bool finished_ = false;
};

}  // namespace pondrel
