#include "shell_folders_win.h"

#include <shlobj.h>

#include "wide_text.h"

std::optional<std::string> ShellFolderPath(int csidl, DWORD type) {
    // The call fills a buffer of MAX_PATH characters by its contract.
    wchar_t path[MAX_PATH];
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, type, path)) || !*path) {
        return std::nullopt;
    }
    return Utf8(path);
}

std::vector<std::string> ShellKeptFolders() {
    std::vector<std::string> folders;
    for (int csidl : {CSIDL_STARTUP, CSIDL_ALTSTARTUP, CSIDL_ADMINTOOLS, CSIDL_COMMON_STARTUP,
                      CSIDL_COMMON_ALTSTARTUP, CSIDL_COMMON_ADMINTOOLS}) {
        for (DWORD type : {SHGFP_TYPE_CURRENT, SHGFP_TYPE_DEFAULT}) {
            // Also where a folder that is missing now would come back.
            if (auto path = ShellFolderPath(csidl | CSIDL_FLAG_DONT_VERIFY, type)) {
                folders.push_back(std::move(*path));
            }
        }
    }
    return folders;
}
