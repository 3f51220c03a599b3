#include "self_removal_win.h"

#include <windows.h>

#include "process_win.h"
#include "unique_handle.h"
#include "wide_text.h"

namespace {

// A Win32 answer whose size is asked first: the call gives the size it needs,
// including the terminating zero, when the buffer is too small.
template <typename Call>
std::optional<std::wstring> Sized(Call call) {
    DWORD size = call(nullptr, 0);
    for (int round = 0; size && round < 4; ++round) {
        std::wstring text(size, L'\0');
        DWORD length = call(text.data(), size);
        if (!length) return std::nullopt;
        if (length < size) {
            text.resize(length);
            return text;
        }
        size = length;
    }
    return std::nullopt;
}

}  // namespace

std::string SystemTempFolder() {
    auto temp = Sized([](wchar_t* buffer, DWORD size) { return GetTempPathW(size, buffer); });
    std::string folder = temp ? Utf8(*temp) : "C:\\";
    if (folder.size() > 1 && folder.back() == '\\') folder.pop_back();
    return folder;
}

std::optional<std::string> ShortPathOf(const std::string& path) {
    if (path.empty()) return std::nullopt;
    const std::wstring wide = Wide(path);
    auto shortPath = Sized(
        [&](wchar_t* buffer, DWORD size) { return GetShortPathNameW(wide.c_str(), buffer, size); });
    if (!shortPath) return std::nullopt;
    return Utf8(*shortPath);
}

// cmd runs in the batch's own folder, which it named by its bare name: a "%" in the
// folder's path never reaches cmd's command line, where it would be expanded.
bool StartHiddenBatch(const std::string& batchPath) {
    auto slash = batchPath.find_last_of('\\');
    std::string folder =
        slash == std::string::npos ? std::string() : batchPath.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? batchPath : batchPath.substr(slash + 1);
    auto system = Sized([](wchar_t* buffer, DWORD size) {
        return static_cast<DWORD>(GetSystemDirectoryW(buffer, size));
    });
    if (!system) return false;
    const std::wstring cmd = *system + L"\\cmd.exe";
    std::wstring commandLine = L"\"" + cmd + L"\" /c \"\"" + Wide(name) + L"\"\"";
    const std::wstring wideFolder = Wide(folder);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(cmd.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                        nullptr, folder.empty() ? nullptr : wideFolder.c_str(), &startup, &info)) {
        return false;
    }
    UniqueHandle process(info.hProcess);
    UniqueHandle thread(info.hThread);
    return true;
}

// Windows refuses the delete of a running executable until it ends, so what is
// asked is whether the rights allow it then: the file opened for deletion, and a
// file of our own made in the folder and let go again. Read-only media and
// folders the user may not change fail here, on Windows and under Wine alike.
bool OwnExecutableRemovable(const char* probePrefix) {
    const std::string exe = ModulePath();
    if (exe.empty()) return false;
    UniqueFile self(CreateFileW(Wide(exe).c_str(), DELETE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, 0, nullptr));
    if (!self) return false;
    const std::string probe =
        ProgramFolder() + "\\" + probePrefix + std::to_string(GetCurrentProcessId()) + ".tmp";
    UniqueFile made(CreateFileW(
        Wide(probe).c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    return static_cast<bool>(made);
}
