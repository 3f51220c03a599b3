#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "common/win/unique_handle.h"

namespace mirvane {

// The changes to a folder's names and to the files in its subfolders, as Windows
// reports them while they happen, so that following them needs no look at the
// whole folder.
class FolderWatch {
  public:
    FolderWatch() = default;
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // False when Windows cannot watch the folder.
    bool Start(const std::string& folder);
    // Whether changes are still being reported.
    bool Watching() const { return armed_; }

    struct Changes {
        bool any = false;                // something was reported since the last look
        bool all = false;                // more at once than could be told one by one
        std::vector<std::string> names;  // the folder's own names concerned, each once
    };
    // What was reported since the last look, without waiting.
    Changes Take();

  private:
    bool Arm();
    void Stop();

    UniqueFile folder_;
    UniqueHandle event_;
    OVERLAPPED overlapped_{};
    std::vector<DWORD> buffer_;  // the records must be DWORD-aligned
    bool armed_ = false;
};

// The folder's own names (the first part of each path) of a run of change
// records, each once, in the order first reported.
std::vector<std::string> NamesOfChanges(const void* records, DWORD bytes);

}  // namespace mirvane
