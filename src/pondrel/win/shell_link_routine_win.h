#pragma once
#include <windows.h>

#include <string>

#include "common/win/unique_handle.h"
#include "pondrel_ports.h"

// fCreateShellLink of Stkit432.dll, bound by name at its first call, so that the
// pages come up even when the library is missing.
class ShellLinkRoutineWin final : public pondrel::ShellLinkRoutine {
  public:
    explicit ShellLinkRoutineWin(std::string libraryPath) : libraryPath_(std::move(libraryPath)) {}

    std::optional<std::int32_t> CreateShellLink(const std::string& folder, std::string& linkName,
                                                const std::string& target,
                                                const std::string& arguments) override;

  private:
    using Routine = std::int32_t(WINAPI*)(const char*, char*, const char*, const char*);

    std::string libraryPath_;
    bool bound_ = false;
    UniqueModule library_;
    Routine routine_ = nullptr;
};
