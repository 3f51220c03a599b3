#include <gtest/gtest.h>

#include "doubles/counting_file_system.h"
#include "doubles/mirvane_doubles.h"

// The cost shape of frmKeldor with many backups: a constant number of file system
// calls per backup folder at start, and events whose work does not grow with the
// number of backups: no rescan and no list shown anew.

namespace {

std::string Name(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "2301%02d%02d%02d%02d", 1 + i / 3600 % 28, i / 3600 % 24,
                  i / 60 % 60, i % 60);
    return name;
}

// A program folder of `count` complete backups, with a core that counts its calls.
struct CountedRig {
    MirvaneRig rig;
    CountingFileSystem fs{rig.fs};
    KeldorCore core{{fs, rig.editor, rig.editor.registry, rig.side, rig.hold, rig.clock, rig.shell,
                     rig.ui, rig.restoreLock, WesternCodePage(), MonthNames::English(),
                     MirvaneRig::kFolder}};

    explicit CountedRig(int count) {
        for (int i = 0; i < count; ++i) rig.AddBackup(Name(i));
        rig.ui.core = &core;
    }
    CheckList& list() { return core.controls().lstPreviousFolders; }
    // What the window does after each event: shows the changes, then forgets them.
    void Mirrored() { list().changes.Clear(); }
};

TEST(KeldorCostTest, StartCostsAFewCallsPerBackupFolder) {
    struct Case {
        const char* what;
        void (*add)(MirvaneRig&, int i);
        int attributesPerFolder;  // six for a complete backup, fewer for others
    } cases[] = {
        {"complete", [](MirvaneRig& r, int i) { r.AddBackup(Name(100 + i)); }, 6},
        {"first file missing",
         [](MirvaneRig& r, int i) {
             r.AddBackup(Name(100 + i));
             r.fs.Remove(r.Path(Name(100 + i) + "\\IEhkus.dat"));
         },
         1},
        {"not a backup name",
         [](MirvaneRig& r, int i) { r.fs.AddFolder(r.Path("Folder" + std::to_string(i))); }, 0},
        {"a file", [](MirvaneRig& r, int i) { r.fs.AddFile(r.Path(Name(100 + i))); }, 0},
    };
    for (const auto& c : cases) {
        std::map<std::string, int> calls[2];
        const int counts[] = {10, 60};
        for (int k = 0; k < 2; ++k) {
            CountedRig counted(1);
            for (int i = 0; i < counts[k]; ++i) c.add(counted.rig, i);
            counted.core.Load();
            calls[k] = counted.fs.calls;
        }
        // Per extra folder: the attribute queries of its files and nothing else.
        auto grew = [&](const char* call) { return calls[1][call] - calls[0][call]; };
        EXPECT_EQ(grew("Attributes"), 50 * c.attributesPerFolder) << c.what;
        EXPECT_EQ(grew("Enumerate"), 0) << c.what;
        EXPECT_EQ(grew("ReadFile"), 0) << c.what;
        // One enumeration, one note, a look for a cut-off restore, no backup made.
        EXPECT_EQ(calls[1]["Enumerate"], 1) << c.what;
        EXPECT_EQ(calls[1]["ReadFile"], 2) << c.what;
    }
}

TEST(KeldorCostTest, EventsTouchOneEntryWhateverTheListsLength) {
    CountedRig counted(200);
    counted.core.Load();
    ASSERT_EQ(counted.list().items.size(), 200u);
    EXPECT_TRUE(counted.list().changes.reset);  // the first showing is whole
    counted.Mirrored();
    counted.fs.calls.clear();

    counted.core.ItemCheck(17, true);
    EXPECT_FALSE(counted.list().changes.reset);
    ASSERT_EQ(counted.list().changes.edits.size(), 1u);
    EXPECT_EQ(counted.list().changes.edits[0].kind, ListEdit::Kind::Check);
    EXPECT_EQ(counted.list().changes.edits[0].index, 17);
    EXPECT_TRUE(counted.list().changes.edits[0].checked);
    EXPECT_EQ(counted.fs.Total(), 0);
    counted.Mirrored();

    // A new current entry reads its note and changes nothing in the list.
    counted.core.ListClick(3);
    EXPECT_FALSE(counted.list().changes.reset);
    EXPECT_TRUE(counted.list().changes.edits.empty());
    EXPECT_EQ(counted.fs.Total(), 1);
    EXPECT_EQ(counted.fs.calls["ReadFile"], 1);
}

TEST(KeldorCostTest, ABackupLooksAtTheFolderOnceAndChecksOnlyTheNewName) {
    CountedRig counted(200);
    counted.core.Load();
    counted.core.ItemCheck(5, true);
    counted.Mirrored();
    counted.fs.calls.clear();

    counted.core.CreateNewBackupClick();
    const auto& list = counted.list();
    ASSERT_EQ(list.items.size(), 201u);
    EXPECT_EQ(list.items.back(), "15 Jan 23 at 14:30:22");
    EXPECT_EQ(list.current, 200);
    EXPECT_EQ(list.CheckedCount(), 0);  // the marks go, as a rescan would clear them
    EXPECT_FALSE(list.changes.reset);
    ASSERT_EQ(list.changes.edits.size(), 2u);
    EXPECT_EQ(list.changes.edits[0].kind, ListEdit::Kind::Check);
    EXPECT_EQ(list.changes.edits[1].kind, ListEdit::Kind::Insert);
    EXPECT_EQ(list.changes.edits[1].index, 200);
    // One look for each export and one at the folder; only the new name's six
    // files are asked for, not those of the 200 backups.
    EXPECT_EQ(counted.fs.calls["Enumerate"], 6);
    EXPECT_EQ(counted.fs.calls["Attributes"], 6);
}

// A watch reports what others do meanwhile: a command's own changes are followed
// without a look at the whole folder.
TEST(KeldorCostTest, WithTheFolderWatchedABackupOrADeleteNeverListsTheFolder) {
    CountedRig counted(200);
    counted.core.Load();
    counted.core.FolderWatched(true);
    counted.Mirrored();
    counted.fs.calls.clear();
    counted.core.CreateNewBackupClick();
    ASSERT_EQ(counted.list().items.size(), 201u);
    EXPECT_EQ(counted.list().folders.back(), "230115143022");
    EXPECT_EQ(counted.list().current, 200);
    EXPECT_EQ(counted.fs.calls["Enumerate"], 5);   // the exports' read-back only
    EXPECT_EQ(counted.fs.calls["Attributes"], 7);  // the new name, then its six files

    for (int i : {10, 20}) counted.core.ItemCheck(i, true);
    counted.Mirrored();
    counted.fs.calls.clear();
    counted.rig.ui.areYouSureAnswers = {kAnswerYes, kAnswerYes};
    counted.core.DeletePreviousClick();
    EXPECT_EQ(counted.list().items.size(), 199u);
    EXPECT_EQ(counted.fs.calls["Enumerate"], 4);   // each deleted backup's own folder
    EXPECT_EQ(counted.fs.calls["Attributes"], 2);  // whether each is gone
}

TEST(KeldorCostTest, DeletingLooksAtTheFolderOnceAndChecksNothingElse) {
    CountedRig counted(200);
    counted.core.Load();
    for (int i : {10, 20, 30}) counted.core.ItemCheck(i, true);
    counted.Mirrored();
    counted.fs.calls.clear();
    counted.rig.ui.areYouSureAnswers = {kAnswerYes, kAnswerNo, kAnswerYes};

    counted.core.DeletePreviousClick();
    const auto& list = counted.list();
    EXPECT_EQ(list.items.size(), 198u);
    EXPECT_EQ(list.folders[10], Name(11));
    EXPECT_EQ(list.folders[19], Name(20));  // answered No
    EXPECT_FALSE(list.changes.reset);
    EXPECT_EQ(list.changes.edits.size(), 3u);  // two removals, one mark cleared
    // Each deleted backup: a look at its folder and at its files, each file, the
    // folder; then one look at the program folder; each question: its note read
    // once.
    EXPECT_EQ(counted.fs.calls["Enumerate"], 5);
    EXPECT_EQ(counted.fs.calls["RemoveFile"], 14);
    EXPECT_EQ(counted.fs.calls["RemoveFolder"], 2);
    EXPECT_EQ(counted.fs.calls["ReadFile"], 3);
    EXPECT_EQ(counted.fs.calls["Attributes"], 0);
}

}  // namespace
