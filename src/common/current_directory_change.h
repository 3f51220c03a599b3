#pragma once
#include <string>

#include "common/file_system.h"

// A folder made the current directory for the object's life; then the one before
// comes back. A change that failed puts nothing back. Scope it tightly: a folder
// that is current cannot be removed.
class CurrentDirectoryChange {
  public:
    CurrentDirectoryChange(FileSystem& fs, const std::string& folder)
        : fs_(fs), previous_(fs.CurrentDirectory()), changed_(!fs.TryChangeDirectory(folder)) {}
    CurrentDirectoryChange(const CurrentDirectoryChange&) = delete;
    CurrentDirectoryChange& operator=(const CurrentDirectoryChange&) = delete;
    ~CurrentDirectoryChange() {
        if (changed_) fs_.TryChangeDirectory(previous_);
    }

    bool Changed() const { return changed_; }

  private:
    FileSystem& fs_;
    std::string previous_;
    bool changed_;
};
