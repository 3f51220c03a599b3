#pragma once
#include <windows.h>

#include "unique_handle.h"

// A hidden window that owns a program's pages: an owned window gets no task-bar
// button.
class HiddenOwner {
  public:
    explicit HiddenOwner(const char* name)
        : window_(CreateWindowExA(0, "STATIC", name, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr)) {}
    HWND get() const { return window_.get(); }

  private:
    static void Destroy(HWND window) { DestroyWindow(window); }
    Unique<HWND, Destroy> window_;
};
