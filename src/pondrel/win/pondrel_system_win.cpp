#include "pondrel_system_win.h"

#include <shlobj.h>
#include <windows.h>

#include "common/win/process_win.h"
#include "common/win/unique_handle.h"

namespace {

constexpr char kShellFoldersKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr REGSAM kReadAccess = 0x20019;  // KEY_READ
constexpr DWORD kValueBuffer = 255;

// A path value as text that fits the buffer; anything else is no usable path.
std::optional<std::string> ReadPath(HKEY key, const char* name) {
    char buffer[kValueBuffer];
    DWORD size = sizeof buffer;
    DWORD type = REG_NONE;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ) {
        return std::nullopt;
    }
    std::string value(buffer, size);
    value.resize(value.find('\0') == std::string::npos ? value.size() : value.find('\0'));
    if (value.empty()) return std::nullopt;
    return value;
}

}  // namespace

std::string PondrelSystemWin::ProgramFolder() {
    return ::ProgramFolder();
}

pondrel::ShellFolderValues PondrelSystemWin::ReadShellFolders() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kShellFoldersKey, 0, kReadAccess, &key) != ERROR_SUCCESS) {
        return {};
    }
    UniqueKey owner(key);
    return {true, ReadPath(key, "desktop"), ReadPath(key, "programs")};
}

std::optional<std::string> PondrelSystemWin::ShellFolder(pondrel::KnownFolder folder) {
    int csidl = folder == pondrel::KnownFolder::Desktop ? CSIDL_DESKTOPDIRECTORY : CSIDL_PROGRAMS;
    char path[MAX_PATH];
    if (FAILED(SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)) || !*path) {
        return std::nullopt;
    }
    return std::string(path);
}

std::uint64_t PondrelSystemWin::MonotonicMilliseconds() {
    return GetTickCount64();
}

void PondrelSystemWin::Wait(int milliseconds) {
    Sleep(static_cast<DWORD>(milliseconds));
}
