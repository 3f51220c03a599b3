// The floor of Mirvane's start with many backups: a bare window program that
// first does only what the file system cannot spare, enumerating its folder and
// asking once for each backup file's attributes, up to the first missing one.
#include <windows.h>

#include <cstring>

#include "bare_window.h"
#include "mirvane/backup_files.h"

namespace {

int CountCompleteBackups() {
    char folder[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, folder, MAX_PATH);
    while (length && folder[length - 1] != '\\') --length;
    folder[length] = 0;
    char pattern[MAX_PATH + 2];
    lstrcpyA(pattern, folder);
    lstrcatA(pattern, "*");
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(pattern, &data);
    if (find == INVALID_HANDLE_VALUE) return 0;
    int complete = 0;
    char path[MAX_PATH * 2];
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
            std::strlen(data.cFileName) != 12) {
            continue;
        }
        bool all = true;
        for (const char* file : kBackupFiles) {
            wsprintfA(path, "%s%s\\%s", folder, data.cFileName, file);
            DWORD attributes = GetFileAttributesA(path);
            if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
                all = false;
                break;
            }
        }
        if (all) ++complete;
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return complete;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    int complete = CountCompleteBackups();
    char title[32];
    wsprintfA(title, "%d backups", complete);
    return bare_window::Run(instance, show, "ScanFloor", title);
}
