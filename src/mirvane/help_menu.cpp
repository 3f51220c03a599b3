#include "help_menu.h"

#include "common/file_tests.h"
#include "contact.h"

namespace {

// A WinHelp file begins with these four bytes; current Windows no longer shows
// such files, and a help text kept under the same name opens as text.
constexpr char kWinHelpMagic[] = "\x3F\x5F\x03\x00";

}  // namespace

bool HelpMenu::CheckKitFile(const std::string& path, const char* missingText) {
    if (FileExists(fs_, path)) return true;
    ui_.ShowBox({missingText, "File missing error", Buttons::Ok, Icon::Error});
    return false;
}

void HelpMenu::HelpMeClick() {
    std::string path = programFolder_ + "\\Mirvane Help.hlp";
    if (!CheckKitFile(path, "Help file is missing. Cannot continue.")) return;
    std::string bytes;
    if (!fs_.TryRead(path, bytes) && bytes.compare(0, 4, kWinHelpMagic, 4) == 0) {
        shell_.Open(path, programFolder_);
    } else {
        shell_.OpenAs(path, programFolder_, ".txt");
    }
}

void HelpMenu::UninstallInfoClick() {
    std::string path = programFolder_ + "\\Uninstall.txt";
    if (CheckKitFile(path, "Uninstall Extra Info is missing. Cannot continue."))
        shell_.Open(path, programFolder_);
}

void HelpMenu::HomePageClick() {
    shell_.Open(kHomePage, programFolder_);
}

void HelpMenu::ContactClick() {
    shell_.Open(kContactAddress, programFolder_);
}
