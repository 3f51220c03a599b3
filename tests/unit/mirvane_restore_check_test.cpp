// A restore checks itself: the keys exported again after the imports are compared
// with the backup, a cut-off restore is found at the next start, and a backup's
// exports are read back as soon as they are written.
#include <gtest/gtest.h>

#include "doubles/mirvane_doubles.h"

namespace {

const std::string kHkcu = "HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer";

std::string Export(const std::string& lines) {
    // The added "\r\n" gives the empty line the reader needs after the last key when lines already
    // end in one. Without it, the reader reports the file as cut short.
    return "REGEDIT4\r\n\r\n" + lines + "\r\n";
}

class RestoreCheckTest : public ::testing::Test, protected MirvaneRig {
  protected:
    void SetUp() override {
        // The backup's IEhkcu.dat holds the HKCU key with "Start Page", and its subkey Main with
        // "Colour".
        AddBackup("230101000000", "one");
        fs.AddFile(Path("230101000000\\IEhkcu.dat"),
                   Export("[" + kHkcu + "]\r\n\"Start Page\"=\"a\"\r\n\r\n[" + kHkcu +
                          "\\Main]\r\n\"Colour\"=dword:00000001\r\n"));
        core.Load();
        Check(0);
        // The automatic backup made before a restore takes its folder name from this clock:
        // 230601090000, which is kBefore, shown as "01 Jun 23 at 09:00:00".
        clock.now = {2023, 6, 1, 9, 0, 0};
    }
    const std::string kBefore = "230601090000";
    // The sentence for a check that finds Main absent, which is what partialImports leaves in most
    // tests below.
    const std::string kDifference =
        "The settings were not restored as the backup holds them: the key \"" + kHkcu +
        "\\Main\" is missing.";
};

TEST_F(RestoreCheckTest, AnImportTakenInPartIsToldAndTheSettingsOfJustBeforeArePutBack) {
    // exportTexts gives what the fake editor exports for the key, here the settings from before
    // the restore. partialImports gives what importing the named file leaves behind, with Main
    // absent.
    editor.exportTexts[kHkcu] = Export("[" + kHkcu + "]\r\n\"Start Page\"=\"b\"\r\n");
    editor.partialImports["230101000000\\IEhkcu.dat"] =
        Export("[" + kHkcu + "]\r\n\"Start Page\"=\"a\"\r\n");
    // One answer per box, in order; the third Yes takes the offer to put back the settings of just
    // before.
    ui.boxAnswers = {kAnswerOk, kAnswerYes, kAnswerYes};
    core.InstallEarlierBackupClick();

    ASSERT_EQ(ui.boxes.size(), 3u);
    EXPECT_EQ(ui.boxes[2].text, kDifference +
                                    "\r\n\r\nPut back the settings of just before the restore, "
                                    "from the backup \"01 Jun 23 at 09:00:00\"?");
    EXPECT_EQ(ui.boxes[2].title, "Mirvane");
    EXPECT_EQ(ui.boxes[2].buttons, Buttons::YesNo);
    EXPECT_EQ(ui.boxes[2].icon, Icon::Warning);
    // Put back: the registry holds what it held before the restore.
    EXPECT_EQ(editor.exportTexts[kHkcu], Export("[" + kHkcu + "]\r\n\"Start Page\"=\"b\"\r\n"));
    // Putting back ends with kBefore's IEhkus.dat import, and the exported key is again the text
    // it had before.
    EXPECT_EQ(editor.CommandLines().back(), "regedit /s \"" + Path(kBefore + "\\IEhkus.dat\""));
    // Five exports of the automatic backup, then the restore's six calls at indices 5 to 10, then
    // six for putting back from index 11, starting with kBefore's CleanIE.dat.
    EXPECT_EQ(editor.calls.size(), 5u + 6u + 6u);
    EXPECT_EQ(editor.calls[11].commandLine, "regedit /s \"" + Path(kBefore + "\\CleanIE.dat\""));
    // tmrDone is started once the settings are proved or put back; where the difference is left
    // standing, the interval stays 0.
    EXPECT_EQ(c().tmrDone.interval, 1);
    // The note goes once the settings are put back, and the temporary folder is left empty.
    EXPECT_FALSE(fs.Has(Path("Restoring.txt")));
    EXPECT_TRUE(fs.Names(kTemp).empty());
}

TEST_F(RestoreCheckTest, WithoutABackupJustBeforeTheDifferenceIsToldAndNothingOffered) {
    editor.partialImports["230101000000\\IEhkcu.dat"] =
        Export("[" + kHkcu + "]\r\n\"Start Page\"=\"a\"\r\n");
    // The No means no backup was made just before. editor.calls then holds only the restore's six
    // calls, and the box states the difference with an error icon and no question.
    ui.boxAnswers = {kAnswerOk, kAnswerNo};
    core.InstallEarlierBackupClick();
    ASSERT_EQ(ui.boxes.size(), 3u);
    EXPECT_EQ(ui.boxes[2].text, kDifference);
    EXPECT_EQ(ui.boxes[2].icon, Icon::Error);
    EXPECT_EQ(editor.calls.size(), 6u);
    EXPECT_EQ(c().tmrDone.interval, 0);
    EXPECT_TRUE(c().cmdExit.enabled);
    // Not proved: the note stays with what was told, and the next start offers to finish.
    EXPECT_EQ(fs.Content(Path("Restoring.txt")),
              "230101000000\r\n\r\nReported:\r\n" + kDifference + "\r\n");
}

// Colour is imported as 2 against the backup's 1; the box gives the found data first, then the
// expected.
TEST_F(RestoreCheckTest, AValueTheImportChangedIsNamedWithBothItsData) {
    editor.partialImports["230101000000\\IEhkcu.dat"] =
        Export("[" + kHkcu + "]\r\n\"Start Page\"=\"a\"\r\n\r\n[" + kHkcu +
               "\\Main]\r\n\"Colour\"=dword:00000002\r\n");
    ui.boxAnswers = {kAnswerOk, kAnswerNo};
    core.InstallEarlierBackupClick();
    ASSERT_EQ(ui.boxes.size(), 3u);
    EXPECT_EQ(ui.boxes[2].text,
              "The settings were not restored as the backup holds them: the value \"Colour\" of "
              "the key \"" +
                  kHkcu + "\\Main\" is dword:00000002 instead of dword:00000001.");
}

TEST_F(RestoreCheckTest, AnImportThatCouldNotStartIsNotedAndTheNextStartSaysSo) {
    // The fourth import and its two retries, after the automatic backup's five
    // exports and three imports.
    editor.failingStarts = {8, 9, 10};
    // The No declines putting back, so the note keeps what was told.
    ui.boxAnswers = {kAnswerOk, kAnswerYes, kAnswerNo};
    core.InstallEarlierBackupClick();
    ASSERT_EQ(ui.boxes.size(), 3u);
    const std::string told =
        "The registry editor could not be started to import \"IEhkcu.dat\": The system cannot "
        "find the file specified. The Internet Explorer keys were reset and only partly put "
        "back: \"" +
        kHkcu +
        "\", \"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Internet Explorer\" and "
        "\"HKEY_USERS\\.DEFAULT\\Software\\Microsoft\\Internet Explorer\" were not put back.";
    // A find result of 0 means the box begins with told, followed directly by the offer to put
    // back.
    EXPECT_EQ(ui.boxes[2].text.find(told + "\r\n\r\nPut back"), 0u) << ui.boxes[2].text;
    // Both names are in the note this time, since the automatic backup was made.
    EXPECT_EQ(fs.Content(Path("Restoring.txt")),
              "230101000000\r\n" + kBefore + "\r\nReported:\r\n" + told + "\r\n");

    // The next start says what was told and offers both ways out.
    MirvaneRig next;
    // The next start sees the same files, note included. Its registry holds no keys, and its one
    // answer, No, chooses putting back from kBefore.
    next.fs = fs;
    next.editor.registry.keys.clear();
    next.ui.boxAnswers = {kAnswerNo};
    next.core.Load();
    ASSERT_GE(next.ui.boxes.size(), 1u);
    EXPECT_EQ(
        next.ui.boxes[0].text,
        "A restore of the backup \"01 Jan 23 at 00:00:00\" did not end as asked. " + told +
            "\r\n\r\n"
            "Yes: finish restoring \"01 Jan 23 at 00:00:00\".\r\n"
            "No: put back the settings of just before, from the backup \"01 Jun 23 at "
            "09:00:00\".\r\n"
            "Cancel: leave the settings as they are; you will be asked again at the next start.");
    EXPECT_EQ(next.ui.boxes[0].buttons, Buttons::YesNoCancel);
    EXPECT_EQ(next.ui.boxes[0].icon, Icon::Warning);
    // Putting back alone takes six calls, the first being kBefore's CleanIE.dat, with no exports.
    // After it the note is gone, no second box appears, and tmrDone is started.
    ASSERT_EQ(next.editor.calls.size(), 6u);
    EXPECT_EQ(next.editor.calls[0].commandLine,
              "regedit /s \"" + next.Path(kBefore + "\\CleanIE.dat\""));
    EXPECT_FALSE(next.fs.Has(next.Path("Restoring.txt")));
    EXPECT_EQ(next.ui.boxes.size(), 1u);
    EXPECT_EQ(next.c().tmrDone.interval, 1);
}

TEST(CutOffRestoreTest, CancelKeepsTheNoteAndANoteOfNothingIsSaidAndGoes) {
    const struct {
        const char* what;
        std::string note;
        int answer;
        std::string text;  // the start of the box
        bool noteStays;
    } cases[] = {
        {"cancel", "230101000000\r\n230102000000\r\n", kAnswerCancel,
         "A restore of the backup \"01 Jan 23 at 00:00:00\" was cut off", true},
        {"no backup just before, No", "230101000000\r\n\r\n", kAnswerNo,
         "A restore of the backup \"01 Jan 23 at 00:00:00\" was cut off before its result was "
         "checked. The Internet Explorer settings may be only partly restored.\r\n\r\nFinish "
         "restoring \"01 Jan 23 at 00:00:00\" now? If you answer No, you will be asked again at "
         "the next start.",
         true},
        {"its backup gone", "230105000000\r\n\r\n", kAnswerOk,
         "A restore of the backup \"05 Jan 23 at 00:00:00\" was cut off before its result was "
         "checked. The Internet Explorer settings may be only partly restored.\r\n\r\nIts backup "
         "is no longer complete, so the restore cannot be finished.",
         false},
        {"a note that cannot be read", "something else\r\n", kAnswerOk,
         "A restore was cut off before its result was checked, and its note \"C:\\Program "
         "Files\\Mirvane\\Restoring.txt\" cannot be read.",
         false},
    };
    // 230105000000 is never added, so that note names a backup that is gone. The start calls the
    // editor in none of these cases. The note stays after Cancel and after No, and goes once a box
    // says the restore cannot be finished or the note cannot be read.
    for (const auto& c : cases) {
        MirvaneRig rig;
        rig.AddBackup("230101000000");
        rig.AddBackup("230102000000");
        rig.fs.AddFile(rig.Path("Restoring.txt"), c.note);
        rig.ui.boxAnswers = {c.answer};
        rig.core.Load();
        ASSERT_EQ(rig.ui.boxes.size(), 1u) << c.what;
        // rfind at position 0 tests whether the box text starts with c.text.
        EXPECT_EQ(rig.ui.boxes[0].text.rfind(c.text, 0), 0u)
            << c.what << ": " << rig.ui.boxes[0].text;
        EXPECT_TRUE(rig.editor.calls.empty()) << c.what;
        EXPECT_EQ(rig.fs.Has(rig.Path("Restoring.txt")), c.noteStays) << c.what;
    }
}

// Cancelled at the start, then another restore that could not begin: the warning
// of the first one is still there for the next start.
TEST(CutOffRestoreTest, ARestoreThatChangesNothingLeavesAnEarlierCutOffNoteAsItWas) {
    const std::string earlier = "230101000000\r\n230102000000\r\n";
    MirvaneRig rig;
    rig.AddBackup("230101000000");
    rig.AddBackup("230102000000");
    rig.fs.AddFile(rig.Path("Restoring.txt"), earlier);
    // Cancel keeps the cut-off note, and the other two answers meet the restore's own boxes. With
    // the editor failing to start, the fourth box says nothing changed, and the note must still
    // equal earlier rather than be replaced.
    rig.ui.boxAnswers = {kAnswerCancel, kAnswerOk, kAnswerNo};
    rig.core.Load();
    rig.Check(1);
    rig.editor.startFails = true;
    rig.core.InstallEarlierBackupClick();
    ASSERT_EQ(rig.ui.boxes.size(), 4u);
    EXPECT_NE(rig.ui.boxes[3].text.find("The settings were not changed."), std::string::npos)
        << rig.ui.boxes[3].text;
    EXPECT_EQ(rig.fs.Content(rig.Path("Restoring.txt")), earlier);
}

// The note of a restore that another copy in the folder is making is no cut-off one.
TEST(CutOffRestoreTest, AStartWhileAnotherCopyRestoresSaysNothingAndKeepsTheNote) {
    MirvaneRig rig;
    rig.AddBackup("230101000000");
    rig.fs.AddFile(rig.Path("Restoring.txt"), "230101000000\r\n\r\n");
    // With the restore lock held elsewhere, Load treats the note as a restore in progress: no box,
    // no editor call, and the note remains.
    rig.restoreLock.heldByAnother = true;
    rig.core.Load();
    EXPECT_TRUE(rig.ui.boxes.empty());
    EXPECT_TRUE(rig.editor.calls.empty());
    EXPECT_TRUE(rig.fs.Has(rig.Path("Restoring.txt")));
}

TEST(CutOffRestoreTest, FinishingWhenTheBackupOfJustBeforeIsGoneOffersNothingBack) {
    MirvaneRig rig;
    rig.AddBackup("230101000000");
    rig.fs.AddFile(
        rig.Path("230101000000\\IEhkcu.dat"),
        Export("[" + kHkcu + "]\r\n\r\n[" + kHkcu + "\\Main]\r\n\"Colour\"=dword:00000001\r\n"));
    rig.editor.partialImports["230101000000\\IEhkcu.dat"] = Export("[" + kHkcu + "]\r\n");
    // The note's second name, 230105000000, has no folder. Yes finishes the restore, and the
    // import leaves Main absent.
    rig.fs.AddFile(rig.Path("Restoring.txt"), "230101000000\r\n230105000000\r\n");
    rig.ui.boxAnswers = {kAnswerYes};
    rig.core.Load();
    ASSERT_EQ(rig.ui.boxes.size(), 2u);
    // Two buttons, not three, since there is no backup of just before to put back.
    EXPECT_EQ(rig.ui.boxes[0].buttons, Buttons::YesNo);
    // The difference is stated with an error icon and no offer.
    EXPECT_EQ(rig.ui.boxes[1].text,
              "The settings were not restored as the backup holds them: the key \"" + kHkcu +
                  "\\Main\" is missing.");
    EXPECT_EQ(rig.ui.boxes[1].icon, Icon::Error);
}

// Whatever fails once the keys are reset says so, names what is missing, and keeps
// the note until a restore is proved: never "not changed".
TEST(CutOffRestoreTest, AFailureAfterTheResetSaysTheKeysAreOnlyPartlyPutBackAndKeepsTheNote) {
    const std::string backup = "230101000000";
    const struct {
        const char* what;
        std::string note;
        std::function<void(MirvaneRig&)> arrange;
        std::string text;       // of the last box
        bool reported = false;  // written into the note, once the keys may have changed
    } cases[] = {
        {"finishing, a file gone", backup + "\r\n\r\n",
         [&](MirvaneRig& rig) { rig.fs.lockedFiles.insert(rig.Path(backup + "\\IEhkcu.dat")); },
         "The backup \"01 Jan 23 at 00:00:00\" cannot be restored: its file \"C:\\Program "
         "Files\\Mirvane\\230101000000\\IEhkcu.dat\" cannot be read: The process cannot access "
         "the file because it is being used by another process. The Internet Explorer keys were "
         "reset before and are still only partly put back."},
        {"finishing, the editor not starting", backup + "\r\n\r\n",
         [](MirvaneRig& rig) { rig.editor.startFails = true; },
         "The registry editor could not be started: The system cannot find the file specified. "
         "The Internet Explorer keys were reset before and are still only partly put back."},
        {"finishing, a check that cannot be made", backup + "\r\n\r\n",
         [&](MirvaneRig& rig) {
             // The file is rewritten to name Main, and Main is made unreadable, so the import runs
             // but its check cannot be made.
             rig.fs.AddFile(rig.Path(backup + "\\IEhkcu.dat"),
                            Export("[" + kHkcu + "]\r\n\"Start Page\"=\"a\"\r\n\r\n[" + kHkcu +
                                   "\\Main]\r\n\"Colour\"=dword:00000001\r\n"));
             rig.editor.registry.unreadable[kHkcu + "\\Main"] = error_code::kAccessDenied;
         },
         "The Internet Explorer keys were reset and only partly put back as far as can be told: "
         "the key \"" +
             kHkcu + "\\Main\" could not be read to check it: Access is denied.",
         true},
    };
    for (const auto& c : cases) {
        MirvaneRig rig;
        rig.AddBackup(backup);
        rig.fs.AddFile(rig.Path("Restoring.txt"), c.note);
        c.arrange(rig);
        // Yes answers the cut-off box by finishing the restore; the last box then holds the
        // failure.
        rig.ui.boxAnswers = {kAnswerYes};
        rig.core.Load();
        ASSERT_GE(rig.ui.boxes.size(), 2u) << c.what;
        EXPECT_EQ(rig.ui.boxes.back().text, c.text) << c.what;
        EXPECT_EQ(rig.ui.boxes.back().text.find("not changed"), std::string::npos) << c.what;
        // The note gains "Reported:" and the text only in the case whose check ran; the other two
        // leave it as written.
        EXPECT_EQ(rig.fs.Content(rig.Path("Restoring.txt")),
                  c.reported ? c.note + "Reported:\r\n" + c.text + "\r\n" : c.note)
            << c.what;
        // tmrDone stays 0, since no restore was proved.
        EXPECT_EQ(rig.c().tmrDone.interval, 0) << c.what;
    }
}

// A fresh restore whose check cannot be made offers the settings of just before.
TEST_F(RestoreCheckTest, ACheckThatCannotBeMadeKeepsTheNoteAndOffersTheSettingsOfJustBefore) {
    // Main cannot be read, so the check fails with access denied. The third answer, No, declines
    // the offer, so the note keeps both names and what was told.
    editor.registry.unreadable[kHkcu + "\\Main"] = error_code::kAccessDenied;
    ui.boxAnswers = {kAnswerOk, kAnswerYes, kAnswerNo};
    core.InstallEarlierBackupClick();
    ASSERT_EQ(ui.boxes.size(), 3u);
    EXPECT_EQ(ui.boxes[2].text,
              "The Internet Explorer keys were reset and only partly put back as far as can be "
              "told: the key \"" +
                  kHkcu +
                  "\\Main\" could not be read to check it: Access is denied.\r\n\r\nPut back the "
                  "settings of just before the restore, from the backup \"01 Jun 23 at "
                  "09:00:00\"?");
    EXPECT_EQ(fs.Content(Path("Restoring.txt")),
              "230101000000\r\n" + kBefore +
                  "\r\nReported:\r\nThe Internet Explorer keys were reset and only partly put "
                  "back as far as can be told: the key \"" +
                  kHkcu + "\\Main\" could not be read to check it: Access is denied.\r\n");
}

// In this rig Load makes a backup into 230115143022. Each text given as the export must be
// refused, with that folder removed and the list left empty.
TEST(ReadBackTest, AnExportLeftEmptyOrCutShortFailsTheBackupAndItsFolderGoes) {
    const struct {
        const char* what;
        std::string text;
        std::string problem;
    } cases[] = {
        {"empty", "", "is empty"},
        {"cut short", "\xFF\xFEW\0i\0",
         "is damaged: line 1 ends in the middle of a character: cut short"},
        {"cut after a line", "REGEDIT4\r\n\r\n[" + kHkcu + "]\r\n\"a\"=\"b\"\r\n",
         "is damaged: line 4 ends before its last key does: cut short"},
    };
    for (const auto& c : cases) {
        MirvaneRig rig;
        rig.editor.exportTexts[kHkcu] = c.text;
        rig.core.Load();
        ASSERT_EQ(rig.ui.boxes.size(), 1u) << c.what;
        EXPECT_EQ(rig.ui.boxes[0].text, "The export \"" + rig.Path("230115143022\\IEhkcu.dat") +
                                            "\" of the key \"" + kHkcu + "\" " + c.problem +
                                            ".\r\nNo backup was made.")
            << c.what;
        // The half-made backup folder is removed, so no entry for it reaches the list.
        EXPECT_FALSE(rig.fs.Has(rig.Path("230115143022"))) << c.what;
        EXPECT_TRUE(rig.c().lstPreviousFolders.items.empty()) << c.what;
    }
}

}  // namespace
