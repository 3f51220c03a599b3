/*
 * Answers the installer's questions about the machine through Win32. It finds shell folder paths
 * from the user's registry values or from the shell, the account the process runs under, a lock on
 * the folder the program runs from, and the time. ReadPath reads one registry string in two steps,
 * asking its size before its data. ClaimKit keeps the lock's handle in kitLock_, so the claim
 * lasts as long as this object.
 */
#include "pondrel_system_win.h"

#include <shlobj.h>
#include <windows.h>

#include <vector>

#include "common/win/folder_lock.h"
#include "common/win/process_win.h"
#include "common/win/shell_folders_win.h"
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
    // With no buffer, only the type and the size in bytes come back.
    LSTATUS status = RegQueryValueExW(key, name, nullptr, &type, nullptr, &size);
    while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
        // Values that are not strings, or are longer than the longest path, are refused, which
        // also bounds the buffer.
        if (type != REG_SZ || size > kLongestPath * sizeof(wchar_t)) return std::nullopt;
        // The buffer holds one character more than the size, so a value stored without a
        // terminator still gets one; for example, 10 bytes give 6 characters and 12 bytes of room.
        buffer.assign(size / sizeof(wchar_t) + 1, L'\0');
        DWORD room = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
        status = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()),
                                  &room);
        if (status == ERROR_SUCCESS) {
            if (type != REG_SZ) return std::nullopt;
            buffer.resize(room / sizeof(wchar_t));
            // A stored value may hold its terminating NUL or not, and cutting at the first NUL
            // covers both: 10 bytes returned for a four-letter path with its terminator give 5
            // characters, cut to 4.
            buffer.resize(buffer.find(L'\0') == std::wstring::npos ? buffer.size()
                                                                   : buffer.find(L'\0'));
            if (buffer.empty()) return std::nullopt;
            return Utf8(buffer);
        }
        // On ERROR_MORE_DATA, room holds the size now needed and the loop reads again; any other
        // failing status ends with no value.
        size = room;
    }
    return std::nullopt;
}

}  // namespace

std::string PondrelSystemWin::ProgramFolder() {
    return ::ProgramFolder();
}

pondrel::ShellFolderValues PondrelSystemWin::ReadShellFolders() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kShellFoldersKey, 0, kReadAccess, &key) != ERROR_SUCCESS) {
        // A key that cannot be opened gives the default values.
        return {};
    }
    UniqueKey owner(key);
    return {true, ReadPath(key, L"desktop"), ReadPath(key, L"programs")};
}

std::optional<std::string> PondrelSystemWin::ShellFolder(pondrel::KnownFolder folder) {
    using pondrel::KnownFolder;
    // Any value other than the first three maps to the common programs folder.
    const int csidl = folder == KnownFolder::Desktop         ? CSIDL_DESKTOPDIRECTORY
                      : folder == KnownFolder::Programs      ? CSIDL_PROGRAMS
                      : folder == KnownFolder::CommonDesktop ? CSIDL_COMMON_DESKTOPDIRECTORY
                                                             : CSIDL_COMMON_PROGRAMS;
    return ShellFolderPath(csidl, SHGFP_TYPE_CURRENT);
}

pondrel::RunAccount PondrelSystemWin::Account() {
    pondrel::RunAccount account;
    HANDLE raw = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw)) {
        account.error = GetLastError();
        return account;
    }
    UniqueHandle token(raw);
    union {
        TOKEN_USER user;
        // TokenUser writes the SID after the structure, so the buffer leaves room for the largest
        // SID.
        BYTE bytes[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    } user;
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    if (!GetTokenInformation(raw, TokenUser, &user, sizeof user, &size) ||
        !GetTokenInformation(raw, TokenElevation, &elevation, sizeof elevation, &size)) {
        // If either query fails, this code fills in only the error before returning.
        account.error = GetLastError();
        return account;
    }
    account.system = IsWellKnownSid(user.user.User.Sid, WinLocalSystemSid);
    account.elevated = elevation.TokenIsElevated != 0;
    return account;
}

pondrel::KitClaim PondrelSystemWin::ClaimKit() {
    std::vector<wchar_t> path(32768);
    DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    while (length > 0 && path[length - 1] != L'\\') --length;
    path[length > 0 ? length - 1 : 0] = L'\0';
    FolderLock lock = TakeFolderLock(Utf8(path.data()), L"Pondrel-");
    // The handle is kept whatever state the lock reports.
    kitLock_ = std::move(lock.handle);
    switch (lock.state) {
        case FolderLock::State::Held:
            return pondrel::KitClaim::Claimed;
        case FolderLock::State::HeldByAnother:
            return pondrel::KitClaim::HeldByAnother;
        case FolderLock::State::Failed:
            break;
    }
    return pondrel::KitClaim::Failed;
}

std::vector<std::string> PondrelSystemWin::ShellKeptFolders() {
    return ::ShellKeptFolders();
}

std::uint64_t PondrelSystemWin::MonotonicMilliseconds() {
    // Counts milliseconds since the system started and never goes back.
    return GetTickCount64();
}

void PondrelSystemWin::Wait(int milliseconds) {
    Sleep(static_cast<DWORD>(milliseconds));
}
