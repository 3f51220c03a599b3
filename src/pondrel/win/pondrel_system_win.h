#pragma once
#include "common/win/unique_handle.h"
#include "pondrel_ports.h"

// The installer's view of Windows: the shell folders in the registry and from the
// shell, the temporary folder, the OEM code page, the hidden start of the batch
// and a clock that only moves forward.
class PondrelSystemWin final : public pondrel::PondrelSystem {
  public:
    std::string ProgramFolder() override;
    pondrel::ShellFolderValues ReadShellFolders() override;
    std::optional<std::string> ShellFolder(pondrel::KnownFolder folder) override;
    pondrel::KitClaim ClaimKit() override;
    std::vector<std::string> ShellKeptFolders() override;
    std::string EnvironmentVariable(const std::string& name) override;
    std::string SystemTempFolder() override;
    std::optional<std::string> ToOem(const std::string& text) override;
    bool StartHidden(const std::string& batchPath) override;
    bool SelfRemovable() override;
    std::uint64_t MonotonicMilliseconds() override;
    void Wait(int milliseconds) override;

  private:
    UniqueHandle kitLock_;  // held until the process ends
};
