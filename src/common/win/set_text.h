#pragma once
#include <windows.h>

#include <string>

inline std::string WindowTextOf(HWND window) {
    int length = GetWindowTextLengthA(window);
    std::string text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
    length = GetWindowTextA(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    return text;
}

// Sets a control's text only when it differs: a needless set repaints the control
// and sends its change notification.
inline bool SetTextIfDifferent(HWND control, const std::string& text) {
    if (WindowTextOf(control) == text) return false;
    SetWindowTextA(control, text.c_str());
    return true;
}
