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
        if (ports_.runner.RunAndWait(commandLine, -1)) return true;
        if (attempt == kStartTries) return false;
        ports_.clock.Pause(kStartRetryMs);
    }
}

void KeldorCore::Report(const std::string& text) {
    ports_.ui.Refresh();
    ports_.ui.ShowBox({text, "Mirvane", Buttons::Ok, Icon::Error});
}
