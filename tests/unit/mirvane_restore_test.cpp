/*
 * Tests of restoring an earlier backup through the core's InstallEarlierBackupClick, run against
 * the MirvaneRig doubles. A restore asks two questions: close Internet Explorer, then whether to
 * back up first. It then holds and checks the checked backup's six files and has the registry
 * editor import them one by one, the reset file first. The tests queue ui.boxAnswers in the order
 * the boxes should appear, then look at the boxes shown, the editor's calls, the file system
 * double and the controls through c(). A tmrDone interval of 1 marks a restore that ended, and 0
 * one that stopped.
 */
#include <gtest/gtest.h>

#include "doubles/mirvane_doubles.h"

namespace {

// The six imports in their order, each file by its full path in quotes; the
// registry editor runs for nothing else.
const std::vector<std::string> kRestoreLines = {
    "regedit /s \"C:\\Program Files\\Mirvane\\230102030405\\CleanIE.dat\"",
    "regedit /s \"C:\\Program Files\\Mirvane\\230102030405\\IE_hkcu_settings.dat\"",
    "regedit /s \"C:\\Program Files\\Mirvane\\230102030405\\IE_hklm_settings.dat\"",
    "regedit /s \"C:\\Program Files\\Mirvane\\230102030405\\IEhkcu.dat\"",
    "regedit /s \"C:\\Program Files\\Mirvane\\230102030405\\IEhklm.dat\"",
    "regedit /s \"C:\\Program Files\\Mirvane\\230102030405\\IEhkus.dat\"",
};

// Inherits MirvaneRig so that ui, core, fs, editor and clock are used directly. SetUp loads three
// backups and checks the second, 230102030405, which is the folder named in kRestoreLines.
class RestoreTest : public ::testing::Test, protected MirvaneRig {
  protected:
    void SetUp() override {
        AddBackup("230101000000", "one");
        AddBackup("230102030405", "two");
        AddBackup("230103000000", "three");
        // Load fills the list first, because Check takes an index into that list.
        core.Load();
        Check(1);
    }
    // On the first question Ok goes on and Cancel stops.
    MessageBoxSpec first{
        "You must close Internet Explorer first to ensure the memory is clean. Continue?",
        "Close Internet Explorer", Buttons::OkCancel};
    // On the second question Yes makes a backup first, No restores without one, and Cancel stops.
    MessageBoxSpec second{"Make a backup of the current IE settings before over-writing them?",
                          "Make a backup first?", Buttons::YesNoCancel, Icon::Question};
};

TEST_F(RestoreTest, NoImportsTheResetFileThenTheFiveExportsFromTheProgramFolder) {
    // Ok, then No: no fresh backup is made, so the editor's only calls are the six imports.
    ui.boxAnswers = {kAnswerOk, kAnswerNo};
    core.InstallEarlierBackupClick();
    EXPECT_EQ(ui.boxes, (std::vector<MessageBoxSpec>{first, second}));
    EXPECT_EQ(editor.CommandLines(), kRestoreLines);
    // Each import runs with the program folder as its working folder.
    for (const auto& call : editor.calls) EXPECT_EQ(call.directory, kFolder);
    // The restore lock is taken once and let go by the end.
    EXPECT_EQ(restoreLock.takes, 1);
    EXPECT_FALSE(restoreLock.held);
    // Nothing is written for the check; the restore's note goes once it is proved.
    EXPECT_TRUE(fs.Names(kTemp).empty());
    EXPECT_FALSE(fs.Has(Path("Restoring.txt")));
    // Done: nothing checked, install and delete groups off, the computer's done look.
    EXPECT_EQ(c().lstPreviousFolders.CheckedCount(), 0);
    EXPECT_FALSE(c().cmdInstallEarlierBackup.enabled);
    EXPECT_FALSE(c().cmdDeletePrevious.enabled);
    EXPECT_EQ(c().imgTrashCan.look, Look::Disabled);
    EXPECT_TRUE(c().cmdCreateNewBackup.enabled);
    EXPECT_EQ(c().imgArrowDoBackup.look, Look::Enabled);
    EXPECT_TRUE(c().cmdExit.enabled);
    EXPECT_EQ(c().tmrDone.interval, 1);
    EXPECT_EQ(c().pointer, Pointer::Normal);
    // All three entries are still listed, because answering No made no backup.
    EXPECT_EQ(c().lstPreviousFolders.items.size(), 3u);
}

TEST_F(RestoreTest, CancelAtEitherQuestionLeavesTheWindowAsItWas) {
    // Each case uses a fresh rig. 0 cancels at the first question; 1 answers Ok and cancels at the
    // second.
    for (int cancelAt : {0, 1}) {
        MirvaneRig rig;
        rig.AddBackup("230101000000");
        rig.AddBackup("230102030405");
        rig.core.Load();
        rig.Check(1);
        // The whole control state is copied so the comparison covers every control, with only the
        // focus set aside.
        KeldorControls before = rig.c();
        rig.ui.boxAnswers = cancelAt == 0 ? std::deque<int>{kAnswerCancel}
                                          : std::deque<int>{kAnswerOk, kAnswerCancel};
        rig.core.InstallEarlierBackupClick();
        KeldorControls after = rig.c();
        after.focus = before.focus;  // the focus went to Dummy
        EXPECT_EQ(after, before) << "cancel at question " << cancelAt + 1;
        EXPECT_TRUE(rig.editor.calls.empty());
    }
}

TEST_F(RestoreTest, TheSecondQuestionIsAskedInTheBusyLook) {
    ui.boxAnswers = {kAnswerOk, kAnswerCancel};
    core.InstallEarlierBackupClick();
    // seenAtBoxes keeps the controls as they were when each box appeared; index 1 is the second
    // question.
    ASSERT_EQ(ui.seenAtBoxes.size(), 2u);
    const KeldorControls& seen = ui.seenAtBoxes[1];
    EXPECT_FALSE(seen.cmdCreateNewBackup.enabled);
    EXPECT_EQ(seen.imgArrowDoBackup.look, Look::Disabled);
    EXPECT_EQ(seen.imgArrowTwistRight.look, Look::Disabled);
    EXPECT_EQ(seen.imgArrowDoDumpRight.look, Look::Disabled);
    EXPECT_EQ(seen.imgArrowTrash.look, Look::Disabled);
    EXPECT_EQ(seen.imgTrashCan.look, Look::Disabled);
    EXPECT_FALSE(seen.cmdDeletePrevious.enabled);
    EXPECT_FALSE(seen.cmdExit.enabled);
    EXPECT_TRUE(seen.cmdInstallEarlierBackup.enabled);
    EXPECT_EQ(seen.imgArrowInsert.look, Look::Enabled);
    EXPECT_EQ(seen.pointer, Pointer::Normal);
}

TEST_F(RestoreTest, YesBacksUpFirstAndRestoresTheEntryCheckedBefore) {
    // Entry 0 is made current while entry 1 stays checked. The clock names the fresh backup
    // 230601090000, and Yes makes it without asking for a text.
    core.ListClick(0);
    clock.now = {2023, 6, 1, 9, 0, 0};
    ui.boxAnswers = {kAnswerOk, kAnswerYes};
    core.InstallEarlierBackupClick();
    EXPECT_TRUE(ui.inputs.empty());
    EXPECT_EQ(fs.Content(Path("230601090000\\FreeText.txt")), " IE settings auto backed up\r\n");
    EXPECT_EQ(c().lstPreviousFolders.items.size(), 4u);
    EXPECT_EQ(c().lstPreviousFolders.current, 0);
    EXPECT_EQ(c().txtFreeText.text, "one");
    // The first five calls are the fresh backup's exports, so the calls that follow them must be
    // exactly the six imports.
    std::vector<std::string> restore(editor.calls.size() - 5);
    for (std::size_t i = 5; i < editor.calls.size(); ++i)
        restore[i - 5] = editor.calls[i].commandLine;
    EXPECT_EQ(restore, kRestoreLines);
    EXPECT_EQ(c().tmrDone.interval, 1);
}

// A watched folder lists the fresh backup in its place by name, here before the
// entry that was current: that entry stays current all the same.
TEST_F(RestoreTest, TheEntryCurrentBeforeTheFreshBackupStaysCurrentWhereverItIsListed) {
    // After a reload there are four backups; ListClick(3) makes 990101000000 current. Listed by
    // name, 230601090000 goes to index 3, which pushes the current entry to 4.
    AddBackup("990101000000", "the last name");
    core.Load();
    core.FolderWatched(true);
    Check(1);
    core.ListClick(3);
    clock.now = {2023, 6, 1, 9, 0, 0};
    ui.boxAnswers = {kAnswerOk, kAnswerYes};
    core.InstallEarlierBackupClick();
    ASSERT_EQ(c().lstPreviousFolders.folders.size(), 5u);
    EXPECT_EQ(c().lstPreviousFolders.folders[3], "230601090000");
    EXPECT_EQ(c().lstPreviousFolders.current, 4);
    EXPECT_EQ(c().txtFreeText.text, "the last name");
    EXPECT_EQ(c().tmrDone.interval, 1);
}

TEST_F(RestoreTest, WithSeveralCheckedTheLastIsRestoredAndOnlyItsMarkCleared) {
    // Entries 1 and 2 are both checked; the last one, 230103000000, is restored and only its mark
    // is cleared.
    Check(2);
    ui.boxAnswers = {kAnswerOk, kAnswerNo};
    core.InstallEarlierBackupClick();
    EXPECT_EQ(editor.calls.front().commandLine,
              "regedit /s \"" + Path("230103000000\\CleanIE.dat") + "\"");
    EXPECT_EQ(c().lstPreviousFolders.checked, (std::vector<bool>{false, true, false}));
}

TEST_F(RestoreTest, AnIncompleteBackupIsRefusedBeforeAnythingIsDeleted) {
    // With one file gone, the third box refuses. It names the backup by its label: 230102030405
    // reads as 02 Jan 23 at 03:04:05.
    fs.Remove(Path("230102030405\\IEhkus.dat"));
    ui.boxAnswers = {kAnswerOk, kAnswerNo};
    core.InstallEarlierBackupClick();
    EXPECT_TRUE(editor.calls.empty());
    ASSERT_EQ(ui.boxes.size(), 3u);
    EXPECT_NE(ui.boxes[2].text.find("02 Jan 23 at 03:04:05"), std::string::npos);
    EXPECT_EQ(c().tmrDone.interval, 0);
    EXPECT_TRUE(c().cmdInstallEarlierBackup.enabled);  // idle again, mark kept
    EXPECT_TRUE(c().cmdCreateNewBackup.enabled);
    EXPECT_TRUE(c().cmdExit.enabled);
    EXPECT_EQ(c().pointer, Pointer::Normal);
}

TEST_F(RestoreTest, ARegistryEditorThatCannotStartStopsTheRestoreWithABox) {
    // The editor never starts. The reset file is tried three times and nothing after it.
    editor.startFails = true;
    ui.boxAnswers = {kAnswerOk, kAnswerNo};
    core.InstallEarlierBackupClick();
    ASSERT_EQ(editor.calls.size(), 3u);  // tried three times, the reset file each time
    for (const auto& call : editor.calls) EXPECT_EQ(call.commandLine, kRestoreLines[0]);
    ASSERT_EQ(ui.boxes.size(), 3u);
    EXPECT_NE(ui.boxes[2].text.find("not changed"), std::string::npos) << ui.boxes[2].text;
    EXPECT_EQ(c().tmrDone.interval, 0);
}

// Each key is read as soon as its own import has ended, before the next import.
TEST_F(RestoreTest, EachKeyIsReadOnceItsImportHasEndedBeforeTheNextImport) {
    for (const auto& key : kExports) {
        // Each file holds only its own key's header, so every check passes.
        fs.AddFile(Path("230102030405\\") + key.name,
                   "REGEDIT4\r\n\r\n[" + std::string(key.key) + "]\r\n\r\n");
    }
    std::vector<std::vector<std::string>> readBefore;
    // Takes a snapshot of the registry reads at the start of each editor run.
    editor.whileRunning = [&](const FakeRegistryEditor::Call&) {
        readBefore.push_back(editor.registry.reads);
    };
    ui.boxAnswers = {kAnswerOk, kAnswerNo};
    core.InstallEarlierBackupClick();
    ASSERT_EQ(readBefore.size(), 6u);
    EXPECT_TRUE(readBefore[0].empty());
    // The reset is checked first: the five keys, in the order of their imports.
    std::vector<std::string> inImportOrder;
    // The reset's check reads the five keys in import order.
    for (std::size_t i = 1; i < kImportFiles.size(); ++i) {
        inImportOrder.push_back(kImportFiles[i].key);
    }
    // Before import i, the reads are those five keys plus the keys of imports 1 to i-1; for
    // example, before the third import (i = 2) they are the five plus kImportFiles[1].key. At the
    // end there are ten reads.
    for (std::size_t i = 1; i < kImportFiles.size(); ++i) {
        EXPECT_EQ(readBefore[i], inImportOrder) << kImportFiles[i].name;
        inImportOrder.push_back(kImportFiles[i].key);
    }
    EXPECT_EQ(editor.registry.reads, inImportOrder);
    EXPECT_EQ(c().tmrDone.interval, 1);
}

TEST_F(RestoreTest, WhileAnotherCopyRestoresNothingIsRestoredHereAndTheUserIsTold) {
    // After Ok at the first question, the second box is the error, so no backup question is asked.
    restoreLock.heldByAnother = true;
    KeldorControls before = c();
    ui.boxAnswers = {kAnswerOk, kAnswerOk};
    core.InstallEarlierBackupClick();
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[1].text,
              "Another copy of Mirvane is restoring a backup from this folder. Please wait until "
              "it has finished, then try again.");
    EXPECT_EQ(ui.boxes[1].icon, Icon::Error);
    EXPECT_TRUE(editor.calls.empty());
    KeldorControls after = c();
    after.focus = before.focus;  // the focus went to Dummy
    EXPECT_EQ(after, before);
}

TEST_F(RestoreTest, AFailedAutomaticBackupStopsTheRestore) {
    // A read-only program folder makes the automatic backup that Yes asks for fail, and the
    // restore stops before any import.
    fs.readOnlyFolders.insert(kFolder);
    ui.boxAnswers = {kAnswerOk, kAnswerYes};
    core.InstallEarlierBackupClick();
    EXPECT_TRUE(editor.calls.empty());
    EXPECT_EQ(c().tmrDone.interval, 0);
    EXPECT_TRUE(c().cmdExit.enabled);
}

// A restore lets at the registry only what the registry editor made of the keys
// and our own reset file; anything else stops it before a key is touched.
TEST_F(RestoreTest, ABackupWhoseFilesAreNotItsExportsIsRefusedBeforeAnythingIsImported) {
    fs.AddFile(Path("230102030405\\IEhklm.dat"),
               "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\"
               "CurrentVersion\\Run]\r\n\"x\"=\"y\"\r\n\r\n");
    ui.boxAnswers = {kAnswerOk, kAnswerNo};
    core.InstallEarlierBackupClick();
    EXPECT_TRUE(editor.calls.empty());
    ASSERT_EQ(ui.boxes.size(), 3u);
    EXPECT_EQ(ui.boxes[2].text,
              "The backup \"02 Jan 23 at 03:04:05\" cannot be restored: its file \"" +
                  Path("230102030405\\IEhklm.dat") +
                  "\" holds at line 3 the key "
                  "\"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run\", "
                  "which is not part of \"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Internet "
                  "Explorer\". The settings were not changed.");
    EXPECT_EQ(ui.boxes[2].icon, Icon::Error);
    EXPECT_EQ(c().tmrDone.interval, 0);
    EXPECT_TRUE(c().cmdInstallEarlierBackup.enabled);  // idle again, mark kept
    EXPECT_TRUE(c().cmdExit.enabled);
    EXPECT_EQ(c().pointer, Pointer::Normal);
}

// The backup made just before is read back as soon as it is written: one whose
// export the editor left unreadable stops the restore before any import.
TEST_F(RestoreTest, TheBackupMadeJustBeforeIsCheckedToo) {
    // The clock names the fresh backup 230601090000; the rejected export is looked for there, and
    // that folder is gone afterwards.
    clock.now = {2023, 6, 1, 9, 0, 0};

    editor.exportTexts["HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer"] =
        "REGEDIT4\r\n\r\n\"Start Page\"=\"about:blank\"\r\n";
    ui.boxAnswers = {kAnswerOk, kAnswerYes};
    core.InstallEarlierBackupClick();
    EXPECT_EQ(editor.calls.size(), 1u) << "the first export only, no import";
    ASSERT_EQ(ui.boxes.size(), 3u);
    EXPECT_EQ(ui.boxes[2].text,
              "The export \"" + Path("230601090000\\IEhkcu.dat") +
                  "\" of the key \"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\" is "
                  "damaged: line 3 has a value before any key.\r\nNo backup was made.");
    EXPECT_FALSE(fs.Has(Path("230601090000")));
    EXPECT_EQ(c().tmrDone.interval, 0);
    EXPECT_TRUE(c().cmdExit.enabled);
}

// The backup's six files are read once, before the reset, and held for the whole
// restore: no other program can delete one while the editor works.
TEST_F(RestoreTest, TheBackupIsReadOnceAndHeldSoNothingCanDeleteItsFilesMeanwhile) {
    std::vector<ErrorCode> deletes;
    // Six deletes are tried during each of the six editor runs, 36 in all, and every one meets a
    // sharing violation.
    editor.whileRunning = [&](const FakeRegistryEditor::Call&) {
        for (const char* file : kBackupFiles) {
            deletes.push_back(fs.TryRemoveFile(Path("230102030405\\") + file));
        }
    };
    ui.boxAnswers = {kAnswerOk, kAnswerNo};
    core.InstallEarlierBackupClick();
    // Each of the six files is read once.
    EXPECT_EQ(hold.reads, 6);
    ASSERT_EQ(deletes.size(), 6u * kRestoreLines.size());
    for (ErrorCode code : deletes) EXPECT_EQ(code, error_code::kSharingViolation);
    for (const char* file : kBackupFiles) EXPECT_TRUE(fs.Has(Path("230102030405\\") + file));
    EXPECT_EQ(c().tmrDone.interval, 1);
    // Let go once the restore has ended.
    EXPECT_TRUE(fs.heldFiles.empty());
    // Once the restore has ended, the files are let go and a delete succeeds, returning 0.
    EXPECT_EQ(fs.TryRemoveFile(Path("230102030405\\CleanIE.dat")), 0u);
}

TEST_F(RestoreTest, ABackupThatCanNoLongerBeReadIsRefusedBeforeTheReset) {
    // A locked file cannot be read, so the restore is refused before the reset; no note is written
    // and nothing is left held.
    fs.lockedFiles.insert(Path("230102030405\\IEhkus.dat"));
    ui.boxAnswers = {kAnswerOk, kAnswerNo};
    core.InstallEarlierBackupClick();
    EXPECT_TRUE(editor.calls.empty());
    ASSERT_EQ(ui.boxes.size(), 3u);
    EXPECT_EQ(ui.boxes[2].text,
              "The backup \"02 Jan 23 at 03:04:05\" cannot be restored: its file \"" +
                  Path("230102030405\\IEhkus.dat") +
                  "\" cannot be read: The process cannot access the file because it is being "
                  "used by another process. The settings were not changed.");
    EXPECT_FALSE(fs.Has(Path("Restoring.txt")));
    EXPECT_TRUE(fs.heldFiles.empty());
}

}  // namespace
