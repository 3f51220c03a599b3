#pragma once
#include <windows.h>

#include <string>

#include "common/flag.h"
#include "common/message_box.h"

// The folder of the running executable, without a trailing backslash.
std::string ProgramFolder();

// Makes the window always-on-top when the flag is true, an ordinary window
// otherwise; position and size stay. The flag then tells whether Windows agreed.
void SetTopmost(HWND window, Flag& flag);

// A modal message box owned by a window (or by none).
int ShowMessageBox(HWND owner, const MessageBoxSpec& box);

class MessageBoxesWin final : public MessageBoxes {
  public:
    explicit MessageBoxesWin(HWND owner = nullptr) : owner_(owner) {}
    void SetOwner(HWND owner) { owner_ = owner; }
    int Show(const MessageBoxSpec& box) override { return ShowMessageBox(owner_, box); }

  private:
    HWND owner_;
};

// Windows' own words for an error code, without the line end; may be empty.
std::string WindowsErrorText(DWORD error);

// An environment variable, nullopt-free: empty when it is not set.
std::string EnvironmentVariable(const char* name);

// Ends the process at once: nothing of the program runs after it.
[[noreturn]] void EndProgram(UINT exitCode = 0);
