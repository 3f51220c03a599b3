/*
 * Tests the silent command-line mode. ReadSilentLine turns an argument line into a SilentRequest,
 * and RunSilent carries it out against doubles for the file system, registry editor, clock,
 * restore lock, token rights and output. FakeRights sets what the account may do, and FakeOutput
 * captures every printed line and every log path. SilentRig keeps one folder and one registry
 * across several Run calls, so a test can chain backups, restores and compares. The tests check
 * exit codes, the exact printed text, and that a refused run leaves editor calls, lock takes and
 * folder contents as they were.
 */
#include <gtest/gtest.h>

#include "common/exit_codes.h"
#include "doubles/mirvane_doubles.h"
#include "mirvane/restore_turn.h"
#include "mirvane/silent_run.h"

namespace {

// Fixed answers for the account checks. The defaults are an elevated user who is not the system
// account, so each test flips only the one it refuses.
class FakeRights final : public TokenRights {
  public:
    bool system = false;
    bool elevated = true;
    bool IsSystemAccount() override { return system; }
    bool IsElevated() override { return elevated; }
};

// Records each printed line in order and each path passed to OpenLog, and answers OpenLog with
// logError.
class FakeOutput final : public SilentOutput {
  public:
    std::vector<std::string> lines;
    std::vector<std::string> logs;  // the paths opened
    // Zero lets the log open; a test sets kAccessDenied to make a /LOG switch fatal.
    ErrorCode logError = 0;
    void Line(std::string_view text) override { lines.emplace_back(text); }
    ErrorCode OpenLog(const std::string& path) override {
        logs.push_back(path);
        return logError;
    }
};

// Used both to build a hand-made registry export and to match the row a compare prints for that
// key.
const std::string kIe = "HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer";

// Prefixes the program name so ParseCommandLine sees a whole command line, with the switches
// starting at the second argument.
SilentRequest Read(const std::string& arguments) {
    return ReadSilentLine(ParseCommandLine("Mirvane.exe " + arguments));
}

// A program folder and the registry as a silent run finds them; each Run is a
// process of its own.
struct SilentRig : MirvaneRig {
    FakeRights rights;
    FakeOutput output;

    // Clears the captured lines so assertions see only this run's output; logs are not cleared and
    // build up across runs. The EXPECT on fault makes Run only for lines that parse; tests of
    // parse faults call Read directly.
    int Run(const std::string& arguments) {
        output.lines.clear();
        SilentRequest request = Read(arguments);
        EXPECT_EQ(request.fault, "") << arguments;
        return RunSilent(request, {fs, editor, editor.registry, side, hold, clock, restoreLock,
                                   WesternCodePage(), MonthNames::English(), kFolder, rights,
                                   output});
    }
    // The five keys as exports of absent keys leave them: none is there.
    void KeysAsBackedUp() { editor.registry.keys.clear(); }
    // Imports an export that creates the key with one value, so the registry no longer matches a
    // backup of absent keys.
    void ChangeByHand() {
        editor.registry.Import(
            ReadRegistryExport("REGEDIT4\r\n\r\n[" + kIe + "]\r\n\"Start Page\"=\"x\"\r\n\r\n")
                .content);
    }
};

// The switch may start with '-' and have any case; a quoted argument is kept without its quotes,
// and a quoted /LOG= value may hold a space.
TEST(SilentLineTest, TakesTheSwitchesAndRefusesEveryOtherLine) {
    SilentRequest restore = Read("-restore \"01 Jan 23 at 00:00:00\" /NoBackup /LOG=\"C:\\a b.log\"");
    EXPECT_EQ(restore.fault, "");
    EXPECT_EQ(restore.command, SilentCommand::Restore);
    EXPECT_EQ(restore.backup, "01 Jan 23 at 00:00:00");
    EXPECT_TRUE(restore.noBackup);
    EXPECT_EQ(restore.log, "C:\\a b.log");
    SilentRequest backup = Read("/BACKUP \"before the roll-out\"");
    EXPECT_EQ(backup.command, SilentCommand::Backup);
    EXPECT_TRUE(backup.hasNote);
    EXPECT_EQ(backup.note, "before the roll-out");
    // hasNote tells a missing note apart from an empty one.
    EXPECT_FALSE(Read("/BACKUP").hasNote);
    // An empty line opens the window, /ELEVATED alone only marks an elevated start, and /? wins
    // over a command given beside it.
    EXPECT_EQ(Read("").command, SilentCommand::Window);
    EXPECT_TRUE(Read("/ELEVATED").elevatedStart);
    EXPECT_EQ(Read("/LIST /?").command, SilentCommand::Usage);
    // LATEST is kept as the text given; which backup it names is settled only when the run looks
    // at the folder.
    EXPECT_EQ(Read("/COMPARE LATEST").backup, "LATEST");

    // Each line with the exact fault it must give. A switch after /COMPARE is not taken as its
    // backup, an empty /LOG= counts as no path, a 32000-character argument passes the 2048 limit,
    // and /ELEVATED is unknown once another switch comes with it.
    const struct {
        std::string line;
        std::string fault;
    } hostile[] = {
        {"/FORMAT", "Unknown switch: /FORMAT. Use /? to list the switches."},
        {"/RESTORE", "The switch /RESTORE needs a backup: its folder name, its label as /LIST "
                     "shows it, or LATEST."},
        {"/COMPARE /LOG=x.log", "The switch /COMPARE needs a backup: its folder name, its label "
                                "as /LIST shows it, or LATEST."},
        {"/LIST /LOG", "The switch /LOG needs the log file's path: /LOG=\"path\"."},
        {"/LIST /LOG=", "The switch /LOG needs the log file's path: /LOG=\"path\"."},
        {"/BACKUP \"note", "A quotation mark in the command line is not closed."},
        {"/BACKUP " + std::string(32000, 'a'),
         "An argument of the command line is longer than 2048 characters."},
        {"/BACKUP a b", "Unexpected argument: b. Use /? to list the switches."},
        {"LATEST", "Unexpected argument: LATEST. Use /? to list the switches."},
        {"/LIST /BACKUP", "Only one of the switches /BACKUP, /RESTORE, /COMPARE and /LIST can be "
                          "given."},
        {"/LIST=all", "The switch /LIST takes no value."},
        {"/BACKUP /NOBACKUP", "The switch /NOBACKUP goes only with /RESTORE."},
        {"/LOG=a.log", "No command: give one of the switches /BACKUP, /RESTORE, /COMPARE and "
                       "/LIST."},
        {"/ELEVATED /LIST", "Unknown switch: /ELEVATED. Use /? to list the switches."},
    };
    for (const auto& c : hostile) EXPECT_EQ(Read(c.line).fault, c.fault) << c.line;
}

// Restore and backup both stop with one line and kExitElevationRequired; the editor is never
// called, the lock is never taken, no folder appears and the registry stays empty. Compare and
// list need no rights.
TEST(SilentRunTest, WithoutAdministratorRightsARestoreChangesNothingAndACompareRuns) {
    SilentRig rig;
    rig.AddBackup("230115143022", "one");
    rig.KeysAsBackedUp();
    rig.rights.elevated = false;
    // A snapshot of the folder names, to prove that no backup folder is created.
    const auto files = rig.fs.Names(rig.kFolder);
    for (const char* line : {"/RESTORE LATEST", "/BACKUP"}) {
        EXPECT_EQ(rig.Run(std::string(line) + " /LOG=C:\\run.log"), kExitElevationRequired);
        ASSERT_EQ(rig.output.lines.size(), 1u);
        EXPECT_NE(rig.output.lines[0].find("needs administrator rights"), std::string::npos);
    }
    EXPECT_TRUE(rig.editor.calls.empty());
    EXPECT_EQ(rig.restoreLock.takes, 0);
    EXPECT_EQ(rig.fs.Names(rig.kFolder), files);
    EXPECT_TRUE(rig.editor.registry.keys.empty());

    // The folder name reads as yyMMddHHmmss, so 230115143022 is labelled 15 Jan 23 at 14:30:22;
    // the registry matches it, so the run succeeds.
    EXPECT_EQ(rig.Run("/COMPARE 230115143022"), kExitSuccess);
    EXPECT_EQ(rig.output.lines,
              std::vector<std::string>{"Compare: 15 Jan 23 at 14:30:22 with current settings: "
                                       "The backup holds the current settings: restoring it "
                                       "would change nothing."});
    rig.ChangeByHand();
    // After the change by hand the second line is a tab-separated row for the key: absent in the
    // backup, now present with one value.
    EXPECT_EQ(rig.Run("/COMPARE LATEST"), kExitDifferences);
    ASSERT_EQ(rig.output.lines.size(), 2u);
    EXPECT_EQ(rig.output.lines[1], kIe + "\t\t(absent)\tkey with 1 value");
    EXPECT_EQ(rig.Run("/LIST"), kExitSuccess);
}

// A fresh rig for each switch; every one ends with kExitFatal and the same single line, before any
// editor call.
TEST(SilentRunTest, TheSystemAccountIsRefusedEverySwitch) {
    for (const char* line : {"/BACKUP", "/RESTORE LATEST", "/COMPARE LATEST", "/LIST"}) {
        SilentRig rig;
        rig.AddBackup("230115143022", "one");
        rig.rights.system = true;
        EXPECT_EQ(rig.Run(line), kExitFatal) << line;
        EXPECT_EQ(rig.output.lines,
                  std::vector<std::string>{
                      "Mirvane does not run as the system account: the Internet Explorer "
                      "settings are per user, and that account's are nobody's. Run it in the "
                      "user's context."})
            << line;
        EXPECT_TRUE(rig.editor.calls.empty()) << line;
    }
}

// The clock starts at 15 Jan 23 14:30:22, so the new backup is named 230115143022 and its note is
// written to FreeText.txt with CRLF; /LIST prints name, label and note separated by tabs.
TEST(SilentRunTest, BacksUpRestoresTheLatestAndPutsADriftBack) {
    SilentRig rig;
    rig.AddBackup("230101000000", "old");
    rig.KeysAsBackedUp();
    rig.ChangeByHand();
    EXPECT_EQ(rig.Run("/BACKUP \"with x\""), kExitSuccess);
    EXPECT_EQ(rig.output.lines,
              std::vector<std::string>{"Made the backup 230115143022 (15 Jan 23 at 14:30:22)."});
    EXPECT_EQ(rig.fs.Content(rig.Path("230115143022\\FreeText.txt")), "with x\r\n");
    EXPECT_EQ(rig.Run("/LIST"), kExitSuccess);
    EXPECT_EQ(rig.output.lines,
              (std::vector<std::string>{"230101000000\t01 Jan 23 at 00:00:00\told",
                                        "230115143022\t15 Jan 23 at 14:30:22\twith x"}));

    // The first backup back, after a fresh one of the settings it replaces.
    rig.clock.now.minute = 31;
    // The backup is picked by its label. The run prints three lines, and the log given is opened
    // once with that exact path.
    EXPECT_EQ(rig.Run("/RESTORE \"01 Jan 23 at 00:00:00\" /LOG=C:\\run.log"), kExitSuccess);
    EXPECT_EQ(rig.output.logs, std::vector<std::string>{"C:\\run.log"});
    EXPECT_EQ(rig.output.lines,
              (std::vector<std::string>{
                  "Restoring the backup 230101000000 (01 Jan 23 at 00:00:00).",
                  "Made the backup 230115143122 (15 Jan 23 at 14:31:22) of the settings it "
                  "replaces.",
                  "Restored the backup 230101000000 (01 Jan 23 at 00:00:00): the registry holds "
                  "what it holds."}));
    // The restored backup is the one taken of absent keys, so the registry ends with no keys.
    EXPECT_TRUE(rig.editor.registry.keys.empty());
    EXPECT_EQ(rig.Run("/COMPARE 230101000000"), kExitSuccess);
    // The "with x" backup holds the hand-made change, so it now differs.
    EXPECT_EQ(rig.Run("/COMPARE 230115143022"), kExitDifferences);
    // The backup the list names last, without a fresh one.
    const std::size_t calls = rig.editor.calls.size();
    // Lowercase latest is accepted. /NOBACKUP leaves exactly six editor calls, all imports, and
    // afterwards the registry again matches the backup holding the change.
    EXPECT_EQ(rig.Run("/RESTORE latest /NOBACKUP"), kExitSuccess);
    EXPECT_EQ(rig.editor.calls.size(), calls + 6) << "the six imports, no export";
    EXPECT_EQ(rig.Run("/COMPARE 230115143022"), kExitSuccess);
}

// A backup made before a restore does not become LATEST here: after it, /RESTORE LATEST /NOBACKUP
// still restores 230101000000, and a compare with LATEST succeeds again.
TEST(SilentRunTest, TheDriftCheckSettlesAfterItsRemediation) {
    SilentRig rig;
    rig.AddBackup("230101000000", "baseline");
    rig.KeysAsBackedUp();
    EXPECT_EQ(rig.Run("/COMPARE LATEST"), kExitSuccess);
    rig.ChangeByHand();
    EXPECT_EQ(rig.Run("/COMPARE LATEST"), kExitDifferences);
    EXPECT_EQ(rig.Run("/RESTORE LATEST"), kExitSuccess);
    // Restoring, making the fresh backup, restored: the fresh backup comes first.
    ASSERT_EQ(rig.output.lines.size(), 3u) << "a fresh backup first";
    // The fresh backup holds the drift; the latest is still the baseline.
    EXPECT_EQ(rig.Run("/COMPARE LATEST"), kExitSuccess);
    EXPECT_EQ(rig.Run("/RESTORE LATEST /NOBACKUP"), kExitSuccess);
    EXPECT_EQ(rig.output.lines[0], "Restoring the backup 230101000000 (01 Jan 23 at 00:00:00).");
}

// A note given on the line is stored as is. A later /BACKUP without a note gets a dated line from
// the clock, while a first backup without a note in an empty folder gets kAutoGeneratedNote.
TEST(SilentRunTest, TheFirstBackupKeepsTheNoteTheLineGives) {
    SilentRig rig;
    EXPECT_EQ(rig.Run("/BACKUP \"before the roll-out\""), kExitSuccess);
    EXPECT_EQ(rig.fs.Content(rig.Path("230115143022\\FreeText.txt")), "before the roll-out\r\n");
    // Moving the seconds to 40 names the second backup 230115143040, so it does not collide with
    // the first.
    rig.clock.now.second = 40;
    EXPECT_EQ(rig.Run("/BACKUP"), kExitSuccess);
    EXPECT_EQ(rig.fs.Content(rig.Path("230115143040\\FreeText.txt")),
              " --- 15 Jan 2023 - 14:30:40 ---\r\n");
    SilentRig empty;
    EXPECT_EQ(empty.Run("/BACKUP"), kExitSuccess);
    EXPECT_EQ(empty.fs.Content(empty.Path("230115143022\\FreeText.txt")),
              std::string(kAutoGeneratedNote) + "\r\n");
}

// With the restore lock held elsewhere, restore, backup and compare all end with kExitBusy and
// kAnotherCopyRestores as the last line, with no editor call and no new folder.
TEST(SilentRunTest, AnotherCopyRestoringGives1618AndNothingChanges) {
    for (const char* line : {"/RESTORE LATEST", "/BACKUP", "/COMPARE LATEST"}) {
        SilentRig rig;
        rig.AddBackup("230101000000", "old");
        rig.restoreLock.heldByAnother = true;
        EXPECT_EQ(rig.Run(line), kExitBusy) << line;
        EXPECT_EQ(rig.output.lines.back(), kAnotherCopyRestores) << line;
        EXPECT_TRUE(rig.editor.calls.empty()) << line;
        EXPECT_EQ(rig.fs.Names(rig.kFolder), std::vector<std::string>{"230101000000"}) << line;
    }
}

// An unknown folder name, or a label missing its time, is a fault of the line:
// kExitBadCommandLine, one line, and the /LOG given on that line is never opened.
TEST(SilentRunTest, AMissingBackupIsAFaultOfTheLineAndALogThatCannotBeOpenedIsFatal) {
    SilentRig rig;
    rig.AddBackup("230101000000", "old");
    for (const char* line : {"/RESTORE 230101000001 /LOG=C:\\run.log", "/COMPARE \"01 Jan 23\""}) {
        EXPECT_EQ(rig.Run(line), kExitBadCommandLine) << line;
        ASSERT_EQ(rig.output.lines.size(), 1u);
        EXPECT_NE(rig.output.lines[0].find("\" does not exist. Use /LIST to list the backups."),
                  std::string::npos);
    }
    EXPECT_TRUE(rig.output.logs.empty()) << "no log is opened for a line at fault";
    rig.output.logError = error_code::kAccessDenied;
    EXPECT_EQ(rig.Run("/LIST /LOG=C:\\run.log"), kExitFatal);
    ASSERT_EQ(rig.output.lines.size(), 1u);
    // rfind from position 0 is a starts-with check; the open error's own text follows the colon.
    EXPECT_EQ(rig.output.lines[0].rfind("The log \"C:\\run.log\" cannot be opened: ", 0), 0u);
    EXPECT_TRUE(rig.editor.calls.empty());
}

TEST(SilentRunTest, AFailureOrAQuestionTheSwitchesDoNotAnswerEndsTheRunAndChangesNothingMore) {
    {
        // The fresh backup cannot be made: the settings are not overwritten.
        SilentRig rig;
        rig.AddBackup("230101000000", "old");
        // The first editor call fails, so the fresh backup is not made and the restore imports
        // nothing.
        rig.editor.startFails = true;
        EXPECT_EQ(rig.Run("/RESTORE LATEST"), kExitFatal);
        EXPECT_EQ(rig.output.lines.back(), "No backup was made.");
        EXPECT_TRUE(rig.editor.imported.empty());
    }
    // A restore that does not end as asked offers the fresh backup back: nobody
    // answers, so it is not put back.
    SilentRig rig;
    rig.AddBackup("230101000000", "old");
    rig.fs.AddFile(rig.Path("230101000000\\IEhkcu.dat"),
                   "REGEDIT4\r\n\r\n[" + kIe + "]\r\n\"a\"=\"1\"\r\n\r\n");
    // Registers for that file what the registry holds after its import: the key without its value
    // "a". The restore therefore does not end as asked.
    rig.editor.partialImports["230101000000\\IEhkcu.dat"] = "REGEDIT4\r\n\r\n[" + kIe + "]\r\n\r\n";
    // The run asks whether to put back the fresh backup, named by its label; a silent run gets no
    // answer, so it ends with kExitFatal.
    EXPECT_EQ(rig.Run("/RESTORE LATEST"), kExitFatal);
    ASSERT_GE(rig.output.lines.size(), 3u);
    const auto& lines = rig.output.lines;
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Put back the settings of just before the restore, from the backup \"15 "
                        "Jan 23 at 14:30:22\"?"),
              lines.end());
    // Six imports: one restore, and nothing put back.
    EXPECT_EQ(rig.editor.imported.size(), 6u) << "one restore, none back";
}

}  // namespace
