/*
 * Tests how backup folders under the program folder are found and read: which entries count as
 * backups by name and attributes, whether a backup holds all its files, how a name becomes a
 * label, and how the note is read from FreeText.txt. BackupStoreTest mixes in MirvaneRig, so each
 * test gets its own fake file system and registry, and Note builds a new BackupStore for each
 * read. One test checks that threads sharing ListBackupFolders' result and an atomic index through
 * CheckBackupFolders reach the same result as FindBackupFolders alone.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "doubles/mirvane_doubles.h"
#include "mirvane/backup_store.h"

namespace {

class BackupStoreTest : public ::testing::Test, protected MirvaneRig {
  protected:
    // A new store for each call, so each read sees the files as they are at that moment.
    std::string Note(const std::string& name) {
        return BackupStore(fs, editor, editor.registry, clock, WesternCodePage(), kFolder,
                           MonthNames::English())
            .Note(name);
    }
};

// Only directories with exactly twelve digits are kept, and in enumeration order rather than
// sorted: 230301120000 was added first and stays first. A compressed folder still counts.
TEST_F(BackupStoreTest, ScanKeepsTwelveDigitFoldersInEnumerationOrder) {
    AddBackup("230301120000");
    fs.AddFolder(Path("230115143022"), attr::kDirectory | attr::kCompressed);
    fs.AddFile(Path("230102030409"), "a file, not a folder");
    fs.AddFolder(Path("23010203040"));    // 11 characters
    fs.AddFolder(Path("2301020304051"));  // 13 characters
    fs.AddFolder(Path("2301020304ab"));
    fs.AddFolder(Path("Backups"));
    fs.AddFolder(Path("1.0203040506"));  // numeric to the general parse, yet no backup's name

    EXPECT_EQ(ScanBackupFolders(fs, kFolder),
              (std::vector<std::string>{"230301120000", "230115143022"}));
}

// Bits the system sets by itself (compression, archive, indexing, encryption, pin, recall,
// offline) keep a folder listed. Hidden, system, read-only, reparse point and temporary drop it,
// even alongside allowed bits.
TEST_F(BackupStoreTest, FoldersWithTheBitsWindowsSetsByItselfAreListedOthersPassedOver) {
    using namespace attr;
    const struct {
        std::uint32_t attributes;
        bool listed;
    } cases[] = {
        {kDirectory, true},
        {kDirectory | kCompressed, true},
        {kDirectory | kArchive, true},
        {kDirectory | kNotContentIndexed, true},
        {kDirectory | kEncrypted, true},
        {kDirectory | kArchive | kNotContentIndexed | kCompressed, true},
        {kDirectory | kPinned, true},
        {kDirectory | kUnpinned | kRecallOnDataAccess, true},
        {kDirectory | kRecallOnOpen | kOffline, true},
        {kDirectory | kHidden, false},
        {kDirectory | kSystem, false},
        {kDirectory | kReadOnly, false},
        {kDirectory | kReparsePoint, false},
        {kDirectory | kTemporary, false},
        {kDirectory | kArchive | kHidden, false},
        {kDirectory | 0x8, false},  // a bit no folder of ours has
    };
    for (const auto& c : cases) {
        // A fresh rig for each case, so no case sees another's folder.
        MirvaneRig rig;
        rig.AddBackup("230115143022", "a note", c.attributes);
        EXPECT_EQ(ScanBackupFolders(rig.fs, kFolder).size(), c.listed ? 1u : 0u)
            << std::hex << c.attributes;
        // A listed backup is the one the program starts with: no new backup is made.
        rig.core.Load();
        EXPECT_EQ(rig.editor.calls.empty(), c.listed) << std::hex << c.attributes;
    }
}

// A backup's name goes into the registry editor's command line: twelve digits and
// nothing else, not whatever the general number parse would take.
TEST_F(BackupStoreTest, OnlyTwelveDigitsNameABackup) {
    // Signs, spaces, separators, exponents, a tab, a letter, the empty name and eleven or thirteen
    // digits all fail, and IsCandidate rejects them even with the directory bit set.
    EXPECT_TRUE(IsBackupFolderName("230115143022"));
    for (const char* name :
         {" 10112345678", "10112345678 ", " 1011234567 ", "+10112345678", "-10112345678",
          "1,0112345678", "10112345678.", "1e0112345678", "1.2E-3456789", "10112345678\t",
          "1011234567d2", "", "23011514302", "2301151430221"}) {
        EXPECT_FALSE(IsBackupFolderName(name)) << "\"" << name << "\"";
        EXPECT_FALSE(IsCandidate(DirEntry{name, attr::kDirectory})) << "\"" << name << "\"";
    }
}

// Hidden and system bits on a file do not stop it counting. Removing any one of kBackupFiles makes
// the backup incomplete, and a folder that is not there is never complete.
TEST_F(BackupStoreTest, ABackupIsCompleteWithAllSixFilesHiddenOrNot) {
    AddBackup("230115143022", "");
    EXPECT_TRUE(HasAllBackupFiles(fs, kFolder, "230115143022"));
    fs.TrySetAttributes(Path("230115143022\\CleanIE.dat"), attr::kHidden | attr::kSystem);
    EXPECT_TRUE(HasAllBackupFiles(fs, kFolder, "230115143022"));
    for (const char* file : kBackupFiles) {
        MirvaneRig rig;
        rig.AddBackup("230115143022");
        rig.fs.Remove(rig.Path("230115143022\\") + file);
        EXPECT_FALSE(HasAllBackupFiles(rig.fs, kFolder, "230115143022")) << file;
    }
    EXPECT_FALSE(HasAllBackupFiles(fs, kFolder, "230115143023"));
}

TEST_F(BackupStoreTest, ThreadsCheckingSideBySideFindWhatOneThreadFinds) {
    // Complete, incomplete and unlabelled folders mixed, across many batches.
    for (int i = 0; i < 300; ++i) {
        char name[16];
        // The name is "23", a month, "15", then six digits of i. For i = 3, i % 7 == 3 gives month
        // 13 and 231315000003, which has no label; for i = 1 the name is 230215000001 and i % 5 ==
        // 1 then removes kBackupFiles[1].
        std::snprintf(name, sizeof name, "23%02d15%06d", i % 7 == 3 ? 13 : 1 + i % 12, i);
        AddBackup(name);
        if (i % 5 == 1) fs.Remove(Path(name) + "\\" + kBackupFiles[i % 6]);
    }
    BackupFolders alone = FindBackupFolders(fs, kFolder);
    // All 300 names are kept, even those without a label; only their complete flags are false.
    ASSERT_EQ(alone.names.size(), 300u);

    // ListBackupFolders gives the names, and the three threads fill in complete, each claiming the
    // next index from the shared atomic.
    BackupFolders shared = ListBackupFolders(fs, kFolder);
    std::atomic<std::size_t> next{0};
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < 3; ++t) {
            threads.emplace_back([&] { CheckBackupFolders(fs, kFolder, shared, next); });
        }
    }
    EXPECT_EQ(shared.names, alone.names);
    EXPECT_EQ(shared.complete, alone.complete);
    int complete = 0;
    for (std::size_t i = 0; i < alone.names.size(); ++i) {
        bool expected = i % 7 != 3 && i % 5 != 1;
        EXPECT_EQ(alone.complete[i] != 0, expected) << alone.names[i];
        complete += expected;
    }
    // Proves that the mix holds many complete backups, so matching flags mean more than all false.
    EXPECT_GT(complete, 150);
}

// A label is day, month name from MonthNames, two-digit year and the time. Month 13, month 00 or a
// name that is not all digits gives an empty label.
TEST(BackupLabelTest, ALabelShowsTheLocalesMonthAndOnlyAMonthHasOne) {
    const struct {
        const char* name;
        MonthNames months;
        const char* label;
    } cases[] = {
        {"230115143022", MonthNames::English(), "15 Jan 23 at 14:30:22"},
        {"991231235959", MonthNames::English(), "31 Dec 99 at 23:59:59"},
        {"230215000000",
         {{"janv.", "f\xe9vr.", "mars", "avr.", "mai", "juin", "juil.", "ao\xfbt", "sept.", "oct.",
           "nov.", "d\xe9\x63."}},
         "15 f\xe9vr. 23 at 00:00:00"},
        // Not a month: no label, so such a folder is passed over.
        {"231315143022", MonthNames::English(), ""},
        {"230015143022", MonthNames::English(), ""},
        {"1.2303040506", MonthNames::English(), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(BackupLabel(c.name, c.months), c.label) << c.name;
}

TEST_F(BackupStoreTest, TheNoteIsTheFirstLineOrEmptyWhenItCannotBeRead) {
    // The first line is kept with its spaces; a second line is not part of the note.
    AddBackup("230115143022", "  first line kept as it is  ");
    fs.TryAppend(Path("230115143022\\FreeText.txt"), "second line\r\n");
    EXPECT_EQ(Note("230115143022"), "  first line kept as it is  ");
    AddBackup("230115143023", "");
    EXPECT_EQ(Note("230115143023"), "");
    // An empty note, an empty file, a missing folder and an empty name all read as "".
    fs.AddFile(Path("230115143023\\FreeText.txt"), "");
    EXPECT_EQ(Note("230115143023"), "");
    EXPECT_EQ(Note("missing"), "");
    EXPECT_EQ(Note(""), "");
}

// Either form reads back as the same text: ANSI bytes through the code page, a
// marked file as UTF-8. Without the mark, bytes are ANSI whatever they look like.
TEST_F(BackupStoreTest, TheNoteIsReadInEitherForm) {
    // A byte without the mark goes through the code page, so a two-byte UTF-8 sequence without the
    // mark shows as two characters. With the mark only the first line is read, and the mark alone
    // or followed by CRLF reads as "".
    const struct {
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"Caf\xE9\r\n", "Caf\u00e9"},
        {"\xEF\xBB\xBF\u039a\u03b1\u03bb\u03ae\r\nsecond\r\n", "\u039a\u03b1\u03bb\u03ae"},
        {"\xEF\xBB\xBF\r\n", ""},
        {"\xEF\xBB\xBF", ""},
        {"Caf\xC3\xA9\r\n", "Caf\u00c3\u00a9"},
    };
    for (const auto& c : cases) {
        // Each case rewrites the same folder's FreeText.txt before reading it.
        fs.AddFolder(Path("230115143022"));
        fs.AddFile(Path("230115143022\\FreeText.txt"), c.bytes);
        EXPECT_EQ(Note("230115143022"), c.shown) << c.bytes;
    }
}

}  // namespace
