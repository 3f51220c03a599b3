#pragma once
#include <optional>
#include <string>
#include <vector>

#include "common/kit_text.h"
#include "common/self_removal.h"

namespace uninstal {

// The shell folders that the installer's shortcuts may live in.
enum class ShellPlace {
    Programs,
    CommonPrograms,
    Desktop,
    CommonDesktop,
};

// What the uninstaller needs of Windows beyond files and message boxes.
class UninstalSystem : public SelfRemovalSystem {
  public:
    virtual ~UninstalSystem() = default;
    // The folder of the running executable, without a trailing backslash.
    virtual std::string ProgramFolder() = 0;
    // Upper case by Windows' rules, for any letter.
    virtual std::string UpperCase(const std::string& text) = 0;
    // Where the shell keeps a kind of shortcut now; empty when it cannot tell.
    virtual std::string ShellFolder(ShellPlace place) = 0;
    // The folders that the shell itself keeps in the Start Menu (Startup and the
    // like), as full paths: where they are now and where they are by default.
    virtual std::vector<std::string> ShellKeptFolders() = 0;
    // A path made absolute the way Windows resolves it; empty when it cannot.
    virtual std::string FullPath(const std::string& path) = 0;
    // The target a shell link file points at; nullopt when the file is no shell
    // link or cannot be read.
    virtual std::optional<std::string> ShellLinkTarget(const std::string& path) = 0;

    // The page always on top or an ordinary window; whether Windows agreed.
    virtual bool SetTopmost(bool topmost) = 0;

    // The code page of an install log without the UTF-8 mark.
    virtual const CodePage& Ansi() = 0;
};

}  // namespace uninstal
