// What a restore hands the registry editor: the very files it held and checked,
// each by its full path in quotes, and only backups whose names are twelve digits.
#include <gtest/gtest.h>

#include "doubles/mirvane_doubles.h"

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

}  // namespace
