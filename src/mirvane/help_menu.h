#pragma once
#include <string>

#include "common/file_system.h"
#include "keldor_ports.h"

// The Help menu: the help file and the uninstall notes of the program folder, the
// home page and the contact address, each opened by the shell.
class HelpMenu {
  public:
    HelpMenu(FileSystem& fs, ShellOpener& shell, KeldorUi& ui, std::string programFolder)
        : fs_(fs), shell_(shell), ui_(ui), programFolder_(std::move(programFolder)) {}

    void HelpMeClick();
    void UninstallInfoClick();
    void HomePageClick();
    void ContactClick();

  private:
    bool CheckKitFile(const std::string& path, const char* missingText);

    FileSystem& fs_;
    ShellOpener& shell_;
    KeldorUi& ui_;
    std::string programFolder_;
};
