/*
 * Answers about the running process through the wide Win32 calls and returns UTF-8: the
 * executable's path and folder, an error code's system text and an environment variable; it also
 * ends the process. ProgramFolder cuts ModulePath at its last backslash, and the others call
 * Windows directly.
 */
#include "process_win.h"

#include "sized_text.h"
#include "wide_text.h"

std::string ModulePath() {
    // The path may be longer than MAX_PATH: grow until it fits.
    std::wstring buffer(MAX_PATH, L'\0');
    // A length equal to the buffer's size means the path was cut. The size then doubles through
    // 260, 520 and so on up to 33280, and a path still cut at 33280 gives empty.
    for (;;) {
        DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (!length) return {};
        if (length < buffer.size()) {
            buffer.resize(length);
            return Utf8(buffer);
        }
        if (buffer.size() >= 32768) return {};
        buffer.resize(buffer.size() * 2);
    }
}

std::string ProgramFolder() {
    std::string folder = ModulePath();
    auto slash = folder.find_last_of('\\');
    return slash == std::string::npos ? std::string() : folder.substr(0, slash);
}

std::string WindowsErrorText(DWORD error) {
    wchar_t* buffer = nullptr;
    DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    // The system allocates the text. The buffer stays null when the call fails, and the text is
    // then empty.
    std::wstring text(buffer ? buffer : L"", buffer ? length : 0);
    if (buffer) LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
        text.pop_back();
    }
    return Utf8(text);
}

std::string EnvironmentVariable(const char* name) {
    const std::wstring wideName = Wide(name);
    auto value = SizedText([&](wchar_t* buffer, DWORD size) {
        return GetEnvironmentVariableW(wideName.c_str(), buffer, size);
    });
    return value ? Utf8(*value) : std::string();
}

void EndProgram(UINT exitCode) {
    ExitProcess(exitCode);
}
