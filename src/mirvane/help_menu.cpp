#include "common/file_tests.h"
#include "contact.h"
#include "frm_keldor_core.h"

namespace {

// A WinHelp file begins with these four bytes; current Windows no longer shows
// such files, and a help text kept under the same name opens as text.
constexpr char kWinHelpMagic[] = "\x3F\x5F\x03\x00";

}  // namespace

bool KeldorCore::CheckKitFile(const std::string& path, const char* missingText) {
    if (FileExists(p_.fs, path)) return true;
    p_.ui.ShowBox({missingText, "File missing error", Buttons::Ok, Icon::Error});
    return false;
}

void KeldorCore::OpenKitFile(const char* name, const char* missingText) {
    std::string path = p_.programFolder + name;
    if (CheckKitFile(path, missingText)) p_.shell.Open(path, p_.programFolder);
}

void KeldorCore::HelpMeClick() {
    std::string path = p_.programFolder + "\\Mirvane Help.hlp";
    if (!CheckKitFile(path, "Help file is missing. Cannot continue.")) return;
    auto bytes = p_.fs.ReadFile(path);
    if (bytes && bytes->compare(0, 4, kWinHelpMagic, 4) == 0) {
        p_.shell.Open(path, p_.programFolder);
    } else {
        p_.shell.OpenAs(path, p_.programFolder, ".txt");
    }
}

void KeldorCore::UninstallInfoClick() {
    OpenKitFile("\\Uninstall.txt", "Uninstall Extra Info is missing. Cannot continue.");
}

void KeldorCore::HomePageClick() {
    p_.shell.Open(kHomePage, p_.programFolder);
}

void KeldorCore::ContactClick() {
    p_.shell.Open(kContactAddress, p_.programFolder);
}
