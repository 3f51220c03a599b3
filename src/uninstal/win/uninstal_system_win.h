#pragma once
#include <windows.h>

#include "common/win/code_page_win.h"
#include "common/win/self_removal_win.h"
#include "uninstal_system.h"

// The uninstaller's view of Windows: the page's window once it exists, code page
// conversions, the temporary folder and the hidden start of the batch file.
class UninstalSystemWin final : public SelfRemovalWin<uninstal::UninstalSystem> {
  public:
    UninstalSystemWin() : SelfRemovalWin("~uninstal") {}
    void SetWindow(HWND page) { page_ = page; }

    std::string ProgramFolder() override;
    std::string UpperCase(const std::string& text) override;
    std::string ShellFolder(uninstal::ShellPlace place) override;
    std::vector<std::string> ShellKeptFolders() override;
    std::string FullPath(const std::string& path) override;
    std::optional<std::string> ShellLinkTarget(const std::string& path) override;
    bool SetTopmost(bool topmost) override;
    const CodePage& Ansi() override { return AnsiCodePage(); }

  private:
    HWND page_ = nullptr;
};
