#include "self_removal_win.h"

#include <windows.h>

#include "process_win.h"
#include "sized_text.h"
#include "unique_handle.h"
#include "wide_text.h"

std::string SystemTempFolder() {
    auto temp = SizedText([](wchar_t* buffer, DWORD size) { return GetTempPathW(size, buffer); });
    std::string folder = temp ? Utf8(*temp) : "C:\\";
    if (folder.size() > 1 && folder.back() == '\\') folder.pop_back();
    return folder;
}

std::optional<std::string> ShortPathOf(const std::string& path) {
    if (path.empty()) return std::nullopt;
    const std::wstring wide = Wide(path);
    auto shortPath = SizedText(
        [&](wchar_t* buffer, DWORD size) { return GetShortPathNameW(wide.c_str(), buffer, size); });
    if (!shortPath) return std::nullopt;
    return Utf8(*shortPath);
}

namespace {

using BatchWrite = SelfRemovalSystem::BatchWrite;

// An ended batch's file: nothing holds it, so it opens alone, and goes when
// closed. A running batch's holder refuses that open.
bool RemoveEndedBatch(const std::wstring& path) {
    UniqueFile ended(CreateFileW(path.c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    return static_cast<bool>(ended);
}

// Made new, written, and handed on to a read-only holder without a moment in
// which nothing holds it: the writer shares reading, the first holder writing,
// and the last holder, which stays, shares neither writing nor opening alone.
BatchWrite MakeHeldBatch(const std::wstring& path, const std::string& text, UniqueFile& held,
                         DWORD& error) {
    UniqueFile writer(CreateFileW(path.c_str(), GENERIC_WRITE | DELETE,
                                  FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!writer) {
        error = GetLastError();
        return BatchWrite::Failed;
    }
    DWORD written = 0;
    const bool whole = ::WriteFile(writer.get(), text.data(), static_cast<DWORD>(text.size()),
                                   &written, nullptr) &&
                       written == text.size();
    UniqueFile first;
    if (whole) {
        first.reset(CreateFileW(path.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, 0, nullptr));
    }
    if (!first) {
        // A part of a batch must never run.
        FILE_DISPOSITION_INFO gone{TRUE};
        SetFileInformationByHandle(writer.get(), FileDispositionInfo, &gone, sizeof gone);
        error = 0;
        return BatchWrite::Failed;
    }
    writer.reset();
    held.reset(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, 0, nullptr));
    if (!held) held = std::move(first);
    return BatchWrite::Written;
}

}  // namespace

BatchWrite WriteHeldBatch(const std::string& path, const std::string& text, UniqueFile& held) {
    const std::wstring wide = Wide(path);
    for (int round = 0; round < 2; ++round) {
        DWORD error = 0;
        if (MakeHeldBatch(wide, text, held, error) == BatchWrite::Written) {
            return BatchWrite::Written;
        }
        // A batch that deleted itself while something still holds it keeps its
        // name until then, refusing every open.
        if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION) {
            return BatchWrite::Taken;
        }
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return BatchWrite::Failed;
        // Taken again after an ended batch's file went: another program was faster.
        if (round > 0 || !RemoveEndedBatch(wide)) return BatchWrite::Taken;
    }
    return BatchWrite::Taken;
}

// cmd runs in the batch's own folder and is handed the batch relative to it: cmd
// expands "%" in its command line even between quotes, so the folder's path never
// goes there. /D keeps the user's AutoRun from running first (it may change the
// folder), and /V:OFF delayed expansion, which would eat a "!" in a path the
// batch names and delete another folder's file.
bool StartHiddenBatch(const std::string& batchPath, HANDLE held) {
    auto slash = batchPath.find_last_of('\\');
    std::string folder =
        slash == std::string::npos ? std::string() : batchPath.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? batchPath : batchPath.substr(slash + 1);
    auto system = SizedText([](wchar_t* buffer, DWORD size) {
        return static_cast<DWORD>(GetSystemDirectoryW(buffer, size));
    });
    if (!system) return false;
    const std::wstring cmd = *system + L"\\cmd.exe";
    std::wstring commandLine = L"\"" + cmd + L"\" /D /V:OFF /C \"\".\\" + Wide(name) + L"\"\"";
    const std::wstring wideFolder = Wide(folder);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(cmd.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                        CREATE_NO_WINDOW | CREATE_SUSPENDED, nullptr,
                        folder.empty() ? nullptr : wideFolder.c_str(), &startup, &info)) {
        return false;
    }
    UniqueHandle process(info.hProcess);
    UniqueHandle thread(info.hThread);
    // The copy in cmd closes when cmd ends, and not before: the batch holds its
    // file for as long as it runs. Without it the batch still runs.
    HANDLE copy = nullptr;
    if (held) {
        DuplicateHandle(GetCurrentProcess(), held, process.get(), &copy, 0, FALSE,
                        DUPLICATE_SAME_ACCESS);
    }
    ResumeThread(thread.get());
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
