#include "shell_link_routine_win.h"

#include <algorithm>
#include <vector>

#include "common/scope_exit.h"
#include "common/win/wide_text.h"

namespace {

// Room for the free name that the wide routine may leave in the buffer; the
// ANSI routine of a library from before it may do so too.
template <typename C>
std::vector<C> NameBuffer(const std::basic_string<C>& name) {
    std::vector<C> buffer(name.begin(), name.end());
    buffer.resize(std::max<std::size_t>(buffer.size() + 1, MAX_PATH), C{});
    return buffer;
}

}  // namespace

void ShellLinkRoutineWin::Bind() {
    bound_ = true;
    // A damaged library must not bring up the loader's own error box.
    UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    ScopeExit restoreMode([oldMode] { SetErrorMode(oldMode); });
    library_.reset(LoadLibraryW(Wide(libraryPath_).c_str()));
    if (!library_) return;
    wideRoutine_ = reinterpret_cast<WideRoutine>(reinterpret_cast<void*>(GetProcAddress(
        library_.get(), allUsers_ ? "fCreateCommonShellLinkW" : "fCreateShellLinkW")));
    if (!wideRoutine_ && !allUsers_) {
        routine_ = reinterpret_cast<Routine>(
            reinterpret_cast<void*>(GetProcAddress(library_.get(), "fCreateShellLink")));
    }
}

std::optional<std::int32_t> ShellLinkRoutineWin::CreateShellLink(const std::string& folder,
                                                                 std::string& linkName,
                                                                 const std::string& target,
                                                                 const std::string& arguments) {
    if (!bound_) Bind();
    if (wideRoutine_) {
        auto name = NameBuffer(Wide(linkName));
        std::int32_t result = wideRoutine_(Wide(folder).c_str(), name.data(), Wide(target).c_str(),
                                           Wide(arguments).c_str(), static_cast<int>(name.size()));
        linkName = Utf8(name.data());
        return result;
    }
    if (routine_) return CallAnsi(folder, linkName, target, arguments);
    return std::nullopt;
}

// A value without an exact ANSI form would reach the routine as a look-alike and
// name another file: that shortcut is not made.
std::int32_t ShellLinkRoutineWin::CallAnsi(const std::string& folder, std::string& linkName,
                                           const std::string& target,
                                           const std::string& arguments) {
    auto ansiFolder = ansi_.FromUtf8(folder);
    auto ansiName = ansi_.FromUtf8(linkName);
    auto ansiTarget = ansi_.FromUtf8(target);
    auto ansiArguments = ansi_.FromUtf8(arguments);
    if (!ansiFolder || !ansiName || !ansiTarget || !ansiArguments) return 0;
    auto name = NameBuffer(*ansiName);
    std::int32_t result =
        routine_(ansiFolder->c_str(), name.data(), ansiTarget->c_str(), ansiArguments->c_str());
    linkName = ansi_.ToUtf8(name.data());
    return result;
}
