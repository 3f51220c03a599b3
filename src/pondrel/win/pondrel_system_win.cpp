#include "pondrel_system_win.h"

#include <shlobj.h>
#include <windows.h>

#include <vector>

#include "common/win/process_win.h"
#include "common/win/unique_handle.h"
#include "common/win/wide_text.h"

namespace {

constexpr wchar_t kShellFoldersKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
constexpr REGSAM kReadAccess = 0x20019;  // KEY_READ
// The longest path Windows knows, in characters.
constexpr DWORD kLongestPath = 32767;

// A path value as plain text (REG_SZ); anything else is no usable path and is
// asked of the shell instead. The value's size is asked first; a value that
// grows meanwhile is read again.
std::optional<std::string> ReadPath(HKEY key, const wchar_t* name) {
    std::wstring buffer;
    DWORD type = REG_NONE;
    DWORD size = 0;
    LSTATUS status = RegQueryValueExW(key, name, nullptr, &type, nullptr, &size);
    while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
        if (type != REG_SZ || size > kLongestPath * sizeof(wchar_t)) return std::nullopt;
        buffer.assign(size / sizeof(wchar_t) + 1, L'\0');
        DWORD room = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
        status = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()),
                                  &room);
        if (status == ERROR_SUCCESS) {
            if (type != REG_SZ) return std::nullopt;
            buffer.resize(room / sizeof(wchar_t));
            buffer.resize(buffer.find(L'\0') == std::wstring::npos ? buffer.size()
                                                                   : buffer.find(L'\0'));
            if (buffer.empty()) return std::nullopt;
            return Utf8(buffer);
        }
        size = room;
    }
    return std::nullopt;
}

std::optional<std::string> ShellFolderPath(int csidl, DWORD type) {
    // The call fills a buffer of MAX_PATH characters by its contract.
    wchar_t path[MAX_PATH];
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, type, path)) || !*path) {
        return std::nullopt;
    }
    return Utf8(path);
}

}  // namespace

std::string PondrelSystemWin::ProgramFolder() {
    return ::ProgramFolder();
}

pondrel::ShellFolderValues PondrelSystemWin::ReadShellFolders() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kShellFoldersKey, 0, kReadAccess, &key) != ERROR_SUCCESS) {
        return {};
    }
    UniqueKey owner(key);
    return {true, ReadPath(key, L"desktop"), ReadPath(key, L"programs")};
}

std::optional<std::string> PondrelSystemWin::ShellFolder(pondrel::KnownFolder folder) {
    int csidl = folder == pondrel::KnownFolder::Desktop ? CSIDL_DESKTOPDIRECTORY : CSIDL_PROGRAMS;
    return ShellFolderPath(csidl, SHGFP_TYPE_CURRENT);
}

// The lock is named after the program folder's identity on its volume, so that
// a short name, another letter case or a second path to the folder meet it too.
pondrel::KitClaim PondrelSystemWin::ClaimKit() {
    std::vector<wchar_t> path(32768);
    DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    while (length > 0 && path[length - 1] != L'\\') --length;
    path[length > 0 ? length - 1 : 0] = L'\0';
    // The folder's volume and file number; where they cannot be had, a hash of the
    // path in one case.
    DWORD parts[3] = {};
    UniqueFile folder(CreateFileW(path.data(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (folder && GetFileInformationByHandle(folder.get(), &info)) {
        parts[0] = info.dwVolumeSerialNumber;
        parts[1] = info.nFileIndexHigh;
        parts[2] = info.nFileIndexLow;
    } else {
        CharUpperW(path.data());
        std::uint64_t hash = 14695981039346656037u;
        for (const wchar_t* c = path.data(); *c; ++c) hash = (hash ^ *c) * 1099511628211u;
        parts[1] = static_cast<DWORD>(hash >> 32);
        parts[2] = static_cast<DWORD>(hash);
    }
    wchar_t name[64] = L"Local\\Pondrel-";
    wchar_t* end = name + lstrlenW(name);
    for (DWORD part : parts) {
        for (int shift = 28; shift >= 0; shift -= 4)
            *end++ = L"0123456789ABCDEF"[(part >> shift) & 15];
    }
    *end = L'\0';
    kitLock_.reset(CreateMutexW(nullptr, FALSE, name));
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
            // Also where a folder that is missing now would come back.
            if (auto path = ShellFolderPath(csidl | CSIDL_FLAG_DONT_VERIFY, type)) {
                folders.push_back(std::move(*path));
            }
        }
    }
    return folders;
}

std::uint64_t PondrelSystemWin::MonotonicMilliseconds() {
    return GetTickCount64();
}

void PondrelSystemWin::Wait(int milliseconds) {
    Sleep(static_cast<DWORD>(milliseconds));
}
