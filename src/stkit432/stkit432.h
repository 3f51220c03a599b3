#pragma once
#include <windows.h>

// Makes the shortcut "<linkName>.lnk" pointing at target with the given
// arguments. folder is relative to the user's Start Menu programs folder ("\Name"
// is a folder in it); "..\..\Desktop" names the user's desktop. The shortcut
// starts in the target's folder. Gives 1 when the shortcut file was saved, 0
// otherwise: other folders, names that are not plain, paths too long for MAX_PATH.
extern "C" int WINAPI fCreateShellLink(const char* folder, const char* linkName, const char* target,
                                       const char* arguments);
