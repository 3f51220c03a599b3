// kitshot EXE CAPTION BMP: starts a program in its own folder, waits for its
// window and saves a picture of the screen around it. Used by ./run on a machine
// without a display of its own.
#include <cstdio>

#include "e2e/driver.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: kitshot EXE CAPTION BMP\n");
        return 2;
    }
    std::string exe = argv[1];
    std::string folder = exe.substr(0, exe.find_last_of('\\'));
    static e2e::App app(exe, folder);  // left running: the session ends it
    HWND window = app.WaitWindow(argv[2], 60000);
    if (!window) {
        std::fprintf(stderr, "kitshot: no window \"%s\"\n", argv[2]);
        return 1;
    }
    e2e::Drawn(window);
    std::string shot = e2e::Screenshot("kitshot", window);
    if (!CopyFileA(shot.c_str(), argv[3], FALSE)) return 1;
    DeleteFileA(shot.c_str());
    std::_Exit(0);
}
