#include "file_hold_win.h"

#include "common/win/sized_text.h"
#include "common/win/wide_text.h"

namespace mirvane {

namespace {

// The path of the file a handle has open, links resolved, in the form a program
// takes on its command line: "C:\..." or "\\server\share\...". The one place
// the registry editor's file names are made.
ErrorCode HeldPath(HANDLE file, std::string& path) {
    constexpr DWORD kForm = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
    auto name = SizedText([&](wchar_t* buffer, DWORD size) {
        return GetFinalPathNameByHandleW(file, buffer, size, kForm);
    });
    if (!name) {
        const DWORD error = GetLastError();
        return error ? error : ERROR_INVALID_NAME;
    }
    std::wstring& text = *name;
    if (text.rfind(L"\\\\?\\UNC\\", 0) == 0) {
        text.erase(0, 6);
        text[0] = L'\\';
    } else if (text.rfind(L"\\\\?\\", 0) == 0 && text.size() >= 6 && text[5] == L':') {
        text.erase(0, 4);
    }
    path = Utf8(text);
    return ERROR_SUCCESS;
}

}  // namespace

ErrorCode FileHoldWin::HoldAndRead(const std::string& path, std::string& bytes,
                                   std::string& heldPath) {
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
    ErrorCode code = HeldPath(file.get(), heldPath);
    // Wine's answer for a path past MAX_PATH, which Windows gives whole: there the
    // path the file was opened by stands for it.
    if (code == ERROR_MORE_DATA) {
        heldPath = path;
        code = ERROR_SUCCESS;
    }
    if (code) return code;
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
