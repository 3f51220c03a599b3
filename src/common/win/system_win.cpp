/*
 * Gives ANSI-call versions of the process helpers, plus a topmost switch and a message box built
 * from a portable spec. Each function stands alone. The message box maps the spec's buttons, icon,
 * default button and modality onto MessageBoxA flags.
 */
#include "system_win.h"

std::string ProgramFolder() {
    char path[MAX_PATH * 2];
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path, length);
    auto slash = folder.find_last_of('\\');
    return slash == std::string::npos ? std::string() : folder.substr(0, slash);
}

void SetTopmost(HWND window, Flag& flag) {
    HWND after = IsTrue(flag) ? HWND_TOPMOST : HWND_NOTOPMOST;
    flag = ToFlag(SetWindowPos(window, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE) != 0);
}

int ShowMessageBox(HWND owner, const MessageBoxSpec& box) {
    UINT type = 0;
    switch (box.buttons) {
        case Buttons::Ok:
            type |= MB_OK;
            break;
        case Buttons::OkCancel:
            type |= MB_OKCANCEL;
            break;
        case Buttons::YesNo:
            type |= MB_YESNO;
            break;
        case Buttons::YesNoCancel:
            type |= MB_YESNOCANCEL;
            break;
    }
    switch (box.icon) {
        case Icon::None:
            break;
        case Icon::Error:
            type |= MB_ICONERROR;
            break;
        case Icon::Warning:
            type |= MB_ICONWARNING;
            break;
        case Icon::Question:
            type |= MB_ICONQUESTION;
            break;
    }
    if (box.secondButtonDefault) type |= MB_DEFBUTTON2;
    // MB_APPLMODAL is zero and adds nothing, so only systemModal changes the flags here.
    type |= box.systemModal ? MB_SYSTEMMODAL : MB_APPLMODAL;
    return MessageBoxA(owner, box.text.c_str(), box.title.c_str(), type);
}

std::string WindowsErrorText(DWORD error) {
    char buffer[512];
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, error, 0, buffer, sizeof buffer, nullptr);
    // A message longer than the 512-byte buffer makes the call fail and return 0, which gives an
    // empty text.
    std::string text(buffer, length);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

std::string EnvironmentVariable(const char* name) {
    char buffer[MAX_PATH * 2];
    DWORD length = GetEnvironmentVariableA(name, buffer, sizeof buffer);
    // The call returns 0 when the variable is unset, and when it does not fit it returns the size
    // it needs, never less than the buffer's. Both cases give empty.
    return length && length < sizeof buffer ? std::string(buffer, length) : std::string();
}

void EndProgram(UINT exitCode) {
    ExitProcess(exitCode);
}
