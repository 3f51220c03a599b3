// What a restore hands the registry editor: the very files it held and checked,
// each by its full path in quotes, and only backups whose names are twelve digits;
// and, for backups and restores alike, only paths within the editor's reach.
#include <gtest/gtest.h>

#include "doubles/mirvane_doubles.h"
#include "mirvane/box_text.h"

namespace {

const std::string kOutside = "HKEY_CURRENT_USER\\Software\\Mirvane Outside";

// A folder named like a backup but for one blank, as a program of the user may
// leave it: six sound files, held and checked. Beside it, the folder the blank
// would make the editor read instead, unlisted, whose reset deletes a key outside
// the five.
TEST(RestoreEditorTest, AFolderNamedWithABlankIsNoBackupAndNothingElseIsImported) {
    for (const std::string name : {" 10112345678", "10112345678 "}) {
        MirvaneRig rig;
        rig.AddBackup("230102030405", "the real one");
        rig.AddBackup(name, "looks checked");
        rig.fs.AddFolder(rig.Path("10112345678"));
        rig.fs.AddFile(rig.Path("10112345678\\CleanIE.dat"),
                       "REGEDIT4\r\n\r\n[-" + kOutside + "]\r\n\r\n");
        rig.fs.AddFile(rig.Path("CleanIE.dat"), "REGEDIT4\r\n\r\n[-" + kOutside + "]\r\n\r\n");
        rig.editor.registry.Set(kOutside, {"Kept", false, kRegSz, std::string("x\0\0\0", 4)});
        rig.core.Load();
        ASSERT_EQ(rig.c().lstPreviousFolders.folders, std::vector<std::string>{"230102030405"})
            << "\"" << name << "\"";
        rig.Check(0);
        rig.ui.boxAnswers = {kAnswerOk, kAnswerNo};
        rig.core.InstallEarlierBackupClick();
        EXPECT_EQ(rig.c().tmrDone.interval, 1) << "\"" << name << "\"";
        for (const std::string& file : rig.editor.imported) {
            EXPECT_EQ(file.rfind(rig.Path("230102030405\\"), 0), 0u) << file;
        }
        EXPECT_TRUE(rig.editor.registry.Has(kOutside)) << "\"" << name << "\"";
    }
}

// The editor reads each file by the path its held handle has, not by a path made
// again from the backup's name: here the program folder is reached through a link,
// and the handles name the folder it leads to.
TEST(RestoreEditorTest, TheEditorIsHandedThePathsOfTheHeldFilesQuoted) {
    MirvaneRig rig;
    rig.AddBackup("230102030405");
    const std::string real = "C:\\Kits and tools\\Mirvane\\230102030405\\";
    for (const char* file : kBackupFiles) {
        rig.fs.AddFile(real + file, rig.fs.Content(rig.Path("230102030405\\") + file));
        rig.hold.finalPaths[rig.Path("230102030405\\") + file] = real + file;
    }
    rig.core.Load();
    rig.Check(0);
    rig.ui.boxAnswers = {kAnswerOk, kAnswerNo};
    rig.core.InstallEarlierBackupClick();
    std::vector<std::string> lines, read;
    for (const BackupFile& file : kImportFiles) {
        lines.push_back("regedit /s \"" + real + file.name + "\"");
        read.push_back(real + file.name);
    }
    EXPECT_EQ(rig.editor.CommandLines(), lines);
    EXPECT_EQ(rig.editor.imported, read);
    EXPECT_EQ(rig.c().tmrDone.interval, 1);
}

const std::string kHkcu = backup_files::kHkcuKey;
const std::string kColour = "REGEDIT4\r\n\r\n[" + kHkcu + "]\r\n\"Colour\"=\"before\"\r\n\r\n";

// A folder of `length` characters, "C:\Kits" and names of `letter` below it.
std::string FolderOf(std::size_t length, const std::string& letter = "k") {
    std::string path = "C:\\Kits";
    std::size_t count = 7;
    auto add = [&](std::size_t letters) {
        path += "\\";
        for (std::size_t i = 0; i < letters; ++i) path += letter;
        count += 1 + letters;
    };
    while (length - count > 41) add(40);
    add(length - count - 1);
    return path;
}

std::string TooDeep(const std::string& folder) {
    return WithLineBreaks("The folder \"" + folder +
                          "\" lies too deep for the registry editor to reach its files.");
}

// Of a path and its short form, the first that leaves room for what follows it
// below the editor's limit of 260 characters; a box naming the folder when
// neither does. The short form is asked for only when the path does not fit.
TEST(RestoreEditorTest, TheEditorIsHandedThePathOrItsShortFormWhicheverFits) {
    const std::string deep = FolderOf(226);
    const std::string greek = FolderOf(225, "\xCE\xB1");  // α: two bytes, one character
    const std::string shortForm = "C:\\KITS\\KKKKKK~1";
    const struct {
        std::string path;
        std::size_t tail;  // characters that follow
        std::string shortForm;
        ErrorCode error;
        std::string form;  // the path as it is when none fits
        std::string failure;
        bool asked;  // for the short form
    } cases[] = {
        {FolderOf(225), 34, "", 0, FolderOf(225), "", false},
        {greek, 34, "", 0, greek, "", false},
        {deep, 34, shortForm, 0, shortForm, "", true},
        {deep, 34, "", 0, deep, TooDeep(deep), true},
        {deep, 34, FolderOf(226, "K"), 0, deep, TooDeep(deep), true},
        {deep, 34, "", 5, deep,
         WithLineBreaks("The folder \"" + deep +
                        "\" lies too deep for the registry editor to reach its files: Access is "
                        "denied."),
         true},
        {FolderOf(259), 0, "", 0, FolderOf(259), "", false},
        {FolderOf(260), 0, shortForm, 0, shortForm, "", true},
        {FolderOf(260), 0, "", 0, FolderOf(260), TooDeep(FolderOf(260)), true},
    };
    for (const auto& c : cases) {
        MirvaneRig rig;
        if (!c.shortForm.empty()) rig.editor.shortForms[c.path] = c.shortForm;
        rig.editor.shortPathError = c.error;
        BackupStore store(rig.fs, rig.editor, rig.editor.registry, rig.clock, WesternCodePage(),
                          rig.folder, MonthNames::English());
        std::string path = c.path;
        EXPECT_EQ(store.FitForEditor(path, c.tail, c.path), c.failure) << c.path;
        EXPECT_EQ(path, c.form) << c.path;
        EXPECT_EQ(rig.editor.shortPathsAsked.size(), c.asked ? 1u : 0u) << c.path;
    }
}

// A program folder of 240 characters, whose exports' paths have 274: the exports
// are made in the backup folder reached through the program folder's short form,
// and the restore hands the editor the short forms of the held files. Its imports
// run in the program folder itself, which Windows takes as a working folder.
TEST(RestoreEditorTest, ADeepProgramFolderIsBackedUpAndRestoredThroughItsShortForm) {
    const std::string folder = FolderOf(240);
    const std::string shortFolder = "C:\\KITS\\KKKKKK~1\\KKKKKK~1";
    MirvaneRig rig(MonthNames::English(), WesternCodePage(), folder);
    rig.editor.shortForms[folder] = shortFolder;
    rig.editor.exportTexts[kHkcu] = kColour;
    rig.core.Load();  // the first backup, made at start
    ASSERT_EQ(rig.ui.boxes.size(), 0u) << rig.ui.boxes[0].text;
    ASSERT_EQ(rig.c().lstPreviousFolders.folders.size(), 1u);
    const std::string name = rig.c().lstPreviousFolders.folders[0];
    EXPECT_EQ(rig.editor.calls.size(), kExports.size());
    for (const auto& call : rig.editor.calls) {
        EXPECT_EQ(call.directory, shortFolder + "\\" + name) << call.commandLine;
    }
    EXPECT_EQ(rig.fs.Content(rig.Path(name + "\\IEhkcu.dat")), kColour);

    rig.editor.calls.clear();
    rig.Check(0);
    rig.ui.boxAnswers = {kAnswerOk, kAnswerNo};
    rig.core.InstallEarlierBackupClick();
    ASSERT_EQ(rig.ui.boxes.size(), 2u) << rig.ui.boxes.back().text;
    EXPECT_EQ(rig.c().tmrDone.interval, 1);
    std::vector<std::string> lines;
    for (const BackupFile& file : kImportFiles) {
        lines.push_back("regedit /s \"" + shortFolder + "\\" + name + "\\" + file.name + "\"");
    }
    EXPECT_EQ(rig.editor.CommandLines(), lines);
    for (const auto& call : rig.editor.calls) EXPECT_EQ(call.directory, folder);
    EXPECT_EQ(rig.editor.exportTexts[kHkcu], kColour);
}

// Where no form of the program folder fits, a backup and a restore each say so,
// naming the folder, before anything is made, written or imported.
TEST(RestoreEditorTest, AFolderTooDeepForAnyFormIsNamedAndNothingChanges) {
    const std::string folder = FolderOf(240);
    MirvaneRig rig(MonthNames::English(), WesternCodePage(), folder);
    // The volume keeps only long names. The first backup is tried at start.
    rig.editor.shortForms[folder] = FolderOf(240, "K");
    rig.core.Load();
    ASSERT_EQ(rig.ui.boxes.size(), 1u);
    EXPECT_EQ(rig.ui.boxes[0].text, TooDeep(folder) + "\r\nNo backup was made.");
    EXPECT_TRUE(rig.editor.calls.empty());
    EXPECT_TRUE(rig.fs.Names(folder).empty());

    rig.AddBackup("230102030405");
    rig.core.FolderChanged(true);
    rig.editor.exportTexts[kHkcu] = kColour;
    rig.Check(0);
    rig.ui.boxAnswers = {kAnswerOk, kAnswerNo};
    rig.core.InstallEarlierBackupClick();
    ASSERT_EQ(rig.ui.boxes.size(), 4u);
    EXPECT_EQ(rig.ui.boxes[3].text, TooDeep(folder) + " The settings were not changed.");
    EXPECT_TRUE(rig.editor.calls.empty());
    EXPECT_FALSE(rig.fs.Has(rig.Path(kRestoreNoteFile)));
    EXPECT_EQ(rig.editor.exportTexts[kHkcu], kColour);
    for (const auto& key : kExports) EXPECT_TRUE(rig.editor.registry.Has(key.key)) << key.key;
}

}  // namespace
