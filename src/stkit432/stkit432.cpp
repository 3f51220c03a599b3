#include "stkit432.h"

#include <objbase.h>
#include <shlobj.h>

#include <type_traits>

#include "common/win/unique_handle.h"

// The library is linked without the C and C++ runtimes, so that it stays a few
// kilobytes: Win32 calls only, fixed MAX_PATH buffers, nothing that throws. The
// ANSI routine and its wide twin are one template over the character type, so
// they cannot drift apart.

namespace {

template <typename T>
void Release(T* object) {
    object->Release();
}
template <typename T>
using ComPtr = Unique<T*, Release<T>>;

// The Win32 calls of each character type.
template <typename C>
struct Win;

template <>
struct Win<char> {
    using ShellLink = IShellLinkA;
    static const IID& ShellLinkId() { return IID_IShellLinkA; }
    static int Length(const char* text) { return lstrlenA(text); }
    static void Copy(char* to, const char* from, int room) { lstrcpynA(to, from, room); }
    static int Compare(const char* a, const char* b) { return lstrcmpA(a, b); }
    static int CompareAnyCase(const char* a, const char* b) { return lstrcmpiA(a, b); }
    static bool ShellFolder(int csidl, char* path) {
        return SUCCEEDED(SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path));
    }
    static DWORD Attributes(const char* path) { return GetFileAttributesA(path); }
    static HANDLE CreateNew(const char* path) {
        return CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    }
    static void Delete(const char* path) { DeleteFileA(path); }
    // The file's name as IPersistFile takes it.
    static bool WideName(const char* file, wchar_t* wide) {
        return MultiByteToWideChar(CP_ACP, 0, file, -1, wide, MAX_PATH) != 0;
    }
};

template <>
struct Win<wchar_t> {
    using ShellLink = IShellLinkW;
    static const IID& ShellLinkId() { return IID_IShellLinkW; }
    static int Length(const wchar_t* text) { return lstrlenW(text); }
    static void Copy(wchar_t* to, const wchar_t* from, int room) { lstrcpynW(to, from, room); }
    static int Compare(const wchar_t* a, const wchar_t* b) { return lstrcmpW(a, b); }
    static int CompareAnyCase(const wchar_t* a, const wchar_t* b) { return lstrcmpiW(a, b); }
    static bool ShellFolder(int csidl, wchar_t* path) {
        return SUCCEEDED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path));
    }
    static DWORD Attributes(const wchar_t* path) { return GetFileAttributesW(path); }
    static HANDLE CreateNew(const wchar_t* path) {
        return CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    }
    static void Delete(const wchar_t* path) { DeleteFileW(path); }
    static bool WideName(const wchar_t* file, wchar_t* wide) {
        lstrcpynW(wide, file, MAX_PATH);
        return true;
    }
};

// A literal in the routine's character type.
template <typename C>
constexpr const C* Literal(const char* narrow, const wchar_t* wide) {
    if constexpr (std::is_same_v<C, char>) {
        return narrow;
    } else {
        return wide;
    }
}
#define KIT_TEXT(C, text) Literal<C>(text, L##text)

template <typename C>
using Path = C[MAX_PATH];

template <typename C>
const C* OrEmpty(const C* text) {
    return text ? text : KIT_TEXT(C, "");
}

// Appends text to path, whose length is length; false, with path unchanged, when
// the result would not fit.
template <typename C>
bool Append(Path<C>& path, int& length, const C* text) {
    int added = Win<C>::Length(text);
    if (added >= MAX_PATH - length) return false;
    Win<C>::Copy(path + length, text, MAX_PATH - length);
    length += added;
    return true;
}

template <typename C>
bool HasAnyOf(const C* text, const char* characters) {
    for (; *text; ++text) {
        for (const char* c = characters; *c; ++c) {
            if (*text == static_cast<C>(*c)) return true;
        }
    }
    return false;
}

template <typename C>
C Lower(C c) {
    return c >= 'A' && c <= 'Z' ? static_cast<C>(c - 'A' + 'a') : c;
}

// Whether text[0, length) is word, in any case.
template <typename C>
bool IsWord(const C* text, int length, const char* word) {
    int i = 0;
    for (; i < length && word[i]; ++i) {
        if (Lower(text[i]) != static_cast<C>(word[i])) return false;
    }
    return i == length && !word[i];
}

// A name that Windows takes for a device whatever its folder: the part before
// its first dot, without trailing blanks, is CON, NUL, COM1 and the like.
template <typename C>
bool IsDeviceName(const C* name, int length) {
    int base = 0;
    while (base < length && name[base] != '.') ++base;
    while (base > 0 && name[base - 1] == ' ') --base;
    for (const char* device : {"con", "prn", "aux", "nul", "conin$", "conout$"}) {
        if (IsWord(name, base, device)) return true;
    }
    if (base != 4 || !(IsWord(name, 3, "com") || IsWord(name, 3, "lpt"))) return false;
    // The superscript digits one to three have the same code in the Western ANSI
    // code page as in Unicode.
    auto last = static_cast<std::make_unsigned_t<C>>(name[3]);
    return (last >= '0' && last <= '9') || last == 0xB9 || last == 0xB2 || last == 0xB3;
}

template <typename C>
bool PlainName(const C* name) {
    return *name && !HasAnyOf(name, "\\/:*?\"<>|") && !IsDeviceName(name, Win<C>::Length(name));
}

// No part of the folder may lead upward or name a device.
template <typename C>
bool PlainParts(const C* folder) {
    for (const C* part = folder; *part;) {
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
template <typename C>
bool ResolveFolder(const C* folder, Path<C>& path) {
    if (Win<C>::CompareAnyCase(folder, KIT_TEXT(C, "..\\..\\Desktop")) == 0) {
        return Win<C>::ShellFolder(CSIDL_DESKTOPDIRECTORY, path);
    }
    if (!PlainParts(folder) || HasAnyOf(folder, ":/")) return false;
    if (!Win<C>::ShellFolder(CSIDL_PROGRAMS, path)) return false;
    int length = Win<C>::Length(path);
    if (*folder && *folder != '\\' && !Append(path, length, KIT_TEXT(C, "\\"))) return false;
    if (!Append(path, length, folder)) return false;
    while (length > 3 && path[length - 1] == '\\') path[--length] = '\0';
    return true;
}

// The target's folder, the part before its last backslash; empty when it has none.
template <typename C>
bool TargetFolder(const C* target, Path<C>& folder) {
    int length = Win<C>::Length(target);
    if (length >= MAX_PATH) return false;
    int slash = length;
    while (slash > 0 && target[slash - 1] != '\\') --slash;
    Win<C>::Copy(folder, target, slash > 0 ? slash : 1);
    // "C:" alone is the drive's current folder, not its root.
    if (slash == 3 && target[1] == ':') Win<C>::Copy(folder, target, 4);
    return true;
}

constexpr int kLastFreeNumber = 99;

// The name with " (number)" after it from the second try on; false when the
// result would not fit.
template <typename C>
bool NumberedName(const C* name, int number, Path<C>& numbered) {
    int length = 0;
    numbered[0] = '\0';
    if (!Append(numbered, length, name)) return false;
    if (number < 2) return true;
    C suffix[8] = {' ', '('};
    int end = 2;
    if (number >= 10) suffix[end++] = static_cast<C>('0' + number / 10);
    suffix[end++] = static_cast<C>('0' + number % 10);
    suffix[end++] = ')';
    suffix[end] = '\0';
    return Append(numbered, length, static_cast<const C*>(suffix));
}

enum class Claim { Made, Taken, Failed };

// Makes the shortcut's file empty, so that nothing else can take the name
// before the shortcut is saved into it; a name that opens a device is no file.
template <typename C>
Claim ClaimFile(const C* path) {
    UniqueFile file(Win<C>::CreateNew(path));
    if (!file) {
        DWORD error = GetLastError();
        return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? Claim::Taken
                                                                           : Claim::Failed;
    }
    return GetFileType(file.get()) == FILE_TYPE_DISK ? Claim::Made : Claim::Failed;
}

template <typename C>
bool SaveLink(const wchar_t* file, const C* target, const C* folder, const C* arguments) {
    using ShellLink = typename Win<C>::ShellLink;
    ShellLink* rawLink = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                Win<C>::ShellLinkId(), reinterpret_cast<void**>(&rawLink)))) {
        return false;
    }
    ComPtr<ShellLink> link(rawLink);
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

template <typename C>
int CreateShellLink(const C* folder, C* linkName, const C* target, const C* arguments) {
    const C* name = linkName ? linkName : KIT_TEXT(C, "");
    Path<C> place;
    if (!PlainName(name) || !ResolveFolder(OrEmpty(folder), place)) return 0;
    DWORD attributes = Win<C>::Attributes(place);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return 0;
    Path<C> workingFolder;
    if (!TargetFolder(OrEmpty(target), workingFolder)) return 0;

    // The first free name: a file of the user's is never replaced.
    Path<C> freeName;
    Path<C> file;
    Claim claim = Claim::Taken;
    for (int number = 1; claim == Claim::Taken && number <= kLastFreeNumber; ++number) {
        int length = Win<C>::Length(place);
        Win<C>::Copy(file, place, MAX_PATH);
        if (!NumberedName(name, number, freeName) || !Append(file, length, KIT_TEXT(C, "\\")) ||
            !Append(file, length, static_cast<const C*>(freeName)) ||
            !Append(file, length, KIT_TEXT(C, ".lnk"))) {
            return 0;
        }
        claim = ClaimFile(static_cast<const C*>(file));
    }
    if (claim != Claim::Made) return 0;

    wchar_t wideFile[MAX_PATH];
    bool saved = Win<C>::WideName(file, wideFile);
    if (saved) {
        HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        saved = SaveLink<C>(wideFile, OrEmpty(target), workingFolder, OrEmpty(arguments));
        if (SUCCEEDED(init)) CoUninitialize();
    }
    if (!saved) {
        Win<C>::Delete(file);
        return 0;
    }
    if (Win<C>::Compare(freeName, name) != 0) Win<C>::Copy(linkName, freeName, MAX_PATH);
    return 1;
}

}  // namespace

// The entry point itself, as no runtime start-up code is linked in.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}

extern "C" int WINAPI fCreateShellLink(const char* folder, char* linkName, const char* target,
                                       const char* arguments) {
    return CreateShellLink(folder, linkName, target, arguments);
}

extern "C" int WINAPI fCreateShellLinkW(const wchar_t* folder, wchar_t* linkName,
                                        const wchar_t* target, const wchar_t* arguments) {
    return CreateShellLink(folder, linkName, target, arguments);
}
