#pragma once
#include <windows.h>

// Makes a shortcut pointing at target with the given arguments, starting in the
// target's folder. folder is relative to the user's Start Menu programs folder
// ("\Name" is a folder in it); "..\..\Desktop" names the user's desktop, and no
// other part of folder may be "..". An existing file is never replaced: the
// shortcut takes the first free name of "<linkName>.lnk", "<linkName> (2).lnk" ...
// "<linkName> (99).lnk", and the name it took is left in linkName, which must
// then have room for MAX_PATH characters; linkName is written only when the name
// changed. Gives 1 when the shortcut file was saved, 0 otherwise: other folders,
// names that are not plain or that Windows keeps for devices, no free name,
// paths too long for MAX_PATH.
extern "C" int WINAPI fCreateShellLink(const char* folder, char* linkName, const char* target,
                                       const char* arguments);

// The same for wide strings: the folder, the name and the target may hold any
// character; linkName must then have room for MAX_PATH wide characters.
extern "C" int WINAPI fCreateShellLinkW(const wchar_t* folder, wchar_t* linkName,
                                        const wchar_t* target, const wchar_t* arguments);
