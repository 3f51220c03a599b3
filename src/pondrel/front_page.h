#pragma once
#include <string>

#include "installer_state.h"
#include "pondrel_ports.h"
#include "start_menu_page.h"

namespace pondrel {

// frmFrontPage: the welcome page. Its initialisation reads the shell folders and
// the shortcut script; its one button leads to the folder page.
class FrontPage {
  public:
    FrontPage(Ports ports, InstallerState& state, StartMenuPage& folderPage)
        : ports_(ports), state_(state), folderPage_(folderPage) {}

    // ReadShellFolders, then ReadLinksScript; End after their fatal boxes.
    Ending Initialize();
    void Load();
    void CreateLinkClick();

    std::string lblWelcome;
    bool visible = false;
    bool topmost = false;

  private:
    friend Ending Main(Ports ports, FrontPage& frontPage);

    bool ReadShellFolders();
    bool ReadLinksScript();

    Ports ports_;
    InstallerState& state_;
    StartMenuPage& folderPage_;
};

// Main: removes the marker file, loads the welcome page and shows it; End when the
// start-up ended in a fatal box.
Ending Main(Ports ports, FrontPage& frontPage);

}  // namespace pondrel
