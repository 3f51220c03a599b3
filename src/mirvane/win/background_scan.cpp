#include "background_scan.h"

#include <algorithm>
#include <utility>

namespace mirvane {

namespace {

// Past a few threads the file system answers no faster.
constexpr unsigned kMostThreads = 4;
// Below this many candidates one more thread costs more than it saves.
constexpr std::size_t kFoldersPerThread = 256;

unsigned Processors() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return std::clamp(static_cast<unsigned>(info.dwNumberOfProcessors), 1u, kMostThreads);
}

}  // namespace

BackgroundScan::BackgroundScan(FileSystem& fs, std::string programFolder)
    : fs_(fs), folder_(std::move(programFolder)) {
    // Room for every thread first: one that started and could not be recorded
    // would never be joined.
    threads_.reserve(kMostThreads);
    listed_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!listed_) return;  // Take scans on its own thread
    UniqueHandle lister(CreateThread(nullptr, 0, Lister, this, 0, nullptr));
    if (lister) {
        threads_.push_back(std::move(lister));
    } else {
        listed_.reset();
    }
}

BackgroundScan::~BackgroundScan() {
    Join();
}

DWORD WINAPI BackgroundScan::Lister(void* self) {
    auto& scan = *static_cast<BackgroundScan*>(self);
    // Nothing may leave a thread: a failure here only sends Take the long way.
    try {
        scan.found_ = ListBackupFolders(scan.fs_, scan.folder_);
    } catch (...) {
        scan.failed_ = true;
    }
    SetEvent(scan.listed_.get());
    if (!scan.failed_) scan.Check();
    return 0;
}

DWORD WINAPI BackgroundScan::Checker(void* self) {
    static_cast<BackgroundScan*>(self)->Check();
    return 0;
}

void BackgroundScan::Check() {
    try {
        CheckBackupFolders(fs_, folder_, found_, next_);
    } catch (...) {
        failed_ = true;
    }
}

void BackgroundScan::Join() {
    for (auto& thread : threads_) WaitForSingleObject(thread.get(), INFINITE);
    threads_.clear();
}

BackupFolders BackgroundScan::Take() {
    if (!listed_) return FindBackupFolders(fs_, folder_);
    WaitForSingleObject(listed_.get(), INFINITE);
    // The lister and this thread check already; more threads for a large folder,
    // one for every kFoldersPerThread candidates, up to one per processor.
    const std::size_t count = found_.names.size();
    const std::size_t wanted = std::min<std::size_t>(Processors(), count / kFoldersPerThread);
    for (std::size_t running = 2; running < wanted && threads_.size() < threads_.capacity();
         ++running) {
        UniqueHandle checker(CreateThread(nullptr, 0, Checker, this, 0, nullptr));
        if (checker) threads_.push_back(std::move(checker));
    }
    Check();
    Join();
    if (failed_) return FindBackupFolders(fs_, folder_);
    return std::move(found_);
}

}  // namespace mirvane
