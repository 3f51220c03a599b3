#pragma once
#include <windows.h>

#include <string>

#include "wide_text.h"

inline std::string WindowTextOf(HWND window) {
    int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
    length = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    return Utf8(text);
}

// Sets a control's text only when it differs: a needless set repaints the control
// and sends its change notification.
inline bool SetTextIfDifferent(HWND control, const std::string& text) {
    if (WindowTextOf(control) == text) return false;
    SetWindowTextW(control, Wide(text).c_str());
    return true;
}
