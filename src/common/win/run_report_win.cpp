/*
 * Sends a silent run's report lines to a console, a redirected output and a log file, and decides
 * how a run begins. The constructor picks the output once, OpenLog may follow, and Line then
 * writes each line to every place chosen. BeginRun uses these to show the usage or report a fault
 * or an unopenable log, each with its exit code.
 */
#include "run_report_win.h"

#include "common/command_line.h"
#include "common/exit_codes.h"
#include "common/silent_boxes.h"
#include "message_box_win.h"
#include "process_win.h"
#include "wide_text.h"

namespace {

// WriteFile may write less than asked. The loop sends the rest and stops on failure or when
// nothing was written, so it never spins.
void WriteAll(HANDLE file, std::string_view bytes) {
    DWORD written = 0;
    while (!bytes.empty() &&
           WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written > 0)
        bytes.remove_prefix(written);
}

}  // namespace

RunReportWin::RunReportWin() {
    HANDLE standard = GetStdHandle(STD_OUTPUT_HANDLE);
    // A redirected handle or an inherited console comes first. Only when there is none does the
    // program borrow its parent's console, opening CONOUT$ itself.
    if (standard && standard != INVALID_HANDLE_VALUE && GetFileType(standard) != FILE_TYPE_UNKNOWN) {
        output_ = standard;
    } else if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        ownConsole_.reset(CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                      nullptr));
        if (ownConsole_) output_ = ownConsole_.get();
    }
    DWORD mode = 0;
    // GetConsoleMode succeeds only on a console handle, which tells a console apart from a file or
    // pipe.
    outputIsConsole_ = output_ && GetConsoleMode(output_, &mode);
}

ErrorCode RunReportWin::OpenLog(const std::string& path) {
    log_.reset(CreateFileW(Wide(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    return log_ ? error_code::kNone : GetLastError();
}

void RunReportWin::Line(std::string_view text) {
    std::string line(text);
    line += "\r\n";
    if (outputIsConsole_) {
        // The console shows any letter only through its wide form.
        std::wstring wide = Wide(line);
        DWORD written = 0;
        WriteConsoleW(output_, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    } else if (output_) {
        WriteAll(output_, line);
    }
    if (log_) WriteAll(log_.get(), line);
}

std::optional<int> BeginRun(RunReportWin& report, const CommandLine& line, std::string_view usage,
                            const char* program, const std::string& fault, const std::string* log) {
    // The usage is shown only for a command line that parsed without a fault of its own.
    if (line.fault.empty() && AsksForUsage(line)) {
        if (report.HasOutput()) {
            ReportText(report, usage);
        } else {
            ShowMessageBox(nullptr, {std::string(usage), program});
        }
        return kExitSuccess;
    }
    if (!fault.empty()) {
        report.Line(fault);
        return kExitBadCommandLine;
    }
    if (log) {
        if (ErrorCode error = report.OpenLog(*log)) {
            report.Line("Unable to open the log " + *log + ". " + WindowsErrorText(error));
            return kExitFatal;
        }
    }
    return std::nullopt;
}
