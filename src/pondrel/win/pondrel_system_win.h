#pragma once
#include "common/win/self_removal_win.h"
#include "common/win/unique_handle.h"
#include "pondrel_ports.h"

// The installer's view of Windows: the shell folders in the registry and from the
// shell, the temporary folder, the OEM code page, the hidden start of the batch
// and a clock that only moves forward.
class PondrelSystemWin final : public SelfRemovalWin<pondrel::PondrelSystem> {
  public:
    PondrelSystemWin() : SelfRemovalWin("~pondrel") {}
    std::string ProgramFolder() override;
    pondrel::ShellFolderValues ReadShellFolders() override;
    std::optional<std::string> ShellFolder(pondrel::KnownFolder folder) override;
    pondrel::KitClaim ClaimKit() override;
    pondrel::RunAccount Account() override;
    std::vector<std::string> ShellKeptFolders() override;
    std::uint64_t MonotonicMilliseconds() override;
    void Wait(int milliseconds) override;

  private:
    UniqueHandle kitLock_;  // held until the process ends
};
