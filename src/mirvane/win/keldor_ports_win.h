#pragma once
#include <windows.h>

#include <string>

#include "common/win/unique_handle.h"
#include "mirvane/keldor_ports.h"
#include "mirvane/month_names.h"
#include "mirvane/registry.h"

namespace mirvane {

class ClockWin final : public Clock {
  public:
    LocalTime Now() override;
    void Pause(int milliseconds) override;
};

// The shell's open, owned by the main window once it exists.
class ShellOpenerWin final : public ShellOpener {
  public:
    // The registry tells the file type an extension stands for.
    explicit ShellOpenerWin(Registry& registry) : registry_(registry) {}
    void SetOwner(HWND owner) { owner_ = owner; }
    void Open(const std::string& target, const std::string& workingFolder) override;
    void OpenAs(const std::string& target, const std::string& workingFolder,
                const std::string& fileClass) override;

  private:
    Registry& registry_;
    HWND owner_ = nullptr;
};

// The restore lock of the program folder's copies: a named mutex that every
// process of the machine meets, gone with the process.
class RestoreLockWin final : public RestoreLock {
  public:
    explicit RestoreLockWin(std::string folder) : folder_(std::move(folder)) {}
    bool Take() override;
    void Release() override;

  private:
    std::string folder_;
    UniqueHandle held_;
    int depth_ = 0;  // takes not yet released
};

// The abbreviated month names of the user's locale; English where the locale
// gives none.
MonthNames LocaleMonthNames();

}  // namespace mirvane
