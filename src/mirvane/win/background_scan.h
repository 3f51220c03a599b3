#pragma once
#include <windows.h>

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

#include "common/file_system.h"
#include "common/win/unique_handle.h"
#include "mirvane/backup_store.h"

namespace mirvane {

// Finds the program folder's backups on threads of its own, so that the window
// and its controls can be made meanwhile: with many backups the file system's
// answers are most of a start. Take waits for the result and checks folders on
// the calling thread too.
//
// The programs are built with -fno-threadsafe-statics, so a function-local static
// on a path the threads take would be made twice at once. The threads reach only
// ListBackupFolders and CheckBackupFolders, and through them FileSystem's TryList
// and Attributes and the UTF-8/wide conversion: none of them holds such a static,
// and what is added to that path must not either. Notes, labels and the code pages
// are read on the window's thread alone.
class BackgroundScan {
  public:
    BackgroundScan(FileSystem& fs, std::string programFolder);
    ~BackgroundScan();
    BackgroundScan(const BackgroundScan&) = delete;
    BackgroundScan& operator=(const BackgroundScan&) = delete;

    BackupFolders Take();

  private:
    static DWORD WINAPI Lister(void* self);
    static DWORD WINAPI Checker(void* self);
    void Check();
    void Join();

    FileSystem& fs_;
    const std::string folder_;
    BackupFolders found_;
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> failed_{false};  // a thread could not finish: Take scans again itself
    UniqueHandle listed_;              // set once found_ holds the candidates, or failed_ is set
    std::vector<UniqueHandle> threads_;
};

}  // namespace mirvane
