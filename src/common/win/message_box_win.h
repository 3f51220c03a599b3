#pragma once
#include <windows.h>

#include "common/message_box.h"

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
