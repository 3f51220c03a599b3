#include "file_system_win.h"

#include <windows.h>

#include "common/device_name.h"
#include "process_win.h"
#include "unique_handle.h"
#include "wide_text.h"

namespace {

bool WriteAll(HANDLE file, const std::string& bytes) {
    DWORD written = 0;
    return ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

// A device name opens the device in every folder: no file or folder of that
// name is there.
bool NamesDevice(const std::string& path) {
    auto slash = path.find_last_of("\\/:");
    return IsDeviceName(std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1));
}

ErrorCode Result(BOOL done) {
    return done ? ERROR_SUCCESS : GetLastError();
}

}  // namespace

// A folder followed by a backslash stands for everything in it.
ErrorCode FileSystemWin::TryList(const std::string& pattern, std::vector<DirEntry>& entries) {
    entries.clear();
    std::string search = pattern;
    if (!search.empty() && (search.back() == '\\' || search.back() == '/')) search += '*';
    WIN32_FIND_DATAW data;
    UniqueFind find(FindFirstFileW(Wide(search).c_str(), &data));
    if (!find) {
        DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES ? ERROR_SUCCESS
                                                                             : error;
    }
    do {
        entries.push_back({Utf8(data.cFileName), data.dwFileAttributes});
    } while (FindNextFileW(find.get(), &data));
    DWORD error = GetLastError();
    return error == ERROR_NO_MORE_FILES ? ERROR_SUCCESS : error;
}

ErrorCode FileSystemWin::TryAttributes(const std::string& path, std::uint32_t& attributes) {
    if (NamesDevice(path)) return ERROR_FILE_NOT_FOUND;
    DWORD found = GetFileAttributesW(Wide(path).c_str());
    if (found == INVALID_FILE_ATTRIBUTES) return GetLastError();
    attributes = found;
    return ERROR_SUCCESS;
}

ErrorCode FileSystemWin::TrySetAttributes(const std::string& path, std::uint32_t attributes) {
    return Result(
        SetFileAttributesW(Wide(path).c_str(), attributes ? attributes : FILE_ATTRIBUTE_NORMAL));
}

// Some file systems (Wine's among them) would make a folder of a device's name,
// which Windows then cannot reach again.
ErrorCode FileSystemWin::TryMakeFolder(const std::string& path) {
    if (NamesDevice(path)) return ERROR_INVALID_NAME;
    return Result(CreateDirectoryW(Wide(path).c_str(), nullptr));
}

// RemoveDirectory takes a link to a folder away as the link: its target stays.
ErrorCode FileSystemWin::TryRemoveFolder(const std::string& path) {
    if (NamesDevice(path)) return ERROR_INVALID_NAME;
    return Result(RemoveDirectoryW(Wide(path).c_str()));
}

// DeleteFile removes a symbolic link itself, never the file it points to.
ErrorCode FileSystemWin::TryRemoveFile(const std::string& path) {
    if (NamesDevice(path)) return ERROR_INVALID_NAME;
    return Result(DeleteFileW(Wide(path).c_str()));
}

ErrorCode FileSystemWin::TryWrite(const std::string& path, const std::string& bytes) {
    UniqueFile file(CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return GetLastError();
    if (!WriteAll(file.get(), bytes)) {
        DWORD error = GetLastError();
        return error ? error : ERROR_WRITE_FAULT;
    }
    return ERROR_SUCCESS;
}

// A disk that fills up half way would leave a torn record: it is cut off again.
ErrorCode FileSystemWin::TryAppend(const std::string& path, const std::string& bytes) {
    UniqueFile file(CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return GetLastError();
    LARGE_INTEGER end{};
    if (!SetFilePointerEx(file.get(), end, &end, FILE_END)) return GetLastError();
    if (WriteAll(file.get(), bytes)) return ERROR_SUCCESS;
    DWORD error = GetLastError();
    if (SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN)) SetEndOfFile(file.get());
    return error ? error : ERROR_WRITE_FAULT;
}

ErrorCode FileSystemWin::TryRead(const std::string& path, std::string& bytes) {
    UniqueFile file(CreateFileW(Wide(path).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return GetLastError();
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.get(), &size)) return GetLastError();
    if (static_cast<std::uint64_t>(size.QuadPart) > kMaxReadBytes) return ERROR_FILE_TOO_LARGE;
    bytes.assign(static_cast<std::size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    if (!bytes.empty() &&
        !::ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) {
        return GetLastError();
    }
    // A file cut while it was read is short of what its size said.
    if (read != bytes.size()) return ERROR_HANDLE_EOF;
    return ERROR_SUCCESS;
}

std::string FileSystemWin::ErrorText(ErrorCode code) {
    return WindowsErrorText(code);
}
