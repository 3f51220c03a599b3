// A shell-link library that holds the installer in the middle of its work, for the
// test of a second installer while the first runs: its routine writes "held"
// beside the target and returns only once a file "go" is there. It makes no
// shortcut and says it did. Win32 only, as the kit's own library.
#include <windows.h>

namespace {

// The file name in the target's folder, in path; false when it does not fit.
bool Beside(const wchar_t* target, const wchar_t* name, wchar_t (&path)[MAX_PATH]) {
    int slash = -1;
    for (int i = 0; target && target[i]; ++i) {
        if (target[i] == L'\\') slash = i;
    }
    if (slash < 0 || slash + 1 + lstrlenW(name) >= MAX_PATH) return false;
    lstrcpynW(path, target, slash + 2);
    lstrcpynW(path + slash + 1, name, MAX_PATH - slash - 1);
    return true;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}

extern "C" __declspec(dllexport) int WINAPI fCreateShellLinkW(const wchar_t*, wchar_t*,
                                                              const wchar_t* target,
                                                              const wchar_t*, int) {
    wchar_t held[MAX_PATH];
    wchar_t go[MAX_PATH];
    wchar_t folder[MAX_PATH];
    if (!Beside(target, L"held", held) || !Beside(target, L"go", go) ||
        !Beside(target, L"", folder))
        return 0;
    // Watched before "held" is there, so that a "go" made at once is not missed.
    HANDLE change = FindFirstChangeNotificationW(folder, FALSE, FILE_NOTIFY_CHANGE_FILE_NAME);
    if (change == INVALID_HANDLE_VALUE) return 0;
    HANDLE file = CreateFileW(held, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    // Each change of the folder's names wakes the wait; a test that never says
    // "go" fails the routine after a minute instead of holding the installer.
    const DWORD start = GetTickCount();
    bool going = false;
    for (;;) {
        going = GetFileAttributesW(go) != INVALID_FILE_ATTRIBUTES;
        const DWORD waited = GetTickCount() - start;
        if (going || waited >= 60000 ||
            WaitForSingleObject(change, 60000 - waited) != WAIT_OBJECT_0 ||
            !FindNextChangeNotification(change))
            break;
    }
    if (!going) going = GetFileAttributesW(go) != INVALID_FILE_ATTRIBUTES;
    FindCloseChangeNotification(change);
    return going ? 1 : 0;
}
