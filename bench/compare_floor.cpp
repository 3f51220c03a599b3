// The floor of comparing a backup with the settings of now: reads the backup's
// five exports whole and walks the five keys with every value's kind and bytes,
// nothing else, and writes how long that took, in milliseconds, into a file.
// compare_floor BACKUP_FOLDER TIME_FILE
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/win/unique_handle.h"
#include "common/win/wide_text.h"
#include "mirvane/backup_files.h"
#include "stopwatch.h"

namespace {

// Returns the number of bytes actually read, or 0 when the file cannot be opened. The buffer is
// sized from GetFileSize, so each file is read in one call and nothing else is done with its
// bytes.
std::size_t ReadWhole(const std::wstring& path) {
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                0, nullptr));
    if (!file) return 0;
    std::string bytes(GetFileSize(file.get(), nullptr), '\0');
    DWORD read = 0;
    ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    return read;
}

// Every value's kind and bytes under a key, and its subkeys'.
std::size_t Walk(HKEY parent, const std::wstring& name) {
    // A key that cannot be opened adds 0. KEY_WOW64_64KEY reads the 64-bit view even from a 32-bit
    // process.
    HKEY opened = nullptr;
    if (RegOpenKeyExW(parent, name.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &opened) !=
        ERROR_SUCCESS) {
        return 0;
    }
    UniqueKey key(opened);
    DWORD subkeys = 0, values = 0, longestSubkey = 0, longestName = 0, longestData = 0;
    RegQueryInfoKeyW(opened, nullptr, nullptr, nullptr, &subkeys, &longestSubkey, nullptr, &values,
                     &longestName, &longestData, nullptr, nullptr);
    std::size_t bytes = 0;
    // The buffers are sized once from the longest name and data that RegQueryInfoKeyW reports,
    // plus one for a terminator, and are reused for every value.
    std::wstring valueName(longestName + 1, L'\0');
    std::vector<BYTE> data(longestData + 1);
    for (DWORD i = 0; i < values; ++i) {
        // Both lengths are reset on each pass because RegEnumValueW overwrites them with the sizes
        // it actually used.
        DWORD nameLength = longestName + 1;
        DWORD type = 0;
        DWORD size = longestData + 1;
        if (RegEnumValueW(opened, i, valueName.data(), &nameLength, nullptr, &type, data.data(),
                          &size) == ERROR_SUCCESS) {
            // Only values that enumerate cleanly count, each by its data size in bytes.
            bytes += size;
        }
    }
    std::wstring subkey(longestSubkey + 1, L'\0');
    for (DWORD i = 0; i < subkeys; ++i) {
        DWORD length = longestSubkey + 1;
        if (RegEnumKeyExW(opened, i, subkey.data(), &length, nullptr, nullptr, nullptr, nullptr) ==
            ERROR_SUCCESS) {
            // The buffer is longer than most names, so it is cut to the length returned before
            // recursing.
            bytes += Walk(opened, subkey.substr(0, length));
        }
    }
    return bytes;
}

// Splits the hive prefix off an export's key. For example, "HKEY_CURRENT_USER\\Software" gives
// HKEY_CURRENT_USER and sets rest to "Software". An unknown prefix gives nullptr and leaves rest
// unchanged.
HKEY Root(const std::string& path, std::string& rest) {
    struct {
        const char* name;
        HKEY key;
    } roots[] = {{"HKEY_CURRENT_USER\\", HKEY_CURRENT_USER},
                 {"HKEY_LOCAL_MACHINE\\", HKEY_LOCAL_MACHINE},
                 {"HKEY_USERS\\", HKEY_USERS}};
    for (const auto& root : roots) {
        if (path.rfind(root.name, 0) == 0) {
            rest = path.substr(std::string(root.name).size());
            return root.key;
        }
    }
    return nullptr;
}

}  // namespace

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    // Exits with 2 when the command line cannot be split or has fewer than two arguments.
    if (!argv || argc < 3) return 2;
    const std::wstring folder = argv[1];
    // Timing starts after argument parsing, so it covers only the file reads and the key walks.
    Stopwatch watch;
    std::size_t total = 0;
    for (const auto& file : kExports) {
        total += ReadWhole(folder + L"\\" + Wide(file.name));
        std::string rest;
        HKEY root = Root(file.key, rest);
        total += Walk(root, Wide(rest));
    }
    double ms = watch.Ms();
    UniqueFile out(CreateFileW(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    char text[64];
    // The output is the milliseconds with three decimals, then the total bytes, e.g. "12.345
    // 20480\r\n".
    int length = std::snprintf(text, sizeof text, "%.3f %zu\r\n", ms, total);
    DWORD written = 0;
    WriteFile(out.get(), text, static_cast<DWORD>(length), &written, nullptr);
    return 0;
}
