/*
 * Watches a folder tree for created, deleted and renamed files and folders, with one overlapped
 * ReadDirectoryChangesW read in flight at a time. Start opens the folder and arms the first read.
 * Take polls the read's event without waiting, turns the finished records into the top-level names
 * they touch, and arms the next read. Stop cancels a pending read and waits for it to end before
 * the handles go. overlapped_, buffer_ and the event belong to the read in flight, and armed_ says
 * whether there is one.
 */
#include "folder_watch.h"

#include <algorithm>

#include "common/win/wide_text.h"

namespace mirvane {

namespace {

constexpr DWORD kBufferBytes = 64 * 1024;
constexpr DWORD kWatched = FILE_NOTIFY_CHANGE_DIR_NAME | FILE_NOTIFY_CHANGE_FILE_NAME;

}  // namespace

std::vector<std::string> NamesOfChanges(const void* records, DWORD bytes) {
    std::vector<std::string> names;
    const BYTE* at = static_cast<const BYTE*>(records);
    const BYTE* end = at + bytes;
    while (at + sizeof(FILE_NOTIFY_INFORMATION) <= end) {
        const auto* record = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(at);
        // FileNameLength counts bytes, so 8 bytes is 4 WCHARs.
        const DWORD length = record->FileNameLength / sizeof(WCHAR);
        if (reinterpret_cast<const BYTE*>(record->FileName + length) > end) break;
        std::wstring_view path(record->FileName, length);
        // Only the part before the first backslash counts: "sub\a.txt" gives "sub", and "top.txt"
        // stays whole.
        std::string name = Utf8(std::wstring(path.substr(0, path.find(L'\\'))));
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(std::move(name));
        }
        if (!record->NextEntryOffset) break;
        at += record->NextEntryOffset;
    }
    return names;
}

FolderWatch::~FolderWatch() {
    Stop();
}

bool FolderWatch::Start(const std::string& folder) {
    Stop();
    folder_.reset(CreateFileW(Wide(folder).c_str(), FILE_LIST_DIRECTORY,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED,
                              nullptr));
    // Manual reset: the event stays signalled after Take looks at it, until Arm resets it.
    event_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!folder_ || !event_) return false;
    // 65536 bytes held as 16384 DWORDs, which keeps the records aligned.
    buffer_.resize(kBufferBytes / sizeof(DWORD));
    return Arm();
}

bool FolderWatch::Arm() {
    overlapped_ = {};
    overlapped_.hEvent = event_.get();
    ResetEvent(event_.get());
    // TRUE watches subfolders too; on failure armed_ is false and Watching reports it.
    armed_ = ReadDirectoryChangesW(folder_.get(), buffer_.data(), kBufferBytes, TRUE, kWatched,
                                   nullptr, &overlapped_, nullptr);
    return armed_;
}

FolderWatch::Changes FolderWatch::Take() {
    Changes changes;
    if (!armed_ || WaitForSingleObject(event_.get(), 0) != WAIT_OBJECT_0) return changes;
    DWORD bytes = 0;
    const bool read = GetOverlappedResult(folder_.get(), &overlapped_, &bytes, FALSE);
    // Cleared before Arm, so a failed re-arm leaves Watching false.
    armed_ = false;
    changes.any = true;
    // No records: they did not fit, and what changed is not known.
    changes.all = !read || bytes == 0;
    if (!changes.all) changes.names = NamesOfChanges(buffer_.data(), bytes);
    // A watch that cannot go on has missed what comes next.
    if (!Arm()) changes.all = true;
    return changes;
}

void FolderWatch::Stop() {
    if (armed_) {
        // Windows writes into the buffer until the read is over.
        CancelIoEx(folder_.get(), &overlapped_);
        DWORD bytes = 0;
        GetOverlappedResult(folder_.get(), &overlapped_, &bytes, TRUE);
        armed_ = false;
    }
    folder_.reset();
    event_.reset();
}

}  // namespace mirvane
