#pragma once
#include <optional>
#include <string>

#include "common/self_removal.h"
#include "process_win.h"

// Self-removal's Win32 side: what the batch needs of Windows.

// The system's temporary folder, without a trailing backslash.
std::string SystemTempFolder();

// ANSI text in the OEM code page, the one cmd reads batch files in; nullopt when
// a character has no exact counterpart there (no look-alike is taken instead).
std::optional<std::string> ToOemExact(const std::string& ansi);

// Starts a batch file in a hidden window without waiting for it.
bool StartHiddenBatch(const std::string& batchPath);

// Whether the running executable can be deleted once it has ended, and its folder
// changed: the batch would otherwise try in vain. A probe file named from the
// prefix is made in the program folder and let go again.
bool OwnExecutableRemovable(const char* probePrefix);

// A program's port to Windows with self-removal's part filled in; the probe
// prefix names the program's probe file.
template <class Port>
class SelfRemovalWin : public Port {
  public:
    explicit SelfRemovalWin(const char* probePrefix) : probePrefix_(probePrefix) {}
    std::string EnvironmentVariable(const std::string& name) override {
        return ::EnvironmentVariable(name.c_str());
    }
    std::string SystemTempFolder() override { return ::SystemTempFolder(); }
    std::optional<std::string> ToOem(const std::string& text) override { return ToOemExact(text); }
    bool SelfRemovable() override { return OwnExecutableRemovable(probePrefix_); }
    bool StartHidden(const std::string& batchPath) override { return StartHiddenBatch(batchPath); }

  private:
    const char* probePrefix_;
};
