#pragma once
#include "mirvane/silent_run.h"

namespace mirvane {

// What the process's own token holds.
class TokenRightsWin final : public TokenRights {
  public:
    bool IsSystemAccount() override;
    bool IsElevated() override;
};

// A windowed start without administrator rights starts the program again with
// them, through the shell's prompt: true when the process is to end now (started
// again, or the user refused); false when the window is to open here all the same.
bool StartedAgainElevated(int show);

// A command line's run, from its check to its exit code; no window is made, but
// for the usage text's box where there is no console to write it to.
int RunFromCommandLine(const SilentRequest& request);

}  // namespace mirvane
