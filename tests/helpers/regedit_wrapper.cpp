// A registry editor as a busy Windows machine has it: tests put it in the place of
// the Windows folder's regedit.exe. It runs the real editor (kept by the test in
// the folder "mirvane-real-regedit" of the Windows folder) with the same command
// line and working folder, and on the test's word does more around one import:
//   MIRVANE_WRAPPER=skip:FILE    the import of FILE is not made
//   MIRVANE_WRAPPER=add:FILE     after it, a value and a subkey appear in the test key
//   MIRVANE_WRAPPER=change:FILE  after it, the test key's value "Colour" is changed
//   MIRVANE_WRAPPER=big:FILE     after it, the test key's 4 KB value "Big" is changed
//   MIRVANE_WRAPPER=cut:FILE     the export into FILE ends after its first key's empty
//                                line, as when the disk fills up there
// FILE is the file's name, or the backup folder, a backslash and the name.
// MIRVANE_WRAPPER_LOG=PATH: each command's arguments are added to the file PATH,
// one line each, in UTF-8.
// While the test's event "MirvaneWrapperGo" exists and is not set, every import
// waits for it, and says so by setting "MirvaneWrapperWaiting": a slow machine.
// As the editor of Windows, which is not long-path aware, it refuses a file whose
// full path (a relative one taken in its working folder) has MAX_PATH characters
// or more: it does nothing then, logs "refused PATH" and exits with 1.
#include <windows.h>

#include <string>
#include <vector>

namespace {

const wchar_t kTestKey[] = L"Software\\Microsoft\\Internet Explorer\\Mirvane E2E";

std::wstring Variable(const wchar_t* name) {
    wchar_t buffer[512];
    DWORD length = GetEnvironmentVariableW(name, buffer, 512);
    return length && length < 512 ? std::wstring(buffer, length) : std::wstring();
}

// The arguments of our own command line, after the program's name.
std::wstring Arguments() {
    const wchar_t* line = GetCommandLineW();
    bool quoted = false;
    while (*line && (quoted || (*line != L' ' && *line != L'\t'))) {
        if (*line == L'"') quoted = !quoted;
        ++line;
    }
    while (*line == L' ' || *line == L'\t') ++line;
    return line;
}

// Whether the command names the file: its whole last part or parts, quoted or not.
bool Names(std::wstring arguments, const std::wstring& file) {
    if (!arguments.empty() && arguments.back() == L'"') arguments.pop_back();
    if (file.empty() || arguments.size() <= file.size()) return false;
    std::size_t start = arguments.size() - file.size();
    wchar_t before = arguments[start - 1];
    return (before == L' ' || before == L'\\' || before == L'"') &&
           CompareStringOrdinal(arguments.c_str() + start, -1, file.c_str(), -1, TRUE) ==
               CSTR_EQUAL;
}

void Log(const std::wstring& arguments) {
    std::wstring path = Variable(L"MIRVANE_WRAPPER_LOG");
    if (path.empty()) return;
    HANDLE log = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (log == INVALID_HANDLE_VALUE) return;
    std::wstring line = arguments + L"\r\n";
    char bytes[4096];
    int size = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), static_cast<int>(line.size()), bytes,
                                   sizeof bytes, nullptr, nullptr);
    DWORD written = 0;
    if (size > 0) WriteFile(log, bytes, static_cast<DWORD>(size), &written, nullptr);
    CloseHandle(log);
}

// The command's words as a program's start-up code parts them: at blanks outside
// double quotes, the quotes dropped.
std::vector<std::wstring> Words(const std::wstring& arguments) {
    std::vector<std::wstring> words;
    std::wstring word;
    bool quoted = false, any = false;
    for (wchar_t c : arguments) {
        if (c == L'"') {
            quoted = !quoted;
            any = true;
        } else if ((c == L' ' || c == L'\t') && !quoted) {
            if (any) words.push_back(word);
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (any) words.push_back(word);
    return words;
}

// The first file the command names, "/e FILE KEY" or "/s FILE...", whose full
// path is out of the reach of an editor that is not long-path aware; empty when
// none is.
std::wstring OutOfReach(const std::wstring& arguments) {
    const std::vector<std::wstring> words = Words(arguments);
    const bool exporting = !words.empty() && words[0] == L"/e";
    if (words.empty() || (!exporting && words[0] != L"/s")) return {};
    for (std::size_t i = 1; i < words.size() && (i == 1 || !exporting); ++i) {
        wchar_t full[1024];
        DWORD length = GetFullPathNameW(words[i].c_str(), 1024, full, nullptr);
        if (length >= MAX_PATH) return length < 1024 ? std::wstring(full, length) : words[i];
    }
    return {};
}

DWORD RunRealEditor(const std::wstring& arguments) {
    wchar_t windows[MAX_PATH];
    UINT length = GetWindowsDirectoryW(windows, MAX_PATH);
    if (!length || length >= MAX_PATH) return 1;
    std::wstring program = std::wstring(windows) + L"\\mirvane-real-regedit\\regedit.exe";
    std::wstring line = L"regedit " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
        return 1;
    }
    WaitForSingleObject(info.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(info.hProcess, &code);
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
    return code;
}

void SetString(HKEY key, const wchar_t* name, const wchar_t* text) {
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                   static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t)));
}

void ActOnTestKey(const std::wstring& action) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kTestKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
        return;
    }
    if (action == L"add") {
        SetString(key, L"Added by Windows", L"x");
        HKEY sub = nullptr;
        if (RegCreateKeyExW(key, L"Added by Windows", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub,
                            nullptr) == ERROR_SUCCESS) {
            SetString(sub, L"Wpad", L"y");
            RegCloseKey(sub);
        }
    } else if (action == L"change") {
        SetString(key, L"Colour", L"changed by Windows");
    } else if (action == L"big") {
        BYTE big[4096];
        for (int i = 0; i < 4096; ++i) big[i] = static_cast<BYTE>(i * 7);
        RegSetValueExW(key, L"Big", 0, REG_BINARY, big, sizeof big);
    }
    RegCloseKey(key);
}

// Cuts an export of the editor (UTF-16) just before its second key line.
void CutAfterFirstKey(const std::wstring& file) {
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return;
    std::string bytes(GetFileSize(handle, nullptr), '\0');
    DWORD read = 0;
    ReadFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    const std::string keyLine("\n\0[\0", 4);
    std::size_t first = bytes.find(keyLine);
    std::size_t second = first == std::string::npos ? first : bytes.find(keyLine, first + 4);
    if (second != std::string::npos) {
        LARGE_INTEGER end{};
        end.QuadPart = static_cast<LONGLONG>(second + 2);
        SetFilePointerEx(handle, end, nullptr, FILE_BEGIN);
        SetEndOfFile(handle);
    }
    CloseHandle(handle);
}

void WaitForTheTest() {
    HANDLE go = OpenEventW(SYNCHRONIZE, FALSE, L"Local\\MirvaneWrapperGo");
    if (!go) return;
    HANDLE waiting = OpenEventW(EVENT_MODIFY_STATE, FALSE, L"Local\\MirvaneWrapperWaiting");
    if (waiting) {
        SetEvent(waiting);
        CloseHandle(waiting);
    }
    WaitForSingleObject(go, 120000);
    CloseHandle(go);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    const std::wstring arguments = Arguments();
    Log(arguments);
    const std::wstring refused = OutOfReach(arguments);
    if (!refused.empty()) {
        Log(L"refused " + refused);
        return 1;
    }
    const bool import = arguments.rfind(L"/s ", 0) == 0;
    if (import) WaitForTheTest();
    std::wstring wish = Variable(L"MIRVANE_WRAPPER");
    std::wstring::size_type colon = wish.find(L':');
    std::wstring action = colon == std::wstring::npos ? std::wstring() : wish.substr(0, colon);
    std::wstring file = colon == std::wstring::npos ? std::wstring() : wish.substr(colon + 1);
    const bool chosen = import && Names(arguments, file);
    if (chosen && action == L"skip") return 0;
    DWORD code = RunRealEditor(arguments);
    if (chosen) ActOnTestKey(action);
    // "/e FILE "KEY"": the export into the chosen file is cut.
    const std::wstring exportOf = L"/e " + file + L" ";
    if (action == L"cut" && arguments.rfind(exportOf, 0) == 0) CutAfterFirstKey(file);
    return static_cast<int>(code);
}
