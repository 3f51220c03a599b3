#include "uninstal_system_win.h"

#include <shlobj.h>

#include "common/win/process_win.h"
#include "common/win/topmost_win.h"
#include "common/win/unique_handle.h"
#include "common/win/wide_text.h"

std::string UninstalSystemWin::ProgramFolder() {
    return ::ProgramFolder();
}

std::string UninstalSystemWin::UpperCase(const std::string& text) {
    std::wstring upper = Wide(text);
    if (!upper.empty()) CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
    return Utf8(upper);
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
    // The call's own limit: it fills a buffer of MAX_PATH characters.
    wchar_t path[MAX_PATH];
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
    return Utf8(path);
}

std::string UninstalSystemWin::FullPath(const std::string& path) {
    if (path.empty()) return {};
    const std::wstring wide = Wide(path);
    // The first answer is the size the full path needs.
    DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    for (int round = 0; size && round < 4; ++round) {
        std::wstring full(size, L'\0');
        DWORD length = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
        if (!length) return {};
        if (length < size) {
            full.resize(length);
            return Utf8(full);
        }
        size = length;
    }
    return {};
}

bool UninstalSystemWin::SetTopmost(bool topmost) {
    return ::SetTopmost(page_, topmost);
}
