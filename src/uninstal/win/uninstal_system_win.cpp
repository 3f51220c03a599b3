#include "uninstal_system_win.h"

#include "common/win/system_win.h"
#include "common/win/unique_handle.h"

std::string UninstalSystemWin::ProgramFolder() {
    return ::ProgramFolder();
}

std::string UninstalSystemWin::EnvironmentVariable(const std::string& name) {
    return ::EnvironmentVariable(name.c_str());
}

std::string UninstalSystemWin::SystemTempFolder() {
    char buffer[MAX_PATH + 1];
    DWORD length = GetTempPathA(sizeof buffer, buffer);
    std::string folder = length && length < sizeof buffer ? std::string(buffer, length) : "C:\\";
    if (folder.size() > 1 && folder.back() == '\\') folder.pop_back();
    return folder;
}

std::string UninstalSystemWin::UpperCase(const std::string& text) {
    std::string upper = text;
    if (!upper.empty()) CharUpperBuffA(upper.data(), static_cast<DWORD>(upper.size()));
    return upper;
}

std::string UninstalSystemWin::ToOem(const std::string& text) {
    if (text.empty()) return text;
    int size = static_cast<int>(text.size());
    int wideLength = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    std::wstring wide(wideLength, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), wideLength);
    int oemLength =
        WideCharToMultiByte(CP_OEMCP, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    std::string oem(oemLength, '\0');
    WideCharToMultiByte(CP_OEMCP, 0, wide.data(), wideLength, oem.data(), oemLength, nullptr,
                        nullptr);
    return oem;
}

void UninstalSystemWin::SetTopmost(Flag& flag) {
    ::SetTopmost(page_, flag);
}

// cmd runs in the batch's own folder, which it named by its bare name: a "%" in the
// folder's path never reaches cmd's command line, where it would be expanded.
bool UninstalSystemWin::StartHidden(const std::string& batchPath) {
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
