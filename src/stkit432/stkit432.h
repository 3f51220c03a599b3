#pragma once
#include <windows.h>

// Makes the shortcut "<linkName>.lnk" pointing at target with the given
// arguments. folder is relative to the user's Start Menu programs folder ("\Name"
// is a folder in it); "..\..\Desktop" names the user's desktop. Gives 1 when the
// shortcut file was saved, 0 otherwise.
extern "C" int WINAPI fCreateShellLink(const char* folder, const char* linkName, const char* target,
                                       const char* arguments);
