#include "stkit432.h"

#include <objbase.h>
#include <shlobj.h>

#include "common/win/unique_handle.h"

// The library is linked without the C and C++ runtimes, so that it stays a few
// kilobytes: Win32 calls only, fixed MAX_PATH buffers, nothing that throws.

namespace {

template <typename T>
void Release(T* object) {
    object->Release();
}
template <typename T>
using ComPtr = Unique<T*, Release<T>>;

using Path = char[MAX_PATH];

const char* OrEmpty(const char* text) {
    return text ? text : "";
}

// Appends text to path, whose length is length; false, with path unchanged, when
// the result would not fit.
bool Append(Path& path, int& length, const char* text) {
    int added = lstrlenA(text);
    if (added >= MAX_PATH - length) return false;
    lstrcpynA(path + length, text, MAX_PATH - length);
    length += added;
    return true;
}

bool HasAnyOf(const char* text, const char* characters) {
    for (; *text; ++text) {
        for (const char* c = characters; *c; ++c) {
            if (*text == *c) return true;
        }
    }
    return false;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether text[0, length) is word, in any case.
bool IsWord(const char* text, int length, const char* word) {
    int i = 0;
    for (; i < length && word[i]; ++i) {
        if (Lower(text[i]) != word[i]) return false;
    }
    return i == length && !word[i];
}

// A name that Windows takes for a device whatever its folder: the part before
// its first dot, without trailing blanks, is CON, NUL, COM1 and the like.
bool IsDeviceName(const char* name, int length) {
    int base = 0;
    while (base < length && name[base] != '.') ++base;
    while (base > 0 && name[base - 1] == ' ') --base;
    for (const char* device : {"con", "prn", "aux", "nul", "conin$", "conout$"}) {
        if (IsWord(name, base, device)) return true;
    }
    if (base != 4 || !(IsWord(name, 3, "com") || IsWord(name, 3, "lpt"))) return false;
    char last = name[3];
    return (last >= '0' && last <= '9') || last == '\xB9' || last == '\xB2' || last == '\xB3';
}

bool PlainName(const char* name) {
    return *name && !HasAnyOf(name, "\\/:*?\"<>|") && !IsDeviceName(name, lstrlenA(name));
}

// No part of the folder may lead upward or name a device.
bool PlainParts(const char* folder) {
    for (const char* part = folder; *part;) {
        int length = 0;
        while (part[length] && part[length] != '\\') ++length;
        if (IsWord(part, length, "..") || IsDeviceName(part, length)) return false;
        part += length;
        if (*part) ++part;
    }
    return true;
}

// The folder that the caller names, or false when it leaves the places the
// routine may write to (the programs folder and the desktop). On current Windows
// "..\\..\\Desktop" from the programs folder no longer reaches the desktop, so that
// one name is mapped to it.
bool ResolveFolder(const char* folder, Path& path) {
    if (lstrcmpiA(folder, "..\\..\\Desktop") == 0) {
        return SUCCEEDED(
            SHGetFolderPathA(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, path));
    }
    if (!PlainParts(folder) || HasAnyOf(folder, ":/")) return false;
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_PROGRAMS, nullptr, SHGFP_TYPE_CURRENT, path))) {
        return false;
    }
    int length = lstrlenA(path);
    if (*folder && *folder != '\\' && !Append(path, length, "\\")) return false;
    if (!Append(path, length, folder)) return false;
    while (length > 3 && path[length - 1] == '\\') path[--length] = '\0';
    return true;
}

// The target's folder, the part before its last backslash; empty when it has none.
bool TargetFolder(const char* target, Path& folder) {
    int length = lstrlenA(target);
    if (length >= MAX_PATH) return false;
    int slash = length;
    while (slash > 0 && target[slash - 1] != '\\') --slash;
    lstrcpynA(folder, target, slash > 0 ? slash : 1);
    // "C:" alone is the drive's current folder, not its root.
    if (slash == 3 && target[1] == ':') lstrcpynA(folder, target, 4);
    return true;
}

constexpr int kLastFreeNumber = 99;

// The name with " (number)" after it from the second try on; false when the
// result would not fit.
bool NumberedName(const char* name, int number, Path& numbered) {
    int length = 0;
    numbered[0] = '\0';
    if (!Append(numbered, length, name)) return false;
    if (number < 2) return true;
    char suffix[8] = " (";
    int end = 2;
    if (number >= 10) suffix[end++] = static_cast<char>('0' + number / 10);
    suffix[end++] = static_cast<char>('0' + number % 10);
    suffix[end++] = ')';
    suffix[end] = '\0';
    return Append(numbered, length, suffix);
}

enum class Claim { Made, Taken, Failed };

// Makes the shortcut's file empty, so that nothing else can take the name
// before the shortcut is saved into it; a name that opens a device is no file.
Claim ClaimFile(const char* path) {
    UniqueFile file(
        CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        DWORD error = GetLastError();
        return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? Claim::Taken
                                                                           : Claim::Failed;
    }
    return GetFileType(file.get()) == FILE_TYPE_DISK ? Claim::Made : Claim::Failed;
}

bool SaveLink(const wchar_t* file, const char* target, const char* folder, const char* arguments) {
    IShellLinkA* rawLink = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&rawLink)))) {
        return false;
    }
    ComPtr<IShellLinkA> link(rawLink);
    if (FAILED(link.get()->SetPath(target)) || FAILED(link.get()->SetArguments(arguments))) {
        return false;
    }
    if (*folder && FAILED(link.get()->SetWorkingDirectory(folder))) return false;
    IPersistFile* rawFile = nullptr;
    if (FAILED(link.get()->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&rawFile)))) {
        return false;
    }
    ComPtr<IPersistFile> persist(rawFile);
    return SUCCEEDED(persist.get()->Save(file, TRUE));
}

}  // namespace

// The entry point itself, as no runtime start-up code is linked in.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}

extern "C" int WINAPI fCreateShellLink(const char* folder, char* linkName, const char* target,
                                       const char* arguments) {
    const char* name = linkName ? linkName : "";
    Path place;
    if (!PlainName(name) || !ResolveFolder(OrEmpty(folder), place)) return 0;
    DWORD attributes = GetFileAttributesA(place);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return 0;
    Path workingFolder;
    if (!TargetFolder(OrEmpty(target), workingFolder)) return 0;

    // The first free name: a file of the user's is never replaced.
    Path freeName;
    Path file;
    Claim claim = Claim::Taken;
    for (int number = 1; claim == Claim::Taken && number <= kLastFreeNumber; ++number) {
        int length = lstrlenA(place);
        lstrcpynA(file, place, MAX_PATH);
        if (!NumberedName(name, number, freeName) || !Append(file, length, "\\") ||
            !Append(file, length, freeName) || !Append(file, length, ".lnk")) {
            return 0;
        }
        claim = ClaimFile(file);
    }
    if (claim != Claim::Made) return 0;

    wchar_t wideFile[MAX_PATH];
    bool saved = MultiByteToWideChar(CP_ACP, 0, file, -1, wideFile, MAX_PATH) != 0;
    if (saved) {
        HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        saved = SaveLink(wideFile, OrEmpty(target), workingFolder, OrEmpty(arguments));
        if (SUCCEEDED(init)) CoUninitialize();
    }
    if (!saved) {
        DeleteFileA(file);
        return 0;
    }
    if (lstrcmpA(freeName, name) != 0) lstrcpynA(linkName, freeName, MAX_PATH);
    return 1;
}
