#pragma once
#include "common/win/base_window.h"

// A page of the installer: a fixed dialog frame without minimise or maximise
// button, no task-bar button (it is owned by a hidden window), centred, never
// moved by the user and never closed by any request.
class FixedPage : public BaseWindow {
  protected:
    bool CreatePage(const char* className, const char* caption, int clientWidthTwips,
                    int clientHeightTwips, HWND owner);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void SetTopmost(bool topmost);
    // The button Enter presses.
    virtual int DefaultButton() const = 0;

  private:
    bool topmost_ = false;
};
