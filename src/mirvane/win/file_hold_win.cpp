#include "file_hold_win.h"

#include "common/win/wide_text.h"

namespace mirvane {

ErrorCode FileHoldWin::HoldAndRead(const std::string& path, std::string& bytes) {
    UniqueFile file(CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) return GetLastError();
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) return GetLastError();
    if (static_cast<std::uint64_t>(size.QuadPart) > kMaxReadBytes) return ERROR_FILE_TOO_LARGE;
    bytes.assign(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD read = 0;
        if (!ReadFile(file.get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done),
                      &read, nullptr)) {
            return GetLastError();
        }
        if (read == 0) break;  // shorter than its size said
        done += read;
    }
    bytes.resize(done);
    held_.push_back(std::move(file));
    return ERROR_SUCCESS;
}

bool FileHoldWin::HeldElsewhere(const std::string& path) {
    // Asking to delete, while sharing everything: only a handle that refuses
    // deletion stands in the way.
    UniqueFile file(CreateFileW(Wide(path).c_str(), DELETE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    return !file && GetLastError() == ERROR_SHARING_VIOLATION;
}

}  // namespace mirvane
