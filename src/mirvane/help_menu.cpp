#include "common/file_tests.h"
#include "contact.h"
#include "frm_keldor_core.h"

void KeldorCore::OpenKitFile(const char* name, const char* missingText) {
    std::string path = p_.programFolder + name;
    if (!FileExists(p_.fs, path)) {
        p_.ui.ShowBox({missingText, "File missing error", Buttons::Ok, Icon::Error});
        return;
    }
    p_.shell.Open(path, p_.programFolder);
}

void KeldorCore::HelpMeClick() {
    OpenKitFile("\\Mirvane Help.hlp", "Help file is missing. Cannot continue.");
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
