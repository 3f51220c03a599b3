/*
 * Starts a program without a console window, with its standard output and error led into one pipe,
 * and polls it until it ends or the time-out passes. Each pass notes the class names of the
 * process's top-level windows, drains whatever the pipe holds, and waits 5 ms on the process
 * handle. On a time-out the process is ended by force and ended stays false.
 */
#include "silent_run.h"

#include <algorithm>

#include "common/win/unique_handle.h"
#include "common/win/wide_text.h"

namespace e2e {

namespace {

// Handed to NoteWindow through the LPARAM of EnumWindows.
struct WindowsOf {
    DWORD pid;
    std::vector<std::string>* classes;
};

BOOL CALLBACK NoteWindow(HWND hwnd, LPARAM param) {
    auto* of = reinterpret_cast<WindowsOf*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid != of->pid) return TRUE;
    wchar_t name[128] = {};
    GetClassNameW(hwnd, name, 128);
    std::string className = Utf8(name);
    // Each class name is kept once, however many passes see it.
    if (std::find(of->classes->begin(), of->classes->end(), className) == of->classes->end())
        of->classes->push_back(className);
    return TRUE;
}

void ReadAvailable(HANDLE pipe, std::string& output) {
    DWORD available = 0;
    // Peeking first keeps ReadFile from blocking on an empty pipe while the program still holds
    // the write end.
    while (PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
        char buffer[4096];
        DWORD read = 0;
        if (!ReadFile(pipe, buffer, std::min<DWORD>(available, sizeof buffer), &read, nullptr) ||
            read == 0)
            return;
        output.append(buffer, read);
    }
}

}  // namespace

SilentRun RunSilent(const std::string& exePath, const std::string& arguments,
                    const std::string& currentDirectory, DWORD timeoutMs) {
    SilentRun run;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return run;
    UniqueHandle reader(readEnd), writer(writeEnd);
    // Only the write end is inherited, so the child never holds the read end.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION info{};
    std::wstring commandLine = Wide("\"" + exePath + "\"" + (arguments.empty() ? "" : " " + arguments));
    if (!CreateProcessW(Wide(exePath).c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                        CREATE_NO_WINDOW, nullptr, Wide(currentDirectory).c_str(), &startup, &info))
        return run;
    UniqueHandle process(info.hProcess);
    CloseHandle(info.hThread);
    writer.reset();  // the pipe ends when the program and its children let go of it

    WindowsOf of{info.dwProcessId, &run.windows};
    DWORD start = GetTickCount();
    for (;;) {
        EnumWindows(NoteWindow, reinterpret_cast<LPARAM>(&of));
        ReadAvailable(reader.get(), run.output);
        if (WaitForSingleObject(process.get(), 5) == WAIT_OBJECT_0) break;
        // Unsigned subtraction keeps the elapsed time right across a wrap of the tick count.
        if (GetTickCount() - start > timeoutMs) {
            TerminateProcess(process.get(), 1);
            WaitForSingleObject(process.get(), 5000);
            GetExitCodeProcess(process.get(), &run.exitCode);
            ReadAvailable(reader.get(), run.output);
            return run;
        }
    }
    run.ended = true;
    GetExitCodeProcess(process.get(), &run.exitCode);
    ReadAvailable(reader.get(), run.output);
    return run;
}

}  // namespace e2e
