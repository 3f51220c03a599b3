#include "stkit432.h"

#include <objbase.h>
#include <shlobj.h>

#include <string>

#include "common/win/unique_handle.h"

namespace {

template <typename T>
void Release(T* object) {
    object->Release();
}
template <typename T>
using ComPtr = Unique<T*, Release<T>>;

// The folder that the caller names, or empty when it leaves the places the
// routine may write to (the programs folder and the desktop).
std::string ResolveFolder(const char* folder) {
    std::string relative = folder ? folder : "";
    char path[MAX_PATH];
    if (lstrcmpiA(relative.c_str(), "..\\..\\Desktop") == 0) {
        if (FAILED(SHGetFolderPathA(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT,
                                    path))) {
            return {};
        }
        return path;
    }
    if (relative.find("..") != std::string::npos || relative.find(':') != std::string::npos ||
        relative.find('/') != std::string::npos) {
        return {};
    }
    if (FAILED(SHGetFolderPathA(nullptr, CSIDL_PROGRAMS, nullptr, SHGFP_TYPE_CURRENT, path))) {
        return {};
    }
    std::string result = path;
    if (!relative.empty() && relative.front() != '\\') result += '\\';
    result += relative;
    while (result.size() > 3 && result.back() == '\\') result.pop_back();
    return result;
}

bool PlainName(const std::string& name) {
    return !name.empty() && name.find_first_of("\\/:*?\"<>|") == std::string::npos;
}

std::wstring Widen(const std::string& text) {
    int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(length > 0 ? length - 1 : 0, L'\0');
    if (length > 1) MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), length);
    return wide;
}

bool SaveLink(const std::string& file, const char* target, const char* arguments) {
    ComPtr<IShellLinkA> link;
    IShellLinkA* rawLink = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void**>(&rawLink)))) {
        return false;
    }
    link.reset(rawLink);
    std::string targetPath = target ? target : "";
    if (FAILED(link.get()->SetPath(targetPath.c_str()))) return false;
    link.get()->SetArguments(arguments ? arguments : "");
    auto slash = targetPath.find_last_of('\\');
    if (slash != std::string::npos) {
        link.get()->SetWorkingDirectory(targetPath.substr(0, slash).c_str());
    }
    IPersistFile* rawFile = nullptr;
    if (FAILED(link.get()->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&rawFile)))) {
        return false;
    }
    ComPtr<IPersistFile> persist(rawFile);
    return SUCCEEDED(persist.get()->Save(Widen(file).c_str(), TRUE));
}

}  // namespace

extern "C" int WINAPI fCreateShellLink(const char* folder, const char* linkName, const char* target,
                                       const char* arguments) {
    std::string name = linkName ? linkName : "";
    std::string directory = ResolveFolder(folder);
    if (directory.empty() || !PlainName(name)) return 0;
    DWORD attributes = GetFileAttributesA(directory.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return 0;

    HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    bool saved = SaveLink(directory + "\\" + name + ".lnk", target, arguments);
    if (SUCCEEDED(init)) CoUninitialize();
    return saved ? 1 : 0;
}
