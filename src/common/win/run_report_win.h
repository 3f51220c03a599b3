#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "common/file_system.h"
#include "common/run_report.h"
#include "unique_handle.h"

// A silent run's lines: on the standard output when it leads somewhere (a file, a
// pipe), else on the console of the program that started this one, if any; and
// appended to the log file once one is opened. UTF-8, CR LF.
class RunReportWin final : public RunReport {
  public:
    RunReportWin();
    // Opens `path` for appending, made when missing: 0, or Windows' error.
    ErrorCode OpenLog(const std::string& path);
    // True when the lines reach a console or a redirected output.
    bool HasOutput() const { return output_ != nullptr; }
    void Line(std::string_view text) override;

  private:
    HANDLE output_ = nullptr;  // not ours to close
    bool outputIsConsole_ = false;
    UniqueFile ownConsole_;
    UniqueFile log_;
};

struct CommandLine;

// How every silent run of the installers begins: the usage text when asked for (on
// the output, or in a box titled `program` when there is none), the command line's
// fault, then the log when one is named. The exit code when the run ends there.
std::optional<int> BeginRun(RunReportWin& report, const CommandLine& line, std::string_view usage,
                            const char* program, const std::string& fault, const std::string* log);
