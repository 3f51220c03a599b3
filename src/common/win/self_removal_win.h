#pragma once
#include <optional>
#include <string>

#include "code_page_win.h"
#include "common/self_removal.h"
#include "process_win.h"
#include "unique_handle.h"

// Self-removal's Win32 side: what the batch needs of Windows.

// The system's temporary folder, without a trailing backslash.
std::string SystemTempFolder();

// The path's 8.3 short form; nullopt when Windows gives none (the path is missing,
// say). A volume without short names gives the long parts back.
std::optional<std::string> ShortPathOf(const std::string& path);

// Makes the batch file new with its text, or in place of an ended batch's file
// that nothing holds, and leaves it held in `held`: read-only, shared for reading
// and deleting only, so that no other program can open it alone or write it.
SelfRemovalSystem::BatchWrite WriteHeldBatch(const std::string& path, const std::string& text,
                                             UniqueFile& held);

// Starts a batch file in a hidden window without waiting for it. A held file is
// held by cmd too, until it ends: that is how another program knows that the
// batch still runs.
bool StartHiddenBatch(const std::string& batchPath, HANDLE held = nullptr);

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
    const CodePage& Oem() override { return OemCodePage(); }
    std::optional<std::string> ShortPath(const std::string& path) override {
        return ShortPathOf(path);
    }
    bool SelfRemovable() override { return OwnExecutableRemovable(probePrefix_); }
    SelfRemovalSystem::BatchWrite WriteBatch(FileSystem&, const std::string& path,
                                             const std::string& text) override {
        return WriteHeldBatch(path, text, held_);
    }
    bool StartHidden(const std::string& batchPath) override {
        return StartHiddenBatch(batchPath, held_.get());
    }

  private:
    const char* probePrefix_;
    // The batch written last, held until the program ends.
    UniqueFile held_;
};
