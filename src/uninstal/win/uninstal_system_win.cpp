#include "uninstal_system_win.h"

#include <shlobj.h>

#include "common/win/process_win.h"
#include "common/win/topmost_win.h"
#include "common/win/unique_handle.h"

std::string UninstalSystemWin::ProgramFolder() {
    return ::ProgramFolder();
}

std::string UninstalSystemWin::UpperCase(const std::string& text) {
    std::string upper = text;
    if (!upper.empty()) CharUpperBuffA(upper.data(), static_cast<DWORD>(upper.size()));
    return upper;
}

std::string UninstalSystemWin::ShellFolder(uninstal::ShellPlace place) {
    int csidl = CSIDL_PROGRAMS;
    switch (place) {
        case uninstal::ShellPlace::Programs:
            csidl = CSIDL_PROGRAMS;
            break;
        case uninstal::ShellPlace::CommonPrograms:
            csidl = CSIDL_COMMON_PROGRAMS;
            break;
        case uninstal::ShellPlace::Desktop:
            csidl = CSIDL_DESKTOPDIRECTORY;
            break;
        case uninstal::ShellPlace::CommonDesktop:
            csidl = CSIDL_COMMON_DESKTOPDIRECTORY;
            break;
        case uninstal::ShellPlace::Startup:
            csidl = CSIDL_STARTUP;
            break;
        case uninstal::ShellPlace::CommonStartup:
            csidl = CSIDL_COMMON_STARTUP;
            break;
        case uninstal::ShellPlace::AdminTools:
            csidl = CSIDL_ADMINTOOLS;
            break;
        case uninstal::ShellPlace::CommonAdminTools:
            csidl = CSIDL_COMMON_ADMINTOOLS;
            break;
    }
    char path[MAX_PATH];
    if (FAILED(SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
    return path;
}

std::string UninstalSystemWin::FullPath(const std::string& path) {
    if (path.empty()) return {};
    char buffer[MAX_PATH * 2];
    DWORD length = GetFullPathNameA(path.c_str(), sizeof buffer, buffer, nullptr);
    return length && length < sizeof buffer ? std::string(buffer, length) : std::string();
}

bool UninstalSystemWin::SetTopmost(bool topmost) {
    return ::SetTopmost(page_, topmost);
}
