#pragma once
#include <windows.h>

#include <string>

#include "common/kit_text.h"
#include "common/win/unique_handle.h"
#include "pondrel_ports.h"

// fCreateShellLinkW of Stkit432.dll, or fCreateShellLink where an older library
// has no wide twin, bound by name at the first call, so that the pages come up
// even when the library is missing. The ANSI routine gets the text in the ANSI
// code page; what does not fit there it cannot make. For all users it is
// fCreateCommonShellLinkW, which older libraries lack.
class ShellLinkRoutineWin final : public pondrel::ShellLinkRoutine {
  public:
    ShellLinkRoutineWin(std::string libraryPath, const CodePage& ansi, bool allUsers = false)
        : libraryPath_(std::move(libraryPath)), ansi_(ansi), allUsers_(allUsers) {}

    std::optional<std::int32_t> CreateShellLink(const std::string& folder, std::string& linkName,
                                                const std::string& target,
                                                const std::string& arguments) override;

  private:
    using Routine = std::int32_t(WINAPI*)(const char*, char*, const char*, const char*);
    using WideRoutine = std::int32_t(WINAPI*)(const wchar_t*, wchar_t*, const wchar_t*,
                                              const wchar_t*, int);

    void Bind();
    std::int32_t CallAnsi(const std::string& folder, std::string& linkName,
                          const std::string& target, const std::string& arguments);

    std::string libraryPath_;
    const CodePage& ansi_;
    bool allUsers_;
    bool bound_ = false;
    UniqueModule library_;
    WideRoutine wideRoutine_ = nullptr;
    Routine routine_ = nullptr;
};
