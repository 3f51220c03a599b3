#include <windows.h>

#include "common/win/callback_guard.h"
#include "common/win/wide_text.h"
#include "frm_keldor.h"
#include "silent_main.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show) {
    return Guarded([&] {
        const SilentRequest request = ReadSilentLine(ParseCommandLine(Utf8(GetCommandLineW())));
        if (request.command != SilentCommand::Window || !request.fault.empty())
            return mirvane::RunFromCommandLine(request);
        // The started-again copy never asks again, whatever its rights.
        if (!request.elevatedStart && !mirvane::TokenRightsWin().IsElevated() &&
            mirvane::StartedAgainElevated(show))
            return 0;
        // The start-up backup runs here, before any window procedure.
        mirvane::FrmKeldor window;
        if (!window.Open(show)) return 1;
        return RunMessageLoop(window.hwnd());
    });
}
