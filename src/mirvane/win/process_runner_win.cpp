#include "process_runner_win.h"

#include <windows.h>

#include <cstdlib>

#include "common/win/process_win.h"
#include "common/win/unique_handle.h"

namespace {

// The program a command line names by its first word, in the Windows folder. It
// is started by this full path: the search path would look in the program folder
// and the current folder first, and Mirvane runs with administrator rights.
std::string SystemProgram(const std::string& commandLine) {
    std::string name = commandLine.substr(0, commandLine.find(' '));
    if (name.empty() || name.find_first_of("\\/:\"") != std::string::npos) return {};
    char folder[MAX_PATH];
    UINT length = GetWindowsDirectoryA(folder, sizeof folder);
    if (length == 0 || length >= sizeof folder) return {};
    std::string path(folder, length);
    if (path.back() != '\\') path += '\\';
    path += name;
    if (name.find('.') == std::string::npos) path += ".exe";
    return path;
}

}  // namespace

bool ProcessRunnerWin::RunAndWait(const std::string& commandLine, std::int16_t windowStyle) {
    STARTUPINFOA startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    startup.dwFlags = static_cast<DWORD>(std::abs(static_cast<int>(windowStyle)));
    PROCESS_INFORMATION info{};
    std::string program = SystemProgram(commandLine);
    if (program.empty()) return false;
    std::string line = commandLine;  // CreateProcessA may write into it
    BOOL started = CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE,
                                  NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup, &info);
    UniqueHandle process(info.hProcess);
    UniqueHandle thread(info.hThread);
    // When nothing started the handle is null and the wait fails at once.
    WaitForSingleObject(info.hProcess, INFINITE);
    return started != FALSE;
}

KeyTest ProcessRunnerWin::TestKey(const std::string& keyPath) {
    static const struct {
        const char* name;
        HKEY key;
    } roots[] = {{"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
                 {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
                 {"HKEY_USERS", HKEY_USERS}};
    std::size_t slash = keyPath.find('\\');
    std::string rootName = keyPath.substr(0, slash);
    std::string subKey = slash == std::string::npos ? std::string() : keyPath.substr(slash + 1);
    for (const auto& root : roots) {
        if (lstrcmpiA(rootName.c_str(), root.name) != 0) continue;
        HKEY key = nullptr;
        LONG error = RegOpenKeyExA(root.key, subKey.c_str(), 0, KEY_READ, &key);
        if (error == ERROR_SUCCESS) {
            UniqueKey owned(key);
            return {KeyTest::State::Present, {}};
        }
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            return {KeyTest::State::Absent, {}};
        }
        return {KeyTest::State::Failed, WindowsErrorText(static_cast<DWORD>(error))};
    }
    return {KeyTest::State::Failed, "\"" + rootName + "\" is not a root key of the backups."};
}
