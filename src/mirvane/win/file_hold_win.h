#pragma once
#include <windows.h>

#include <vector>

#include "common/win/unique_handle.h"
#include "mirvane/keldor_ports.h"

namespace mirvane {

// Files held open for reading, shared for reading alone: while held, Windows lets
// no program delete, rename or write them.
class FileHoldWin final : public FileHold {
  public:
    ErrorCode HoldAndRead(const std::string& path, std::string& bytes,
                          std::string& heldPath) override;
    void ReleaseAll() override { held_.clear(); }
    bool HeldElsewhere(const std::string& path) override;

  private:
    std::vector<UniqueFile> held_;
};

}  // namespace mirvane
