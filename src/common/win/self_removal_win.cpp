#include "self_removal_win.h"

#include <windows.h>

#include "process_win.h"
#include "unique_handle.h"

std::string SystemTempFolder() {
    char buffer[MAX_PATH + 1];
    DWORD length = GetTempPathA(sizeof buffer, buffer);
    std::string folder = length && length < sizeof buffer ? std::string(buffer, length) : "C:\\";
    if (folder.size() > 1 && folder.back() == '\\') folder.pop_back();
    return folder;
}

std::optional<std::string> ToOemExact(const std::string& ansi) {
    if (ansi.empty()) return ansi;
    int size = static_cast<int>(ansi.size());
    int wideLength =
        MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, ansi.data(), size, nullptr, 0);
    if (wideLength <= 0) return std::nullopt;
    std::wstring wide(wideLength, L'\0');
    MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, ansi.data(), size, wide.data(), wideLength);
    // Best fit would turn curly quotes into '"' and per mille into '%': characters
    // that change what cmd does with the line.
    BOOL usedDefault = FALSE;
    int oemLength = WideCharToMultiByte(CP_OEMCP, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength,
                                        nullptr, 0, nullptr, &usedDefault);
    if (oemLength <= 0 || usedDefault) return std::nullopt;
    std::string oem(oemLength, '\0');
    WideCharToMultiByte(CP_OEMCP, WC_NO_BEST_FIT_CHARS, wide.data(), wideLength, oem.data(),
                        oemLength, nullptr, &usedDefault);
    if (usedDefault) return std::nullopt;
    return oem;
}

// cmd runs in the batch's own folder, which it named by its bare name: a "%" in the
// folder's path never reaches cmd's command line, where it would be expanded.
bool StartHiddenBatch(const std::string& batchPath) {
    auto slash = batchPath.find_last_of('\\');
    std::string folder =
        slash == std::string::npos ? std::string() : batchPath.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? batchPath : batchPath.substr(slash + 1);
    char system[MAX_PATH];
    UINT length = GetSystemDirectoryA(system, sizeof system);
    if (!length || length >= sizeof system) return false;
    std::string cmd = std::string(system, length) + "\\cmd.exe";
    std::string commandLine = "\"" + cmd + "\" /c \"\"" + name + "\"\"";

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(cmd.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                        nullptr, folder.empty() ? nullptr : folder.c_str(), &startup, &info)) {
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
    char path[MAX_PATH * 2];
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    if (!length || length >= sizeof path) return false;
    const std::string exe(path, length);
    UniqueFile self(CreateFileA(exe.c_str(), DELETE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, 0, nullptr));
    if (!self) return false;
    const std::string probe =
        ProgramFolder() + "\\" + probePrefix + std::to_string(GetCurrentProcessId()) + ".tmp";
    UniqueFile made(CreateFileA(
        probe.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    return static_cast<bool>(made);
}
