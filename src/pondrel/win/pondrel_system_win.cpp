#include "pondrel_system_win.h"

#include <shlobj.h>
#include <windows.h>

#include "common/win/batch_win.h"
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

// The lock is named after the program folder's identity on its volume, so that
// a short name, another letter case or a second path to the folder meet it too.
pondrel::KitClaim PondrelSystemWin::ClaimKit() {
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    path.resize(path.find_last_of(L'\\') == std::wstring::npos ? 0 : path.find_last_of(L'\\'));
    std::wstring name = L"Local\\Pondrel-";
    UniqueFile folder(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (folder && GetFileInformationByHandle(folder.get(), &info)) {
        name += std::to_wstring(info.dwVolumeSerialNumber) + L"-" +
                std::to_wstring(info.nFileIndexHigh) + L"-" + std::to_wstring(info.nFileIndexLow);
    } else {
        // The path in one case; a backslash may not be in the name.
        CharUpperBuffW(path.data(), static_cast<DWORD>(path.size()));
        for (wchar_t& c : path) {
            if (c == L'\\') c = L'/';
        }
        name += path;
    }
    kitLock_.reset(CreateMutexW(nullptr, FALSE, name.c_str()));
    DWORD error = GetLastError();
    if (!kitLock_) {
        return error == ERROR_ACCESS_DENIED ? pondrel::KitClaim::HeldByAnother
                                            : pondrel::KitClaim::Failed;
    }
    if (error == ERROR_ALREADY_EXISTS) {
        kitLock_.reset();
        return pondrel::KitClaim::HeldByAnother;
    }
    return pondrel::KitClaim::Claimed;
}

std::vector<std::string> PondrelSystemWin::ShellKeptFolders() {
    std::vector<std::string> folders;
    for (int csidl : {CSIDL_STARTUP, CSIDL_ALTSTARTUP, CSIDL_ADMINTOOLS}) {
        for (DWORD type : {SHGFP_TYPE_CURRENT, SHGFP_TYPE_DEFAULT}) {
            char path[MAX_PATH];
            if (SUCCEEDED(SHGetFolderPathA(nullptr, csidl, nullptr, type, path)) && *path) {
                folders.emplace_back(path);
            }
        }
    }
    return folders;
}

std::string PondrelSystemWin::EnvironmentVariable(const std::string& name) {
    return ::EnvironmentVariable(name.c_str());
}

std::string PondrelSystemWin::SystemTempFolder() {
    return ::SystemTempFolder();
}

std::optional<std::string> PondrelSystemWin::ToOem(const std::string& text) {
    return ToOemExact(text);
}

bool PondrelSystemWin::StartHidden(const std::string& batchPath) {
    return StartHiddenBatch(batchPath);
}

bool PondrelSystemWin::SelfRemovable() {
    return OwnExecutableRemovable("~pondrel");
}

std::uint64_t PondrelSystemWin::MonotonicMilliseconds() {
    return GetTickCount64();
}

void PondrelSystemWin::Wait(int milliseconds) {
    Sleep(static_cast<DWORD>(milliseconds));
}
