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

bool HasTwoDots(const char* text) {
    for (; *text; ++text) {
        if (text[0] == '.' && text[1] == '.') return true;
    }
    return false;
}

bool PlainName(const char* name) {
    return *name && !HasAnyOf(name, "\\/:*?\"<>|");
}

// The folder that the caller names, or false when it leaves the places the
// routine may write to (the programs folder and the desktop). On current Windows
// "..\..\Desktop" from the programs folder no longer reaches the desktop, so that
// one name is mapped to it.
bool ResolveFolder(const char* folder, Path& path) {
    if (lstrcmpiA(folder, "..\\..\\Desktop") == 0) {
        return SUCCEEDED(
            SHGetFolderPathA(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, path));
    }
    if (HasTwoDots(folder) || HasAnyOf(folder, ":/")) return false;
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
    return true;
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

extern "C" int WINAPI fCreateShellLink(const char* folder, const char* linkName, const char* target,
                                       const char* arguments) {
    const char* name = OrEmpty(linkName);
    Path file;
    if (!PlainName(name) || !ResolveFolder(OrEmpty(folder), file)) return 0;
    DWORD attributes = GetFileAttributesA(file);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return 0;
    int length = lstrlenA(file);
    if (!Append(file, length, "\\") || !Append(file, length, name) ||
        !Append(file, length, ".lnk")) {
        return 0;
    }
    wchar_t wideFile[MAX_PATH];
    if (!MultiByteToWideChar(CP_ACP, 0, file, -1, wideFile, MAX_PATH)) return 0;
    Path workingFolder;
    if (!TargetFolder(OrEmpty(target), workingFolder)) return 0;

    HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    bool saved = SaveLink(wideFile, OrEmpty(target), workingFolder, OrEmpty(arguments));
    if (SUCCEEDED(init)) CoUninitialize();
    return saved ? 1 : 0;
}
