#include "stkit432.h"

#include <objbase.h>
#include <shlobj.h>

#include "common/device_name.h"
#include "common/win/unique_handle.h"

// The library is linked without the C and C++ runtimes, so that it stays a few
// kilobytes: Win32 calls only, fixed MAX_PATH buffers, nothing that throws. The
// work is done in wide characters; the ANSI routine converts its arguments and
// never writes to them.

namespace {

bool ShellFolder(int csidl, wchar_t* path) {
    return SUCCEEDED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path));
}

using Path = wchar_t[MAX_PATH];

const wchar_t* OrEmpty(const wchar_t* text) {
    return text ? text : L"";
}

// Appends text to path, whose length is length; false, with path unchanged, when
// the result would not fit.
bool Append(Path& path, int& length, const wchar_t* text) {
    int added = lstrlenW(text);
    if (added >= MAX_PATH - length) return false;
    lstrcpynW(path + length, text, MAX_PATH - length);
    length += added;
    return true;
}

bool HasAnyOf(const wchar_t* text, const char* characters) {
    for (; *text; ++text) {
        for (const char* c = characters; *c; ++c) {
            if (*text == static_cast<wchar_t>(*c)) return true;
        }
    }
    return false;
}

// Exactly equal: lstrcmpW compares as a language would and may call two texts one.
bool Same(const wchar_t* a, const wchar_t* b) {
    for (; *a && *a == *b; ++a, ++b) {
    }
    return *a == *b;
}

bool PlainName(const wchar_t* name) {
    return *name && !HasAnyOf(name, "\\/:*?\"<>|") &&
           !IsDeviceName(name, static_cast<std::size_t>(lstrlenW(name)));
}

// No part of the folder may lead upward or name a device.
bool PlainParts(const wchar_t* folder) {
    for (const wchar_t* part = folder; *part;) {
        int length = 0;
        while (part[length] && part[length] != '\\') ++length;
        const auto size = static_cast<std::size_t>(length);
        if (device_name::IsWord(part, size, "..") || IsDeviceName(part, size)) return false;
        part += length;
        if (*part) ++part;
    }
    return true;
}

// The folder that the caller names, or false when it leaves the places the
// routine may write to (the programs folder and the desktop, the user's or all
// users'). On current Windows "..\\..\\Desktop" from the programs folder no longer
// reaches the desktop, so that one name is mapped to it.
bool ResolveFolder(const wchar_t* folder, bool common, Path& path) {
    if (lstrcmpiW(folder, L"..\\..\\Desktop") == 0) {
        return ShellFolder(common ? CSIDL_COMMON_DESKTOPDIRECTORY : CSIDL_DESKTOPDIRECTORY, path);
    }
    if (!PlainParts(folder) || HasAnyOf(folder, ":/")) return false;
    if (!ShellFolder(common ? CSIDL_COMMON_PROGRAMS : CSIDL_PROGRAMS, path)) return false;
    int length = lstrlenW(path);
    if (*folder && *folder != '\\' && !Append(path, length, L"\\")) return false;
    if (!Append(path, length, folder)) return false;
    while (length > 3 && path[length - 1] == '\\') path[--length] = '\0';
    return true;
}

// The target's folder, the part before its last backslash; empty when it has none.
bool TargetFolder(const wchar_t* target, Path& folder) {
    int length = lstrlenW(target);
    if (length >= MAX_PATH) return false;
    int slash = length;
    while (slash > 0 && target[slash - 1] != '\\') --slash;
    lstrcpynW(folder, target, slash > 0 ? slash : 1);
    // "C:" alone is the drive's current folder, not its root.
    if (slash == 3 && target[1] == ':') lstrcpynW(folder, target, 4);
    return true;
}

constexpr int kLastFreeNumber = 99;

// The name with " (number)" after it from the second try on; false when the
// result would not fit.
bool NumberedName(const wchar_t* name, int number, Path& numbered) {
    int length = 0;
    numbered[0] = '\0';
    if (!Append(numbered, length, name)) return false;
    if (number < 2) return true;
    wchar_t suffix[8] = {' ', '('};
    int end = 2;
    if (number >= 10) suffix[end++] = static_cast<wchar_t>('0' + number / 10);
    suffix[end++] = static_cast<wchar_t>('0' + number % 10);
    suffix[end++] = ')';
    suffix[end] = '\0';
    return Append(numbered, length, static_cast<const wchar_t*>(suffix));
}

enum class Claim { Made, Taken, Failed };

// Makes the shortcut's file empty, so that nothing else can take the name
// before the shortcut is saved into it; a name that opens a device is no file.
Claim ClaimFile(const wchar_t* path) {
    UniqueFile file(
        CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        DWORD error = GetLastError();
        return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? Claim::Taken
                                                                           : Claim::Failed;
    }
    return GetFileType(file.get()) == FILE_TYPE_DISK ? Claim::Made : Claim::Failed;
}

bool SaveLink(const wchar_t* file, const wchar_t* target, const wchar_t* folder,
              const wchar_t* arguments) {
    IShellLinkW* rawLink = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&rawLink)))) {
        return false;
    }
    ComPtr<IShellLinkW> link(rawLink);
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

// Makes the shortcut under the first free name of name, "name (2)" ... "name
// (lastNumber)" and leaves the name it took in taken. A free name that would not
// fit in room characters with its NUL ends the search: the caller could not be
// told it, so nothing is made.
int CreateShellLink(const wchar_t* folder, bool common, const wchar_t* name, const wchar_t* target,
                    const wchar_t* arguments, int lastNumber, int room, Path& taken) {
    Path place;
    if (!PlainName(name) || !ResolveFolder(OrEmpty(folder), common, place)) return 0;
    DWORD attributes = GetFileAttributesW(place);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return 0;
    Path workingFolder;
    if (!TargetFolder(OrEmpty(target), workingFolder)) return 0;

    // The first free name: a file of the user's is never replaced.
    Path file;
    Claim claim = Claim::Taken;
    for (int number = 1; claim == Claim::Taken && number <= lastNumber; ++number) {
        int length = lstrlenW(place);
        lstrcpynW(file, place, MAX_PATH);
        if (!NumberedName(name, number, taken) || lstrlenW(taken) >= room ||
            !Append(file, length, L"\\") ||
            !Append(file, length, static_cast<const wchar_t*>(taken)) ||
            !Append(file, length, L".lnk")) {
            return 0;
        }
        claim = ClaimFile(static_cast<const wchar_t*>(file));
    }
    if (claim != Claim::Made) return 0;

    HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    bool saved = SaveLink(file, OrEmpty(target), workingFolder, OrEmpty(arguments));
    if (SUCCEEDED(init)) CoUninitialize();
    if (!saved) {
        DeleteFileW(file);
        return 0;
    }
    return 1;
}

// A text of the ANSI code page in wide characters, in memory of its own; null
// stays null.
class WideText {
  public:
    explicit WideText(const char* text) {
        if (!text) return;
        int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
        if (length <= 0) {
            failed_ = true;
            return;
        }
        text_ = static_cast<wchar_t*>(LocalAlloc(LMEM_FIXED, length * sizeof(wchar_t)));
        failed_ = !text_ || !MultiByteToWideChar(CP_ACP, 0, text, -1, text_, length);
    }
    ~WideText() {
        if (text_) LocalFree(text_);
    }
    WideText(const WideText&) = delete;
    WideText& operator=(const WideText&) = delete;
    const wchar_t* get() const { return text_; }
    bool failed() const { return failed_; }

  private:
    wchar_t* text_ = nullptr;
    bool failed_ = false;
};

}  // namespace

// The entry point itself, as no runtime start-up code is linked in.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}

extern "C" int WINAPI fCreateShellLink(const char* folder, const char* linkName, const char* target,
                                       const char* arguments) {
    WideText wideFolder(folder);
    WideText wideTarget(target);
    WideText wideArguments(arguments);
    Path wideName = L"";
    if (linkName && !MultiByteToWideChar(CP_ACP, 0, linkName, -1, wideName, MAX_PATH)) return 0;
    if (wideFolder.failed() || wideTarget.failed() || wideArguments.failed()) return 0;
    // The caller's name is all there is: a name that is taken makes nothing.
    Path taken;
    return CreateShellLink(wideFolder.get(), false, wideName, wideTarget.get(), wideArguments.get(),
                           1, MAX_PATH, taken);
}

namespace {

int CreateShellLinkW(const wchar_t* folder, bool common, wchar_t* linkName, const wchar_t* target,
                     const wchar_t* arguments, int nameSize) {
    if (!linkName || nameSize <= 0) return 0;
    // The name must end inside the buffer; nothing past it is read either.
    int length = 0;
    while (length < nameSize && linkName[length]) ++length;
    if (length == nameSize) return 0;
    Path taken;
    if (!CreateShellLink(folder, common, linkName, target, arguments, kLastFreeNumber, nameSize,
                         taken)) {
        return 0;
    }
    if (!Same(taken, linkName)) lstrcpynW(linkName, taken, nameSize);
    return 1;
}

}  // namespace

extern "C" int WINAPI fCreateShellLinkW(const wchar_t* folder, wchar_t* linkName,
                                        const wchar_t* target, const wchar_t* arguments,
                                        int nameSize) {
    return CreateShellLinkW(folder, false, linkName, target, arguments, nameSize);
}

extern "C" int WINAPI fCreateCommonShellLinkW(const wchar_t* folder, wchar_t* linkName,
                                              const wchar_t* target, const wchar_t* arguments,
                                              int nameSize) {
    return CreateShellLinkW(folder, true, linkName, target, arguments, nameSize);
}
