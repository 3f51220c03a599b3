/*
 * Runs Mirvane's window commands without a window, from the command-line switches. ReadSilentLine
 * turns the parsed line into a SilentRequest, and Fault checks the switches and their
 * combinations. RunSilent builds a KeldorCore whose UI is SilentUi, lists the backups, resolves
 * the backup argument, checks the log, account and rights, then drives the routines the buttons
 * use. SilentUi answers the restore's two questions from the request, writes every other box to
 * the report and records failure and the busy case, which RunSilent turns into exit codes.
 */
#include "silent_run.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "backup_command.h"
#include "backup_comparison.h"
#include "backup_texts.h"
#include "common/exit_codes.h"
#include "compare_command.h"
#include "restore_command.h"
#include "restore_turn.h"

namespace {

constexpr char kSystemAccountRefused[] =
    "Mirvane does not run as the system account: the Internet Explorer settings are per "
    "user, and that account's are nobody's. Run it in the user's context.";

// One text of its parts: a single routine, where each + would be code of its own.
std::string Joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view part : parts) text += part;
    return text;
}

void Say(RunReport& report, std::initializer_list<std::string_view> parts) {
    report.Line(Joined(parts));
}

std::string NeedsBackup(const char* command) {
    return Joined({"The switch ", command,
                   " needs a backup: its folder name, its label as /LIST shows it, or LATEST."});
}

std::string Twice(const char* name) {
    return Joined({"The switch ", name, " is given twice."});
}

// The comma operator sets command and yields true. An unknown name leaves command untouched and
// gives false.
bool IsCommand(const std::string& name, SilentCommand& command) {
    if (name == "BACKUP") return command = SilentCommand::Backup, true;
    if (name == "RESTORE") return command = SilentCommand::Restore, true;
    if (name == "COMPARE") return command = SilentCommand::Compare, true;
    if (name == "LIST") return command = SilentCommand::List, true;
    return false;
}

// Empty on success; request is filled as the arguments go. A plain argument is accepted only right
// after a command that takes one: after /BACKUP it becomes the note, after /RESTORE or /COMPARE
// the backup. "/LIST x" fails as an unexpected argument.
std::string Fault(const std::vector<CommandArgument>& arguments, SilentRequest& request) {
    bool seenNoBackup = false;
    bool seenCommand = false;
    // Whether the argument before may take a plain argument after it.
    bool takesArgument = false;
    bool hasBackup = false;
    for (const CommandArgument& argument : arguments) {
        if (!argument.isSwitch) {
            if (!takesArgument) {
                return Joined({"Unexpected argument: ", argument.text,
                               ". Use /? to list the switches."});
            }
            // One plain argument per command: a second finds takesArgument false.
            takesArgument = false;
            if (request.command == SilentCommand::Backup) {
                request.hasNote = true;
                request.note = argument.text;
            } else {
                request.backup = argument.text;
                // An empty backup argument counts as none, so it later fails through NeedsBackup.
                hasBackup = !argument.text.empty();
            }
            continue;
        }
        // Any switch ends the chance of a plain argument, so "/RESTORE /LOG=x name" is refused at
        // name.
        takesArgument = false;
        SilentCommand command = SilentCommand::Window;
        const bool isCommand = IsCommand(argument.name, command);
        if (!isCommand && argument.name != "LOG" && argument.name != "NOBACKUP") {
            return UnknownSwitchFault(argument);
        }
        if (argument.name == "LOG") {
            if (request.hasLog) return Twice("/LOG");
            if (!argument.hasValue || argument.value.empty())
                return "The switch /LOG needs the log file's path: /LOG=\"path\".";
            request.hasLog = true;
            request.log = argument.value;
            continue;
        }
        // /LOG is handled above because it alone takes a value.
        if (argument.hasValue) return Joined({"The switch /", argument.name, " takes no value."});
        if (argument.name == "NOBACKUP") {
            if (seenNoBackup) return Twice("/NOBACKUP");
            seenNoBackup = true;
            continue;
        }
        if (seenCommand)
            return "Only one of the switches /BACKUP, /RESTORE, /COMPARE and /LIST can be given.";
        seenCommand = true;
        request.command = command;
        // /LIST takes no plain argument.
        takesArgument = command != SilentCommand::List;
    }
    if (!seenCommand)
        return "No command: give one of the switches /BACKUP, /RESTORE, /COMPARE and /LIST.";
    // Checked after the loop, so /NOBACKUP may come before /RESTORE.
    if (seenNoBackup && request.command != SilentCommand::Restore)
        return "The switch /NOBACKUP goes only with /RESTORE.";
    request.noBackup = seenNoBackup;
    if (request.command == SilentCommand::Restore && !hasBackup) return NeedsBackup("/RESTORE");
    if (request.command == SilentCommand::Compare && !hasBackup) return NeedsBackup("/COMPARE");
    return {};
}

bool IsLatest(const std::string& text) {
    std::string upper = text;
    // Only ASCII letters are raised, so "latest" and "Latest" both match.
    for (char& c : upper) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    return upper == "LATEST";
}

// The entries in time, oldest first: a folder's name is its time.
std::vector<int> InTime(const CheckList& list) {
    // Sorted by the string order of the folder names.
    std::vector<int> order(list.folders.size());
    for (int i = 0; i < static_cast<int>(order.size()); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return list.folders[a] < list.folders[b]; });
    return order;
}

// The entry a backup argument names; -1 for none. LATEST is the newest backup
// but for the copies a restore makes of the settings it replaces: after a restore
// of the latest, the latest is still the one restored, so that a drift check and
// its remediation settle instead of taking turns.
int FindBackup(const CheckList& list, BackupStore& store, const std::string& backup) {
    const std::vector<int> order = InTime(list);
    // Walks from the newest and returns the first match. A name matches the folder name or the
    // label exactly, with letter case. For LATEST, entries whose note is kAutoBackedUpNote are
    // passed over: with A older and B newer but auto-made, LATEST gives A.
    for (auto i = order.rbegin(); i != order.rend(); ++i) {
        const std::string& name = list.folders[*i];
        if (IsLatest(backup) ? store.Note(name) != kAutoBackedUpNote
                             : name == backup || list.items[*i] == backup)
            return *i;
    }
    return -1;
}

class NoShell final : public ShellOpener {
  public:
    // Opens nothing: a silent run shows no files or folders.
    void Open(const std::string&, const std::string&) override {}
    void OpenAs(const std::string&, const std::string&, const std::string&) override {}
};

// The boxes of the window's commands, shown to nobody: the questions the switches
// answer are answered; any other box is written out, line by line, and counts as
// a failure, and a question gets the answer that changes nothing more.
class SilentUi final : public KeldorUi {
  public:
    SilentUi(RunReport& report, const SilentRequest& request)
        : report_(report), request_(request) {}

    bool failed = false;
    bool busy = false;  // another copy restores
    std::optional<ComparisonTable> table;

    void Refresh() override {}

    int ShowBox(const MessageBoxSpec& box) override {
        // The two titles are answered only for /RESTORE; under any other command they are written
        // out and count as failures like any box.
        if (request_.command == SilentCommand::Restore) {
            if (box.title == kCloseIeTitle) return kAnswerOk;
            // /NOBACKUP answers No to the fresh backup; otherwise Yes.
            if (box.title == kFreshBackupTitle) return request_.noBackup ? kAnswerNo : kAnswerYes;
        }
        Write(box.text);
        failed = true;
        // The busy case is known by the box's exact text.
        busy = busy || box.text == kAnotherCopyRestores;
        switch (box.buttons) {
            case Buttons::Ok:
                return kAnswerOk;
            case Buttons::YesNo:
                return kAnswerNo;
            case Buttons::OkCancel:
            case Buttons::YesNoCancel:
                break;
        }
        return kAnswerCancel;
    }

    std::string InputBox(const std::string&, const std::string&,
                         const std::string& defaultText) override {
        // The note given with /BACKUP, or the box's own default when none was given.
        return request_.hasNote ? request_.note : defaultText;
    }

    // Any such question counts as a failure and gets No.
    int AreYouSure() override {
        failed = true;
        return kAnswerNo;
    }

    bool ShowComparison(const std::string&, ComparisonSource& source) override {
        // The table is kept for RunSilent to print; false when the source gave none.
        table = source.Take();
        return table.has_value();
    }

    // Splits on CRLF only and drops empty pieces. For "a\r\n\r\nb" it writes "a" and "b"; a
    // trailing CRLF adds nothing. start runs past the end after the last piece, which ends the
    // loop.
    void Write(const std::string& text) {
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t end = text.find("\r\n", start);
            if (end == std::string::npos) end = text.size();
            if (end > start) report_.Line(std::string_view(text).substr(start, end - start));
            start = end + 2;
        }
    }

  private:
    RunReport& report_;
    const SilentRequest& request_;
};

// "Made the backup 230115143022 (15 Jan 23 at 14:30:22)" and the like.
void SayBackup(RunReport& report, std::string_view before, BackupStore& store,
               const std::string& folder, std::string_view after) {
    Say(report, {before, " the backup ", folder, " (", store.Label(folder), ")", after});
}

}  // namespace

// A fault from parsing wins over everything, then a request for usage. No arguments leave the
// request as constructed.
SilentRequest ReadSilentLine(const CommandLine& line) {
    SilentRequest request;
    if (!line.fault.empty()) {
        request.fault = line.fault;
        return request;
    }
    if (AsksForUsage(line)) {
        request.command = SilentCommand::Usage;
        return request;
    }
    const auto& arguments = line.arguments;
    if (arguments.empty()) return request;
    // Only the elevated switch on its own, with no value, marks an elevated start; with other
    // arguments it goes through Fault like any switch.
    if (arguments.size() == 1 && arguments[0].isSwitch && !arguments[0].hasValue &&
        "/" + arguments[0].name == kElevatedSwitch) {
        request.elevatedStart = true;
        return request;
    }
    request.fault = Fault(arguments, request);
    return request;
}

std::string MirvaneUsage() {
    return "Mirvane.exe [/BACKUP [\"note\"] | /RESTORE backup [/NOBACKUP] | /COMPARE backup | "
           "/LIST] [/LOG=\"path\"]\r\n"
           "/BACKUP: makes a backup. /RESTORE: restores a backup after a fresh one, unless "
           "/NOBACKUP. /COMPARE: lists what restoring a backup would change. /LIST: the "
           "backups, oldest first. /LOG: the lines in a log file too. A backup is named by "
           "its folder, its label as /LIST shows it, or LATEST. /BACKUP and /RESTORE need "
           "administrator rights. Without a switch: the window.\r\n"
           "Exit codes: 0 success; 1 /COMPARE found differences; 87 a command line that "
           "cannot be used; 740 administrator rights needed; 1603 any other failure; 1618 "
           "another copy holds what the command needs: try again later.\r\n";
}

int RunSilent(const SilentRequest& request, SilentPorts ports) {
    SilentOutput& out = ports.output;
    SilentUi ui(out, request);
    NoShell shell;
    KeldorCore core({ports.fs, ports.runner, ports.registry, ports.side, ports.hold, ports.clock,
                     shell, ui, ports.restoreLock, ports.ansi, std::move(ports.months),
                     ports.programFolder});
    // The list must be filled before a backup argument can be resolved.
    core.ListBackups();
    KeldorContext& k = core.context();
    const CheckList& list = core.controls().lstPreviousFolders;

    std::string folder;
    // The backup is resolved before the log is opened, so an unknown name is told only on the
    // output.
    if (request.command == SilentCommand::Restore || request.command == SilentCommand::Compare) {
        const int index = FindBackup(list, k.store, request.backup);
        if (index < 0) {
            Say(out, {"The backup \"", request.backup,
                      "\" does not exist. Use /LIST to list the backups."});
            return kExitBadCommandLine;
        }
        folder = list.folders[index];
    }
    // A log that cannot be opened ends the run before anything is changed.
    if (request.hasLog) {
        if (ErrorCode code = out.OpenLog(request.log)) {
            Say(out, {"The log \"", request.log, "\" cannot be opened: ", k.store.Reason(code), "."});
            return kExitFatal;
        }
    }
    // The system account is refused before rights are looked at, whatever the command.
    if (ports.rights.IsSystemAccount()) {
        out.Line(kSystemAccountRefused);
        return kExitFatal;
    }
    const bool changes =
        request.command == SilentCommand::Backup || request.command == SilentCommand::Restore;
    // Only /BACKUP and /RESTORE need elevation; /LIST and /COMPARE run without it.
    if (changes && !ports.rights.IsElevated()) {
        Say(out, {request.command == SilentCommand::Backup ? "/BACKUP" : "/RESTORE",
                  " needs administrator rights, which this run does not have: run it as an "
                  "administrator. Nothing was changed."});
        return kExitElevationRequired;
    }

    switch (request.command) {
        case SilentCommand::List:
            for (int i : InTime(list))
                Say(out, {list.folders[i], "\t", list.items[i], "\t", k.store.Note(list.folders[i])});
            return kExitSuccess;
        case SilentCommand::Backup: {
            BackupStore::Made made =
                CreateBackup(k, request.hasNote ? NoteKind::Given : NoteKind::Asked);
            // busy is set when a box told of another copy restoring; any other failure is fatal.
            if (!made.failure.empty()) return ui.busy ? kExitBusy : kExitFatal;
            SayBackup(out, "Made", k.store, made.name, ".");
            return kExitSuccess;
        }
        case SilentCommand::Restore: {
            SayBackup(out, "Restoring", k.store, folder, ".");
            // The fresh backup is the one named after the newest before.
            std::string before;
            // before becomes the greatest folder name so far. With folders A < B, it is B, and a
            // folder C > B found afterwards is reported as made by this run.
            for (const std::string& name : list.folders) before = std::max(before, name);
            // The click restores the last checked entry, and SetCheck also updates the button
            // groups the click relies on.
            k.view.SetCheck(list.IndexOf(folder), true);
            const bool restored = InstallEarlierBackupClick(k);
            for (int i : InTime(list))
                if (list.folders[i] > before)
                    SayBackup(out, "Made", k.store, list.folders[i], " of the settings it replaces.");
            if (restored) {
                SayBackup(out, "Restored", k.store, folder, ": the registry holds what it holds.");
                return kExitSuccess;
            }
            // "Could not restore" is said only when no box has already told why.
            if (!ui.failed) SayBackup(out, "Could not restore", k.store, folder, ".");
            return ui.busy ? kExitBusy : kExitFatal;
        }
        case SilentCommand::Compare: {
            // The keys read half way through another copy's restore would tell nothing.
            // The lock is only looked at: a compare keeps no other copy from its work.
            if (!RestoreTurn(k.restoreLock).taken) {
                out.Line(kAnotherCopyRestores);
                return kExitBusy;
            }
            CompareWithCurrentSettings(k, ports.fs, ports.registry, ports.side, folder);
            if (!ui.table) {
                if (!ui.failed) SayBackup(out, "Could not compare", k.store, folder, ".");
                return kExitFatal;
            }
            Say(out, {ComparisonCaption(k.store.Label(folder)), ": ", ui.table->summary});
            for (const auto& row : ui.table->rows)
                Say(out, {row[0], "\t", row[1], "\t", row[2], "\t", row[3]});
            // Any row means a difference, which gives kExitDifferences.
            return ui.table->rows.empty() ? kExitSuccess : kExitDifferences;
        }
        // Window and Usage are not run here and end as kExitFatal.
        case SilentCommand::Window:
        case SilentCommand::Usage:
            break;
    }
    return kExitFatal;
}
