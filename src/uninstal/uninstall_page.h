#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "common/ending.h"
#include "common/exit_codes.h"
#include "common/file_system.h"
#include "common/message_box.h"
#include "install_log_reader.h"
#include "uninstal_system.h"

namespace uninstal {

// The controls that can hold the focus, in keyboard order.
enum class Control { None, cmdUninstal, cmdCancel, lstFiles, lstLinks };

struct Label {
    std::string caption;
};

struct ListBox {
    std::vector<std::string> items;
    int current = -1;  // -1: nothing selected
};

using ::Ending;

// Shown before a log value that the page will not touch.
inline constexpr char kSkippedMarker[] = "(skipped) ";

// frmFrontPage: reads and checks the install log, shows what will be removed and
// removes it on confirmation. The window mirrors the controls below.
class FrontPage {
  public:
    FrontPage(FileSystem& fs, MessageBoxes& boxes, UninstalSystem& system)
        : fs_(fs), boxes_(boxes), system_(system) {}

    // Loading, then always on top. False after the fatal box, or the box that
    // names the folder to remove when the uninstall has already run: the program
    // ends without showing the page.
    bool Open();
    // The page was shown or resized.
    void OnResize();
    // A button got the focus (Tab, a click).
    void OnButtonFocus(Control button);
    // Click, double click or focus of a list: the lists are display only.
    void OnListEvent(Control list);
    Ending OnCancelClick() { return Ending::End; }
    Ending OnClose() { return Ending::End; }
    Ending OnUninstalClick();

    // Enter presses the focused button, otherwise cmdUninstal.
    Control DefaultButton() const;

    // How the removal ended, as a silent run's exit code: a failure unless
    // everything the log names went, and the uninstaller can go too.
    int exitCode = kExitFatal;

    Label lblSubHeading;
    Label lblHeading{"#"};
    Label lblStartMenuFolder;
    Label lblDeskTopLink;
    ListBox lstFiles;
    ListBox lstLinks;
    Control focus = Control::None;

  private:
    bool Load();
    void Fill();
    std::string Normalised(const std::string& path);
    bool IsOneOf(const std::string& path, const std::vector<std::string>& folders);
    bool IsShellFolder(const std::string& path, std::initializer_list<ShellPlace> places);
    bool IsKitFolder();
    bool ReachesThroughLink(const std::string& base, const std::string& relative);
    bool IsOwnShortcut(const std::string& path);
    bool IsForeignShortcut(const std::string& path);
    void RemoveShortcut(const std::string& path);
    void RemoveInstallation();
    void ClearAndDelete(const std::string& path);
    bool FilesRemain();
    std::string FilesSkipped() const;
    std::string LinksLeft();

    FileSystem& fs_;
    MessageBoxes& boxes_;
    UninstalSystem& system_;
    InstallLog log_;
    std::string programFolder_;
    std::vector<bool> fileSafe_;
    std::vector<bool> linkSafe_;
    bool folderSafe_ = false;
    bool desktopLinkSafe_ = false;
    // Shortcuts the log names that stay where they are, as full paths.
    std::vector<std::string> linksLeft_;
};

}  // namespace uninstal
