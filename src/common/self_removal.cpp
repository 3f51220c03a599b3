#include "self_removal.h"

#include <vector>

#include "text_file.h"

namespace {

std::string Quoted(std::string_view path) {
    return "\"" + EscapePercent(path) + "\"";
}

// The batch would spin while something else holds the executable (a scanner, a
// second copy): it pauses between tries and gives up in the end. Without a
// console, timeout and choice do not wait; ping waits a second between echoes on
// the loopback, which needs no network. It is started by its full path, as cmd
// looks in the temporary folder first.
std::string Pause(int seconds) {
    return "if %tries% gtr 1 \"%SystemRoot%\\system32\\ping.exe\" -n " +
           std::to_string(seconds + 1) + " 127.0.0.1 >nul";
}

}  // namespace

std::string EscapePercent(std::string_view path) {
    std::string escaped;
    for (char c : path) {
        escaped += c;
        if (c == '%') escaped += '%';
    }
    return escaped;
}

bool BreaksBatchLine(std::string_view path) {
    return path.find_first_of("\"\r\n") != std::string_view::npos ||
           path.find('\0') != std::string_view::npos;
}

std::optional<std::string> BatchPath(SelfRemovalSystem& system, const std::string& path) {
    // Checked after the last conversion: a look-alike or a stray quote would make
    // the batch delete something else, or run part of the name.
    auto held = [&](const std::string& text) -> std::optional<std::string> {
        auto oem = system.Oem().FromUtf8(text);
        if (!oem || BreaksBatchLine(*oem)) return std::nullopt;
        return oem;
    };
    if (auto oem = held(path)) return oem;
    if (auto shortPath = system.ShortPath(path)) return held(*shortPath);
    return std::nullopt;
}

std::string EraseMeName(int number) {
    if (number < 2) return std::string(kEraseMeBatchName);
    return "~eraseme" + std::to_string(number) + ".bat";
}

std::string EraseMeBatch(EraseMe kind, std::string_view programFolder, std::string_view tempFolder,
                         EraseMeWait wait, std::string_view batchName) {
    const std::string folder(programFolder);
    const std::string exe =
        Quoted(folder + (kind == EraseMe::Uninstaller ? "\\Uninstal.exe" : "\\Pondrel.exe"));
    std::vector<std::string> lines{"@echo off",
                                   "set /a tries=0",
                                   ":Holdit",
                                   "set /a tries+=1",
                                   "if %tries% gtr " + std::to_string(wait.tries) + " goto :Done",
                                   Pause(wait.pauseSeconds),
                                   "del " + exe,
                                   "if exist " + exe + " goto :Holdit"};
    switch (kind) {
        case EraseMe::Installer:
            lines.push_back("del " + Quoted(folder + "\\Stkit432.dll"));
            break;
        case EraseMe::InstallerBareLibrary:
            lines.push_back("del " + Quoted(folder + "\\Stkit432"));
            break;
        case EraseMe::Uninstaller:
            lines.push_back("cd c:\\");
            lines.push_back("rd  " + Quoted(folder));
            break;
    }
    lines.push_back(":Done");
    lines.push_back("del " + Quoted(std::string(tempFolder) + "\\" + std::string(batchName)) +
                    " |cls");
    std::string text = JoinLines(lines) + std::string(kCrLf);
    // The uninstaller's last line carried a line end of its own: one more.
    if (kind == EraseMe::Uninstaller) text += kCrLf;
    return text;
}

SelfRemovalPlan PlanSelfRemoval(FileSystem& fs, SelfRemovalSystem& system,
                                const std::string& programFolder, EraseMe kind, EraseMeWait wait) {
    SelfRemovalPlan plan;
    std::string temp = system.EnvironmentVariable("Temp");
    if (temp.empty()) temp = system.SystemTempFolder();

    auto oemFolder = BatchPath(system, programFolder);
    auto oemTemp = BatchPath(system, temp);
    if (!oemFolder || !oemTemp) return plan;
    plan.batchPath = temp + "\\" + std::string(kEraseMeBatchName);
    plan.text = EraseMeBatch(kind, *oemFolder, *oemTemp, wait);
    plan.kind = kind;
    plan.wait = wait;
    plan.tempFolder = temp;
    plan.oemFolder = *oemFolder;
    plan.oemTemp = *oemTemp;

    // del skips read-only, hidden and system files, and an executable the user may
    // not delete stays: either would keep the batch trying in vain.
    const std::string exe =
        programFolder + (kind == EraseMe::Uninstaller ? "\\Uninstal.exe" : "\\Pondrel.exe");
    std::uint32_t attributes = 0;
    const bool removable =
        !fs.TryAttributes(exe, attributes) &&
        !fs.TrySetAttributes(exe,
                             attributes & ~(attr::kReadOnly | attr::kHidden | attr::kSystem)) &&
        system.SelfRemovable();
    plan.outcome =
        removable ? SelfRemovalPlan::Outcome::Batch : SelfRemovalPlan::Outcome::NeedsRights;
    return plan;
}

// A batch still running must keep its file: cmd reads it line by line, and would
// run another program's lines from the middle.
bool StartSelfRemoval(FileSystem& fs, SelfRemovalSystem& system, const SelfRemovalPlan& plan) {
    if (plan.outcome != SelfRemovalPlan::Outcome::Batch) return false;
    for (int number = 1; number <= kLastEraseMeNumber; ++number) {
        const std::string name = EraseMeName(number);
        const std::string path = number == 1 ? plan.batchPath : plan.tempFolder + "\\" + name;
        const std::string text =
            number == 1 ? plan.text
                        : EraseMeBatch(plan.kind, plan.oemFolder, plan.oemTemp, plan.wait, name);
        switch (system.WriteBatch(fs, path, text)) {
            case SelfRemovalSystem::BatchWrite::Written:
                return system.StartHidden(path);
            case SelfRemovalSystem::BatchWrite::Taken:
                continue;
            case SelfRemovalSystem::BatchWrite::Failed:
                return false;
        }
    }
    return false;
}
