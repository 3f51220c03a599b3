/*
 * Carries out the uninstaller's system calls on Windows: case folding, full paths, shell folder
 * paths, the topmost state and reading a shortcut's target. The COM functions for shortcuts are
 * bound once, on the first ShellLinkTarget, through TheOle32, whose static keeps the looked-up
 * pointers for the rest of the run. ShellLinkTarget wraps ReadLinkTarget in CoInitializeEx and
 * CoUninitialize. SetTopmost acts on the window passed to SetWindow, which stays null in a
 * command-line run, where no window is made.
 */
#include "uninstal_system_win.h"

#include <objbase.h>
#include <shlobj.h>

#include "common/win/process_win.h"
#include "common/win/shell_folders_win.h"
#include "common/win/sized_text.h"
#include "common/win/topmost_win.h"
#include "common/win/unique_handle.h"
#include "common/win/wide_text.h"

namespace {

// Bound by name when a shortcut is first read, so that the page comes up without
// loading COM.
struct Ole32 {
    decltype(&CoInitializeEx) initialize = nullptr;
    decltype(&CoUninitialize) uninitialize = nullptr;
    decltype(&CoCreateInstance) createInstance = nullptr;
    decltype(&CoTaskMemFree) taskMemFree = nullptr;
    decltype(&SHGetPathFromIDListEx) pathFromIdList = nullptr;
};

// Looks a name up in a module and casts it to the wanted pointer type; a null module, as when
// LoadLibraryW fails, gives null without calling GetProcAddress.
template <typename Function>
Function Find(HMODULE module, const char* name) {
    if (!module) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The lambda runs once, on the first call, and any entry it leaves null makes ShellLinkTarget give
// up. SHGetPathFromIDListEx is found only if shell32 is already loaded, as GetModuleHandleW loads
// nothing.
const Ole32& TheOle32() {
    static const Ole32 ole32 = [] {
        // Stays loaded for the rest of the run.
        HMODULE library = LoadLibraryW(L"ole32.dll");
        Ole32 found;
        found.initialize = Find<decltype(found.initialize)>(library, "CoInitializeEx");
        found.uninitialize = Find<decltype(found.uninitialize)>(library, "CoUninitialize");
        found.createInstance = Find<decltype(found.createInstance)>(library, "CoCreateInstance");
        found.taskMemFree = Find<decltype(found.taskMemFree)>(library, "CoTaskMemFree");
        found.pathFromIdList = Find<decltype(found.pathFromIdList)>(
            GetModuleHandleW(L"shell32.dll"), "SHGetPathFromIDListEx");
        return found;
    }();
    return ole32;
}

// The target's path from the link's item list: the path strings a link also
// keeps may have lost letters outside the ANSI code page.
std::optional<std::string> ReadLinkTarget(const Ole32& ole32, const std::wstring& file) {
    IShellLinkW* rawLink = nullptr;
    if (FAILED(ole32.createInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                    reinterpret_cast<void**>(&rawLink)))) {
        return std::nullopt;
    }
    // From here on, each early return releases the link, and later the persist interface, through
    // the ComPtr wrappers.
    ComPtr<IShellLinkW> link(rawLink);
    IPersistFile* rawFile = nullptr;
    if (FAILED(link.get()->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&rawFile)))) {
        return std::nullopt;
    }
    ComPtr<IPersistFile> persist(rawFile);
    if (FAILED(persist.get()->Load(file.c_str(), STGM_READ))) return std::nullopt;
    PIDLIST_ABSOLUTE items = nullptr;
    // Anything but S_OK counts as no target, including S_FALSE for a link without an item list.
    if (link.get()->GetIDList(&items) != S_OK || !items) return std::nullopt;
    // 32768 wide characters holds the longest extended-length path, so the call is never retried
    // with a larger buffer.
    std::wstring target(32768, L'\0');
    const bool found = ole32.pathFromIdList(items, target.data(), static_cast<DWORD>(target.size()),
                                            GPFIDL_DEFAULT);
    ole32.taskMemFree(items);
    if (!found) return std::nullopt;
    // Cuts the string back to its terminating null; an empty result counts as no target.
    target.resize(lstrlenW(target.c_str()));
    if (target.empty()) return std::nullopt;
    return Utf8(target);
}

}  // namespace

std::string UninstalSystemWin::ProgramFolder() {
    return ::ProgramFolder();
}

std::string UninstalSystemWin::UpperCase(const std::string& text) {
    std::wstring upper = Wide(text);
    // Upper-cases in UTF-16 with Windows' casing, so letters beyond ASCII change too; empty text
    // skips the call.
    if (!upper.empty()) CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
    return Utf8(upper);
}

std::string UninstalSystemWin::ShellFolder(uninstal::ShellPlace place) {
    // The starting value matters only for a place the switch does not name; a folder the shell
    // cannot give comes back as an empty string.
    int csidl = CSIDL_PROGRAMS;
    switch (place) {
        case uninstal::ShellPlace::Programs:
            csidl = CSIDL_PROGRAMS;
            break;
        case uninstal::ShellPlace::CommonPrograms:
            csidl = CSIDL_COMMON_PROGRAMS;
            break;
        case uninstal::ShellPlace::Desktop:
            csidl = CSIDL_DESKTOPDIRECTORY;
            break;
        case uninstal::ShellPlace::CommonDesktop:
            csidl = CSIDL_COMMON_DESKTOPDIRECTORY;
            break;
    }
    return ShellFolderPath(csidl, SHGFP_TYPE_CURRENT).value_or(std::string());
}

std::vector<std::string> UninstalSystemWin::ShellKeptFolders() {
    return ::ShellKeptFolders();
}

std::string UninstalSystemWin::FullPath(const std::string& path) {
    if (path.empty()) return {};
    const std::wstring wide = Wide(path);
    auto full = SizedText([&](wchar_t* buffer, DWORD size) {
        return GetFullPathNameW(wide.c_str(), size, buffer, nullptr);
    });
    return full ? Utf8(*full) : std::string();
}

bool UninstalSystemWin::SetTopmost(bool topmost) {
    return ::SetTopmost(page_, topmost);
}

std::optional<std::string> UninstalSystemWin::ShellLinkTarget(const std::string& path) {
    const Ole32& ole32 = TheOle32();
    if (!ole32.initialize || !ole32.uninitialize || !ole32.createInstance || !ole32.taskMemFree ||
        !ole32.pathFromIdList) {
        return std::nullopt;
    }
    // The page's thread may already be in an apartment; either kind serves.
    HRESULT init = ole32.initialize(nullptr, COINIT_APARTMENTTHREADED);
    auto target = ReadLinkTarget(ole32, Wide(path));
    // Only a successful CoInitializeEx (S_OK or S_FALSE) is balanced. When the thread is already
    // in the other apartment kind, the call fails and that apartment is used without being closed.
    if (SUCCEEDED(init)) ole32.uninitialize();
    return target;
}
