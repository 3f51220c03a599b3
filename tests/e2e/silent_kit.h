#pragma once
// A kit installed and uninstalled from the command line, as a deployment tool
// runs the programs: the shortcuts' places, the folder's names, and the lines.
#include <algorithm>

#include "pondrel_e2e.h"
#include "silent_run.h"

namespace silent_kit {

using namespace pondrel_e2e;

inline const std::string kSilentScript =
    "Mirvane.exe<StartMenu>Mirvane\r\n"
    "Uninstal.exe<StartMenu>Uninstall Mirvane\r\n"
    "Mirvane.exe<Desktop>Kit Mirvane\r\n"
    "Kit Tools<StartMenuFolder\r\n";

inline std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(Wide(folder + "\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = Utf8(data.cFileName);
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    std::sort(names.begin(), names.end());
    return names;
}

// The lines as written, each ending in CR LF.
inline std::string Lines(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// The Start Menu folders and desktops, the user's and all users', and what a
// test may have made in them, taken away at its end.
struct Places {
    Places() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~Places() {
        for (const std::string& folder : {programs, commonPrograms}) {
            for (const char* name : {"\\Kit Tools", "\\Silent Tools"}) RemoveTree(folder + name);
        }
        for (const std::string& folder : {desktop, commonDesktop}) {
            DeleteFileW(Wide(folder + "\\Kit Mirvane.lnk").c_str());
        }
        CoUninitialize();
    }
    const std::string programs = ShellFolder(CSIDL_PROGRAMS);
    const std::string desktop = ShellFolder(CSIDL_DESKTOPDIRECTORY);
    const std::string commonPrograms = ShellFolder(CSIDL_COMMON_PROGRAMS);
    const std::string commonDesktop = ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY);
};

// Waits until a program's self-removal batch has done its work.
inline bool Removed(const Kit& kit, const char* program) {
    return WaitFor([&] { return !kit.Has(program) && !Exists(TempBatch()); }, 30000);
}

}  // namespace silent_kit
