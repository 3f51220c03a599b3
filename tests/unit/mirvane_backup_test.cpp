/*
 * Tests how a backup is made: an automatic one when the program loads with none, and one per click
 * of the button after a note is asked for. A backup folder is named for the clock's time and
 * receives the five registry exports, each run by the registry editor in that folder, plus the
 * reset file and the note. In each failure shown here, the test expects one error box, no
 * unfinished folder and an unchanged list. These failures are an export not written, an editor
 * that will not start, an unreadable or cut key, and a folder or files that cannot be written. The
 * tests also check that the restore lock is held for the whole backup and that a backup is refused
 * while another copy holds it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "doubles/mirvane_doubles.h"
#include "mirvane/backup_texts.h"

namespace {

// The expected command lines for the five exports, in order. Their file names are relative, so
// each file lands in the directory the call runs in, and every call must run in the new backup's
// folder.
const std::vector<std::string> kExportLines = {
    "regedit /e IEhkcu.dat \"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\"",
    "regedit /e IEhklm.dat \"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Internet Explorer\"",
    "regedit /e IEhkus.dat \"HKEY_USERS\\.DEFAULT\\Software\\Microsoft\\Internet Explorer\"",
    "regedit /e IE_hkcu_settings.dat "
    "\"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\"",
    "regedit /e IE_hklm_settings.dat "
    "\"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\"",
};

class CreateBackupTest : public ::testing::Test, protected MirvaneRig {
  protected:
    // Reads back the note file of the backup with that folder name.
    std::string Note(const std::string& name) { return fs.Content(Path(name + "\\FreeText.txt")); }
};

TEST_F(CreateBackupTest, StartingWithoutBackupsMakesOneWithTheFiveExportsRunInItsFolder) {
    // With no backup in the folder, Load makes one at once, at the rig's time of 2023-01-15
    // 14:30:22.
    core.Load();
    const std::string folder = Path("230115143022");
    EXPECT_EQ(editor.CommandLines(), kExportLines);
    for (const auto& call : editor.calls) {
        EXPECT_EQ(call.directory, folder);
    }
    // Seven names: the five exports, the reset file and the note.
    EXPECT_EQ(fs.Names(folder).size(), 7u);
    EXPECT_EQ(Note("230115143022"), "    Auto generated backup\r\n");
    // An automatic backup asks for no note and takes a fixed one; the line end exists only in the
    // file, not in the note box.
    EXPECT_TRUE(ui.inputs.empty());
    EXPECT_EQ(c().lstPreviousFolders.items, std::vector<std::string>{"15 Jan 23 at 14:30:22"});
    EXPECT_EQ(c().lstPreviousFolders.current, 0);
    EXPECT_EQ(c().txtFreeText.text, "    Auto generated backup");
    EXPECT_EQ(c().tmrBackedUp.interval, 0);  // no done panel for an automatic backup
}

TEST_F(CreateBackupTest, TheResetFileIsTheSame367BytesEveryTime) {
    const std::string expected =
        "REGEDIT4\r\n\r\n"
        "[-HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet "
        "Settings]\r\n\r\n"
        "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Internet "
        "Settings]\r\n\r\n"
        "[-HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer]\r\n\r\n"
        "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Internet Explorer]\r\n\r\n"
        "[-HKEY_USERS\\.DEFAULT\\Software\\Microsoft\\Internet Explorer]\r\n\r\n";
    // The reset text deletes the five exported keys, the two settings keys first. Because it is
    // fixed text, the file written at load must match it byte for byte.
    EXPECT_EQ(CleanIeText(), expected);
    core.Load();
    EXPECT_EQ(fs.Content(Path("230115143022\\CleanIE.dat")), expected);
}

TEST_F(CreateBackupTest, TheDefaultNoteHasTheFullYearAndTheMonthName) {
    // Day, hour, minute and second are padded to two digits and the year is written in full. The
    // folder name keeps two digits of every part, year included: 5 Dec 2009 07:08:09 gives
    // 091205070809.
    EXPECT_EQ(DefaultNote({2023, 1, 15, 14, 30, 22}, MonthNames::English()),
              " --- 15 Jan 2023 - 14:30:22 ---");
    EXPECT_EQ(DefaultNote({2009, 12, 5, 7, 8, 9}, MonthNames::English()),
              " --- 05 Dec 2009 - 07:08:09 ---");
    EXPECT_EQ(BackupFolderName({2009, 12, 5, 7, 8, 9}), "091205070809");
}

// A note keeps the ANSI bytes it always had when its letters fit the code page;
// one that does not fit is written in UTF-8 after a byte-order mark.
TEST_F(CreateBackupTest, ANoteIsAnsiWhenItFitsElseUtf8WithAMark) {
    const std::string mark = "\xEF\xBB\xBF";
    struct Case {
        const char* typed;
        const CodePage& ansi;
        std::string stored;
    } cases[] = {
        {"plain", WesternCodePage(), "plain\r\n"},
        {"plain", AsciiCodePage(), "plain\r\n"},
        {"Caf\u00e9", WesternCodePage(), "Caf\xE9\r\n"},
        {"Caf\u00e9", AsciiCodePage(), mark + "Caf\u00e9\r\n"},
        {"\u039a\u03b1\u03bb\u03ae \u03bc\u03ad\u03c1\u03b1", WesternCodePage(),
         mark + "\u039a\u03b1\u03bb\u03ae \u03bc\u03ad\u03c1\u03b1\r\n"},
        // One letter that does not fit puts the whole note in UTF-8.
        {"Caf\u00e9 \u20ac5", WesternCodePage(), mark + "Caf\u00e9 \u20ac5\r\n"},
    };
    // Each case gets a fresh rig with its own code page, as the code page decides whether the note
    // fits.
    for (const auto& c : cases) {
        MirvaneRig rig(MonthNames::English(), c.ansi);
        rig.AddBackup("220101000000");
        rig.core.Load();
        // The clock moves to 2023-02-03 04:05:06, so the new backup's folder is 230203040506,
        // apart from the one already there.
        rig.clock.now = {2023, 2, 3, 4, 5, 6};
        rig.ui.inputAnswers.push_back(c.typed);
        rig.core.CreateNewBackupClick();
        // With the western code page the accented letter is stored as one ANSI byte. With the
        // ASCII code page it does not fit, so the note goes to UTF-8 after the mark.
        EXPECT_EQ(rig.fs.Content(rig.Path("230203040506\\FreeText.txt")), c.stored) << c.typed;
        // The note box shows what was typed, whatever bytes the file holds.
        EXPECT_EQ(rig.c().txtFreeText.text, c.typed);
    }
}

TEST_F(CreateBackupTest, TheButtonAsksForANoteAndKeepsWhatWasTyped) {
    struct Case {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"  my note with blanks  ", "  my note with blanks  "},
        {"   ", "   "},                    // blanks only is not empty
        {"", "                   *****"},  // Cancel, or an emptied box
    };
    for (const auto& c : cases) {
        MirvaneRig rig;
        rig.AddBackup("220101000000");
        rig.core.Load();
        rig.clock.now = {2023, 2, 3, 4, 5, 6};
        rig.ui.inputAnswers.push_back(c.typed);
        rig.core.CreateNewBackupClick();
        // Exactly one note is asked for per click.
        ASSERT_EQ(rig.ui.inputs.size(), 1u);
        EXPECT_EQ(rig.ui.inputs[0].prompt, "You can add a text reference note if you wish.");
        EXPECT_EQ(rig.ui.inputs[0].title, "Add a reference note");
        // The default answer is the DefaultNote of the click's time.
        EXPECT_EQ(rig.ui.inputs[0].defaultText, " --- 03 Feb 2023 - 04:05:06 ---");
        EXPECT_EQ(rig.fs.Content(rig.Path("230203040506\\FreeText.txt")),
                  std::string(c.stored) + "\r\n");
        // The new backup is current, nothing is checked, the done panel starts.
        EXPECT_EQ(rig.c().lstPreviousFolders.current, 1);
        // The note box shows the stored text without the line end the file adds.
        EXPECT_EQ(rig.c().txtFreeText.text, c.stored);
        EXPECT_EQ(rig.c().tmrBackedUp.interval, 1);
        EXPECT_EQ(rig.c().focus, Focus::Dummy);
        EXPECT_EQ(rig.c().pointer, Pointer::Normal);
        EXPECT_TRUE(rig.c().cmdExit.enabled);
        EXPECT_FALSE(rig.c().cmdInstallEarlierBackup.enabled);
        EXPECT_FALSE(rig.c().cmdDeletePrevious.enabled);
    }
}

TEST_F(CreateBackupTest, ABackupInTheSameSecondWaitsForTheNextSecond) {
    AddBackup("220101000000");
    core.Load();
    core.CreateNewBackupClick();
    // The clock stays at 14:30:22, so the second click falls in the same second as the first
    // backup. It has to pause, and its folder is named one second later, 230115143023.
    core.CreateNewBackupClick();  // the clock has not moved
    EXPECT_GE(clock.pauses, 1);
    EXPECT_TRUE(fs.Has(Path("230115143022\\CleanIE.dat")));
    EXPECT_TRUE(fs.Has(Path("230115143023\\CleanIE.dat")));
    // Three entries: the earlier backup and the two new ones.
    EXPECT_EQ(c().lstPreviousFolders.items.size(), 3u);
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(CreateBackupTest, AStartRefusedOnceIsTriedAgain) {
    // The three refused starts add three calls to the five exports, eight in all, and no box is
    // shown.
    editor.failingStarts = {1, 4, 5};
    core.Load();
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(editor.calls.size(), 8u);
    EXPECT_EQ(c().lstPreviousFolders.items.size(), 1u);
}

TEST_F(CreateBackupTest, AKeyThisComputerLacksIsKeptAsAnEmptyExport) {
    // With the key gone, the editor's export of it holds the header alone, and the backup is still
    // made and listed.
    editor.registry.Delete("HKEY_USERS\\.DEFAULT\\Software\\Microsoft\\Internet Explorer");
    core.Load();
    EXPECT_EQ(fs.Content(Path("230115143022\\IEhkus.dat")), "REGEDIT4\r\n");
    EXPECT_EQ(c().lstPreviousFolders.items.size(), 1u);
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(CreateBackupTest, AFailedExportIsReportedAndTheBackupIsNotListed) {
    AddBackup("220101000000");
    core.Load();
    editor.writesNothing = true;  // the key exists, yet no file comes
    core.CreateNewBackupClick();
    ASSERT_EQ(ui.boxes.size(), 1u);
    // The box names the key whose export never came, the first of the five.
    EXPECT_NE(ui.boxes[0].text.find("HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer"),
              std::string::npos);
    EXPECT_EQ(ui.boxes[0].icon, Icon::Error);
    // The failed backup is not listed; only the earlier one is.
    EXPECT_EQ(c().lstPreviousFolders.items, std::vector<std::string>{"01 Jan 22 at 00:00:00"});
    EXPECT_EQ(c().tmrBackedUp.interval, 0);
    EXPECT_TRUE(c().cmdExit.enabled);
    EXPECT_EQ(c().pointer, Pointer::Normal);

    editor.writesNothing = false;
    editor.startFails = true;
    clock.now.second = 50;
    core.CreateNewBackupClick();
    ASSERT_EQ(ui.boxes.size(), 2u);
    // An editor that refuses every start ends the backup with its own box.
    EXPECT_NE(ui.boxes[1].text.find("could not be started"), std::string::npos);
    EXPECT_EQ(c().lstPreviousFolders.items.size(), 1u);
}

// Only a key that is not found is absent; one that cannot be read may hold
// settings, and an empty export of it would delete them on a restore.
TEST_F(CreateBackupTest, AKeyThatCannotBeReadFailsTheBackupWithWindowsReason) {
    const std::string key = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Internet Explorer";
    // The read fails with the same reason whether the key exists or was deleted first: an
    // unreadable key is not taken as absent.
    for (bool exists : {true, false}) {
        MirvaneRig rig;
        if (!exists) rig.editor.registry.Delete(key);
        rig.editor.registry.unreadable[key] = error_code::kAccessDenied;
        rig.core.Load();
        ASSERT_EQ(rig.ui.boxes.size(), 1u);
        EXPECT_EQ(rig.ui.boxes[0].text,
                  "The registry key \"" + key +
                      "\" could not be read: Access is denied.\r\nNo backup was made.");
        EXPECT_EQ(rig.ui.boxes[0].icon, Icon::Error);
        EXPECT_FALSE(rig.fs.Has(rig.Path("230115143022"))) << "nothing recorded";
        EXPECT_TRUE(rig.c().lstPreviousFolders.items.empty());
        // The unreadable key is second in the order of the exports. So its own export runs, the
        // read after it fails, and the three later exports never start.
        EXPECT_EQ(rig.editor.calls.size(), 2u) << "no export after the failed one";
    }
}

TEST_F(CreateBackupTest, ABackupThatFailsLeavesNoFolderBehind) {
    const std::string name = "230115143022";
    const struct {
        const char* fault;
        std::function<void(MirvaneRig&)> arrange;
    } cases[] = {
        {"no export written", [](MirvaneRig& rig) { rig.editor.writesNothing = true; }},
        {"editor not started",
         [](MirvaneRig& rig) {
             // These refused starts are more than the retries get past, so this backup fails.
             rig.editor.failingStarts = {3, 4, 5};
         }},
        {"key unreadable",
         [](MirvaneRig& rig) {
             rig.editor.registry.unreadable
                 ["HKEY_USERS\\.DEFAULT\\Software\\Microsoft\\Internet "
                  "Explorer"] = error_code::kAccessDenied;
         }},
        {"files not written",
         [&](MirvaneRig& rig) { rig.fs.readOnlyFolders.insert(rig.Path(name)); }},
    };
    for (const auto& c : cases) {
        MirvaneRig rig;
        rig.AddBackup("220101000000");
        rig.core.Load();
        // The fault is arranged after Load, so it hits only the backup the button makes.
        c.arrange(rig);
        rig.core.CreateNewBackupClick();
        ASSERT_EQ(rig.ui.boxes.size(), 1u) << c.fault;
        EXPECT_NE(rig.ui.boxes[0].text.find("No backup was made."), std::string::npos) << c.fault;
        // The unfinished folder is removed in each case, so the box carries no removal failure.
        EXPECT_EQ(rig.ui.boxes[0].text.find("could not be removed"), std::string::npos) << c.fault;
        EXPECT_FALSE(rig.fs.Has(rig.Path(name))) << c.fault;
        EXPECT_EQ(rig.c().lstPreviousFolders.items.size(), 1u) << c.fault;
    }
}

TEST_F(CreateBackupTest, AnUnfinishedFolderThatCannotBeRemovedIsNamedInTheBox) {
    const std::string folder = Path("230115143022");
    // A locked file can be neither read back nor deleted, so this one file both fails the backup
    // and survives the cleanup.
    fs.lockedFiles.insert(folder + "\\IEhkcu.dat");
    editor.registry.unreadable["HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Internet Explorer"] =
        error_code::kAccessDenied;
    core.Load();
    ASSERT_EQ(ui.boxes.size(), 1u);
    // The locked export is read back before the next key is exported.
    EXPECT_NE(ui.boxes[0].text.find("The export \"" + folder +
                                    "\\IEhkcu.dat\" could not be read back: The process cannot "
                                    "access the file because it is being used by another process."),
              std::string::npos);
    // One box carries both the first failure and the folder that could not be removed.
    EXPECT_NE(ui.boxes[0].text.find("The unfinished backup folder \"" + folder +
                                    "\" could not be removed"),
              std::string::npos);
    // Only the file that could not be deleted is left; the backup is not listed.
    EXPECT_EQ(fs.Names(folder), std::vector<std::string>{"IEhkcu.dat"});
    EXPECT_TRUE(c().lstPreviousFolders.items.empty());
}

TEST_F(CreateBackupTest, AFolderThatCannotBeMadeIsReportedAndTheProgramStaysOpen) {
    AddBackup("220101000000");
    core.Load();
    // A backup is selected and checked first, to show that a failed backup leaves the check marks
    // as they were and gives the buttons back.
    core.ListClick(0);
    core.ItemCheck(0, true);
    fs.readOnlyFolders.insert(kFolder);
    core.CreateNewBackupClick();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find(Path("230115143022")), std::string::npos);
    // The folder is made before any export, so its failure starts no editor.
    EXPECT_TRUE(editor.calls.empty());
    EXPECT_EQ(c().lstPreviousFolders.items, std::vector<std::string>{"01 Jan 22 at 00:00:00"});
    EXPECT_EQ(c().lstPreviousFolders.checked, std::vector<bool>{true});
    EXPECT_TRUE(c().cmdExit.enabled);
    EXPECT_EQ(c().tmrBackedUp.interval, 0);
    EXPECT_TRUE(c().cmdInstallEarlierBackup.enabled);  // the groups follow the check marks again
    EXPECT_TRUE(c().cmdDeletePrevious.enabled);
}

// A disk that fills up just after a key's empty line leaves an export that ends as
// a whole one does: the keys the registry holds below the key tell that it was
// cut. Values Windows writes between the export and the look are no fault.
TEST_F(CreateBackupTest, AnExportThatLacksAKeyTheRegistryHoldsMakesNoBackup) {
    const std::string key = "HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer";
    const std::string head = "REGEDIT4\r\n\r\n[" + key + "]\r\n\"a\"=\"1\"\r\n\r\n";
    const struct {
        const char* what;
        std::string exported;
        std::string missing;  // empty when the backup is made
    } cases[] = {
        {"cut after the first key", head, key + "\\Main"},
        {"cut after the header", "REGEDIT4\r\n\r\n", key},
        {"cut after a subkey", head + "[" + key + "\\Main]\r\n\r\n", key + "\\Main\\Sub"},
        {"whole", head + "[" + key + "\\Main]\r\n\r\n[" + key + "\\Main\\Sub]\r\n\r\n", ""},
        {"whole, in another letter case",
         head + "[" + key + "\\MAIN]\r\n\r\n[" + key + "\\main\\sub]\r\n\r\n", ""},
    };
    for (const auto& c : cases) {
        MirvaneRig rig;
        // The registry holds the key with the value of head's "a" line, plus Main and Main\Sub.
        // Each case is the export the editor hands back for the key.
        rig.editor.registry.Set(key, {"a", false, kRegSz, std::string("1\0\0\0", 4), 0});
        rig.editor.registry.Make(key + "\\Main");
        rig.editor.registry.Make(key + "\\Main\\Sub");
        rig.editor.exportTexts[key] = c.exported;
        // Windows writes a value back between the export and the look.
        rig.editor.whileRunning = [&](const FakeRegistryEditor::Call& call) {
            if (call.commandLine.find("IEhkcu.dat") != std::string::npos)
                rig.editor.registry.Set(key, {"Wpad", false, kRegDword, std::string(4, '\1'), 0});
        };
        rig.core.Load();
        // The whole cases pass even with subkey names in another letter case, since keys match
        // without regard to case.
        if (c.missing.empty()) {
            EXPECT_TRUE(rig.ui.boxes.empty()) << c.what;
            EXPECT_EQ(rig.c().lstPreviousFolders.items.size(), 1u) << c.what;
            continue;
        }
        ASSERT_EQ(rig.ui.boxes.size(), 1u) << c.what;
        // The message names the first key the export lacks. After the header alone that is the key
        // itself, after the first key it is Main, and after Main it is Main\Sub.
        EXPECT_EQ(rig.ui.boxes[0].text,
                  "The export \"" + rig.Path("230115143022\\IEhkcu.dat") + "\" of the key \"" +
                      key + "\" lacks the key \"" + c.missing +
                      "\", which the registry holds: it was cut short.\r\nNo backup was made.")
            << c.what;
        EXPECT_EQ(rig.ui.boxes[0].icon, Icon::Error);
        EXPECT_FALSE(rig.fs.Has(rig.Path("230115143022"))) << c.what;
        EXPECT_TRUE(rig.c().lstPreviousFolders.items.empty()) << c.what;
        // The look follows each export before the next one starts, so a cut first export ends the
        // backup after one call.
        EXPECT_EQ(rig.editor.calls.size(), 1u) << "no export after the cut one: " << c.what;
    }
}

// A backup taken while another copy restores would record keys half reset as
// absent, and restoring it would delete them: at start-up, from the button and
// after the last delete it waits its turn as a restore does.
TEST_F(CreateBackupTest, WhileAnotherCopyRestoresNoBackupIsMadeAndTheUserIsTold) {
    // Three ways into a backup, each meeting another copy that holds the lock: at load with no
    // backup, from the button, and after the only backup is deleted.
    const std::vector<std::function<void(MirvaneRig&)>> starts = {
        [](MirvaneRig& rig) { rig.core.Load(); },
        [](MirvaneRig& rig) {
            rig.AddBackup("220101000000");
            rig.core.Load();
            rig.restoreLock.heldByAnother = true;
            rig.core.CreateNewBackupClick();
        },
        [](MirvaneRig& rig) {
            rig.AddBackup("220101000000");
            rig.core.Load();
            rig.Check(0);
            rig.ui.areYouSureAnswers = {kAnswerYes};
            // The other copy takes the lock while the delete is being confirmed, so only the
            // backup that follows the delete meets it.
            rig.ui.whileAsked = [&] { rig.restoreLock.heldByAnother = true; };
            rig.core.DeletePreviousClick();
        },
    };
    for (std::size_t i = 0; i < starts.size(); ++i) {
        MirvaneRig rig;
        // Only the start-up case holds the lock from the beginning; the others hand it over after
        // the steps that set up their backup.
        rig.restoreLock.heldByAnother = i == 0;
        starts[i](rig);
        // The refusal is the last box shown.
        ASSERT_FALSE(rig.ui.boxes.empty()) << i;
        EXPECT_EQ(rig.ui.boxes.back().text,
                  "Another copy of Mirvane is restoring a backup from this folder. Please wait "
                  "until it has finished, then try again.")
            << i;
        EXPECT_TRUE(rig.editor.calls.empty()) << i;
        EXPECT_FALSE(rig.fs.Has(rig.Path("230115143022"))) << i;
        EXPECT_EQ(rig.c().tmrBackedUp.interval, 0) << i;
        EXPECT_TRUE(rig.c().cmdExit.enabled) << i;
    }
}

// The lock is held by this copy for the whole backup, also for the fresh one a
// restore makes while it holds the lock already, and let go afterwards.
TEST_F(CreateBackupTest, TheRestoreLockIsHeldForTheWholeBackup) {
    std::vector<bool> heldDuringExports;
    // Records at each export whether this copy holds the lock at that moment.
    editor.whileRunning = [&](const FakeRegistryEditor::Call& call) {
        if (call.commandLine.rfind("regedit /e ", 0) == 0)
            heldDuringExports.push_back(restoreLock.held);
    };
    core.Load();
    AddBackup("220101000000");
    core.FolderChanged(true);
    clock.now.second = 40;
    Check(0);
    // The two answers go, in order, to the two boxes the restore shows.
    ui.boxAnswers = {kAnswerOk, kAnswerYes};
    core.InstallEarlierBackupClick();
    // Ten exports: five from the automatic backup at load and five from the fresh backup the
    // restore makes. The lock was held for every one of them.
    EXPECT_EQ(heldDuringExports, std::vector<bool>(10, true));
    EXPECT_EQ(c().tmrDone.interval, 1) << "the fresh backup and the restore were made";
    EXPECT_EQ(ui.boxes.size(), 2u);
    EXPECT_FALSE(restoreLock.held);
    // The lock is counted, so the backup inside the restore takes it again and lets go once, and
    // the count is back to zero at the end.
    EXPECT_EQ(restoreLock.depth, 0);
}

}  // namespace
