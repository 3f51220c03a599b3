#pragma once
#include <windows.h>

#include <string>

namespace mirvane {

// The modal input box: a prompt, a title, an edit box holding the default text
// (selected), OK and Cancel. Enter is OK, Esc and the close box are Cancel,
// which gives an empty text.
std::string ShowInputBox(HWND owner, const std::string& prompt, const std::string& title,
                         const std::string& defaultText);

}  // namespace mirvane
