// The registry editor as the commands run it.
#include "frm_keldor_core.h"

namespace {

// A start of the registry editor that fails is tried again a few times: Windows
// can refuse a process for a moment under load.
constexpr int kStartTries = 3;
constexpr int kStartRetryMs = 200;

}  // namespace

bool KeldorCore::RunRegistryEditor(const std::string& commandLine) {
    for (int attempt = 1;; ++attempt) {
        if (p_.runner.RunAndWait(commandLine, -1)) return true;
        if (attempt == kStartTries) return false;
        p_.clock.Pause(kStartRetryMs);
    }
}

void KeldorCore::Report(const std::string& text) {
    p_.ui.Refresh();
    p_.ui.ShowBox({text, "Mirvane", Buttons::Ok, Icon::Error});
}
