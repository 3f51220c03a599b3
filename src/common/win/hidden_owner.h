#pragma once
#include <windows.h>

#include "unique_handle.h"
#include "wide_text.h"

// A hidden window that owns a program's pages: an owned window gets no task-bar
// button.
class HiddenOwner {
  public:
    explicit HiddenOwner(const char* name)
        : window_(CreateWindowExW(0, L"STATIC", Wide(name).c_str(), WS_POPUP, 0, 0, 0, 0, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr)) {}
    HWND get() const { return window_.get(); }

  private:
    static void Destroy(HWND window) { DestroyWindow(window); }
    Unique<HWND, Destroy> window_;
};
