#pragma once
#include <windows.h>

#include <string>

// Sets a control's text only when it differs: a needless set repaints the control
// and sends its change notification.
inline bool SetTextIfDifferent(HWND control, const std::string& text) {
    int length = GetWindowTextLengthA(control);
    std::string current(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
    length = GetWindowTextA(control, current.data(), length + 1);
    current.resize(static_cast<std::size_t>(length > 0 ? length : 0));
    if (current == text) return false;
    SetWindowTextA(control, text.c_str());
    return true;
}
