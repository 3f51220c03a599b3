#pragma once
#include <optional>
#include <string>

namespace uninstal {

// The shell folders that the installer's shortcuts may live in.
enum class ShellPlace { Programs, CommonPrograms, Desktop, CommonDesktop };

// What the uninstaller needs of Windows beyond files and message boxes.
class UninstalSystem {
  public:
    virtual ~UninstalSystem() = default;
    // The folder of the running executable, without a trailing backslash.
    virtual std::string ProgramFolder() = 0;
    // Empty when the variable is not set.
    virtual std::string EnvironmentVariable(const std::string& name) = 0;
    // The system's temporary folder, without a trailing backslash.
    virtual std::string SystemTempFolder() = 0;
    // Upper case by the rules of the ANSI code page.
    virtual std::string UpperCase(const std::string& text) = 0;
    // ANSI text in the OEM code page, the one cmd reads batch files in; nullopt
    // when a character has no exact counterpart there (no look-alike is taken).
    virtual std::optional<std::string> ToOem(const std::string& text) = 0;
    // Where the shell keeps a kind of shortcut now; empty when it cannot tell.
    virtual std::string ShellFolder(ShellPlace place) = 0;
    // A path made absolute the way Windows resolves it; empty when it cannot.
    virtual std::string FullPath(const std::string& path) = 0;

    // The page always on top or an ordinary window; whether Windows agreed.
    virtual bool SetTopmost(bool topmost) = 0;
    // Whether the running executable and the program folder let go of their
    // entries: the self-removal batch would wait for ever otherwise.
    virtual bool SelfRemovable() = 0;
    // Starts a batch file in a hidden window without waiting for it.
    virtual bool StartHidden(const std::string& batchPath) = 0;
};

}  // namespace uninstal
