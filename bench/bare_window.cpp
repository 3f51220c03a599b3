// The baseline of the start-up benchmarks: the least a Win32 program does to put
// a window on the screen, built with the kit's flags.
#include "bare_window.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    return bare_window::Run(instance, show, "BareWindow", "Bare window");
}
