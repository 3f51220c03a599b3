#include "folder_lock.h"

#include <cstdint>

#include "wide_text.h"

std::wstring FolderLockName(const std::string& folder, const wchar_t* prefix) {
    std::wstring path = Wide(folder);
    // The folder's volume and file number; where they cannot be had, a hash of the
    // path in one case.
    DWORD parts[3] = {};
    UniqueFile opened(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    if (opened && GetFileInformationByHandle(opened.get(), &info)) {
        parts[0] = info.dwVolumeSerialNumber;
        parts[1] = info.nFileIndexHigh;
        parts[2] = info.nFileIndexLow;
    } else {
        CharUpperBuffW(path.data(), static_cast<DWORD>(path.size()));
        std::uint64_t hash = 14695981039346656037u;
        for (wchar_t c : path) hash = (hash ^ c) * 1099511628211u;
        parts[1] = static_cast<DWORD>(hash >> 32);
        parts[2] = static_cast<DWORD>(hash);
    }
    // Global: two users of one program folder (another user switched to, a remote
    // desktop) meet the same lock.
    std::wstring name = std::wstring(L"Global\\") + prefix;
    for (DWORD part : parts) {
        for (int shift = 28; shift >= 0; shift -= 4)
            name += L"0123456789ABCDEF"[(part >> shift) & 15];
    }
    return name;
}

FolderLock TakeFolderLock(const std::string& folder, const wchar_t* prefix) {
    const std::wstring name = FolderLockName(folder, prefix);
    FolderLock lock;
    lock.handle.reset(CreateMutexW(nullptr, FALSE, name.c_str()));
    DWORD error = GetLastError();
    if (!lock.handle) {
        // A mutex of that name that this user may not open: another holds it.
        lock.state = error == ERROR_ACCESS_DENIED ? FolderLock::State::HeldByAnother
                                                  : FolderLock::State::Failed;
    } else if (error == ERROR_ALREADY_EXISTS) {
        lock.handle.reset();
        lock.state = FolderLock::State::HeldByAnother;
    } else {
        lock.state = FolderLock::State::Held;
    }
    return lock;
}
