#pragma once
#include <windows.h>

// Makes a shortcut pointing at target with the given arguments, starting in the
// target's folder. folder is relative to the user's Start Menu programs folder
// ("\Name" is a folder in it); "..\..\Desktop" names the user's desktop, and no
// other part of folder may be "..". The shortcut is the file "<linkName>.lnk";
// an existing file of that name is never replaced, and then nothing is made. No
// argument is written to. Gives 1 when the shortcut file was saved, 0 otherwise:
// other folders, names that are not plain or that Windows keeps for devices, a
// name taken, paths too long for MAX_PATH.
extern "C" int WINAPI fCreateShellLink(const char* folder, const char* linkName, const char* target,
                                       const char* arguments);

// The same for wide strings, which may hold any character, except that a taken
// name does not end it: the shortcut takes the first free name of "<linkName>.lnk",
// "<linkName> (2).lnk" ... "<linkName> (99).lnk" and leaves the name it took in
// linkName, a buffer of nameSize characters. Nothing is written beyond it: when
// the free name with its NUL does not fit there, nothing is made and it gives 0.
extern "C" int WINAPI fCreateShellLinkW(const wchar_t* folder, wchar_t* linkName,
                                        const wchar_t* target, const wchar_t* arguments,
                                        int nameSize);

// fCreateShellLinkW in the all-users Start Menu programs folder and desktop,
// which take administrator rights.
extern "C" int WINAPI fCreateCommonShellLinkW(const wchar_t* folder, wchar_t* linkName,
                                              const wchar_t* target, const wchar_t* arguments,
                                              int nameSize);
