#include "common/file_tests.h"
#include "contact.h"
#include "frm_keldor_core.h"

namespace {

// A WinHelp file begins with these four bytes; current Windows no longer shows
// such files, and a help text kept under the same name opens as text.
constexpr char kWinHelpMagic[] = "\x3F\x5F\x03\x00";

}  // namespace

bool KeldorCore::CheckKitFile(const std::string& path, const char* missingText) {
    if (FileExists(ports_.fs, path)) return true;
    ports_.ui.ShowBox({missingText, "File missing error", Buttons::Ok, Icon::Error});
    return false;
}

void KeldorCore::OpenKitFile(const char* name, const char* missingText) {
    std::string path = ports_.programFolder + name;
    if (CheckKitFile(path, missingText)) ports_.shell.Open(path, ports_.programFolder);
}

void KeldorCore::HelpMeClick() {
    std::string path = ports_.programFolder + "\\Mirvane Help.hlp";
    if (!CheckKitFile(path, "Help file is missing. Cannot continue.")) return;
    auto bytes = ports_.fs.ReadFile(path);
    if (bytes && bytes->compare(0, 4, kWinHelpMagic, 4) == 0) {
        ports_.shell.Open(path, ports_.programFolder);
    } else {
        ports_.shell.OpenAs(path, ports_.programFolder, ".txt");
    }
}

void KeldorCore::UninstallInfoClick() {
    OpenKitFile("\\Uninstall.txt", "Uninstall Extra Info is missing. Cannot continue.");
}

void KeldorCore::HomePageClick() {
    ports_.shell.Open(kHomePage, ports_.programFolder);
}

void KeldorCore::ContactClick() {
    ports_.shell.Open(kContactAddress, ports_.programFolder);
}
