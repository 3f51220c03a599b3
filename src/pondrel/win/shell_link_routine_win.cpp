#include "shell_link_routine_win.h"

#include <algorithm>
#include <vector>

#include "common/scope_exit.h"

std::optional<std::int32_t> ShellLinkRoutineWin::CreateShellLink(const std::string& folder,
                                                                 std::string& linkName,
                                                                 const std::string& target,
                                                                 const std::string& arguments) {
    if (!bound_) {
        bound_ = true;
        // A damaged library must not bring up the loader's own error box.
        UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
        ScopeExit restoreMode([oldMode] { SetErrorMode(oldMode); });
        library_.reset(LoadLibraryA(libraryPath_.c_str()));
        if (library_) {
            routine_ = reinterpret_cast<Routine>(
                reinterpret_cast<void*>(GetProcAddress(library_.get(), "fCreateShellLink")));
        }
    }
    if (!routine_) return std::nullopt;
    // Room for the free name that the routine may leave in the buffer.
    std::vector<char> name(linkName.begin(), linkName.end());
    name.resize(std::max<std::size_t>(name.size() + 1, MAX_PATH), '\0');
    std::int32_t result = routine_(folder.c_str(), name.data(), target.c_str(), arguments.c_str());
    linkName = name.data();
    return result;
}
