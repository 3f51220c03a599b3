// What a restore lets at the registry: exports the registry editor made of their
// own keys, and Mirvane's own reset file.
#include <gtest/gtest.h>

#include "doubles/mirvane_doubles.h"
#include "mirvane/backup_check.h"
#include "mirvane/backup_texts.h"
#include "mirvane/export_check.h"
#include "support/utf16.h"

namespace {

// The key every case is checked against: a sound export may hold it and keys below it, in any
// letter case, and nothing else.
const std::string kKey = "HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer";

TEST(ExportProblemTest, TellsTheExportOfAKeyFromAnythingElse) {
    // One text serves three header faults: no header at all, and a header that does not match its
    // encoding. The version 5 header passes only in UTF-16, and REGEDIT4 only in the ANSI code
    // page.
    const std::string damaged =
        "is damaged: line 1 is not the header of the registry editor's export";
    const struct {
        const char* what;
        std::string bytes;
        std::string problem;  // empty: a sound export
    } cases[] = {
        {"ANSI export",
         "REGEDIT4\r\n\r\n[" + kKey + "]\r\n\"a\"=\"b\"\r\n\r\n[" + kKey +
             "\\Main]\r\n\"c\"=dword:00000001\r\n\r\n",
         ""},
        {"UTF-16 export",
         Utf16Export("Windows Registry Editor Version 5.00\r\n\r\n[" + kKey +
                     "]\r\n\"a\"=\"b\"\r\n\r\n[" + kKey + "\\Main]\r\n\r\n"),
         ""},
        {"key in other letter case",
         "REGEDIT4\r\n\r\n[hkey_current_user\\software\\microsoft\\"
         "internet explorer]\r\n\r\n",
         ""},
        {"absent key", kEmptyExport, ""},
        {"absent key, UTF-16", Utf16Export("Windows Registry Editor Version 5.00\r\n\r\n"), ""},
        {"empty file", "", "is empty"},
        {"no header", "[" + kKey + "]\r\n", damaged},
        {"ANSI header in UTF-16", Utf16Export("REGEDIT4\r\n\r\n[" + kKey + "]\r\n"), damaged},
        {"version 5 header in ANSI",
         "Windows Registry Editor Version 5.00\r\n\r\n[" + kKey + "]\r\n", damaged},
        {"values without the key", "REGEDIT4\r\n\r\n\"a\"=\"b\"\r\n",
         "is damaged: line 3 has a value before any key"},
        {"a key below only", "REGEDIT4\r\n\r\n[" + kKey + "\\Main]\r\n\r\n",
         "does not hold the key \"" + kKey + "\""},
        {"another key as well",
         "REGEDIT4\r\n\r\n[" + kKey + "]\r\n\r\n[HKEY_CURRENT_USER\\Software\\Other]\r\n\r\n",
         "holds at line 5 the key \"HKEY_CURRENT_USER\\Software\\Other\", which is not part of \"" +
             kKey + "\""},
        {"a longer name", "REGEDIT4\r\n\r\n[" + kKey + "]\r\n\r\n[" + kKey + " 2]\r\n\r\n",
         "holds at line 5 the key \"" + kKey + " 2\", which is not part of \"" + kKey + "\""},
        {"a deletion", "REGEDIT4\r\n\r\n[" + kKey + "]\r\n\r\n[-" + kKey + "\\Main]\r\n\r\n",
         "deletes at line 5 the key \"" + kKey + "\\Main\""},
        {"a key line indented by a tab",
         "REGEDIT4\r\n\r\n[" + kKey + "]\r\n\r\n\t[HKEY_CLASSES_ROOT\\exefile]\r\n\r\n",
         "holds at line 5 the key \"HKEY_CLASSES_ROOT\\exefile\", which is not part of \"" + kKey +
             "\""},
        {"cut short", "REGEDIT4\r\n\r\n[" + kKey + "]\r\n\"a\"=\"b\"\r\n",
         "is damaged: line 4 ends before its last key does: cut short"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExportFileProblem(c.bytes, kKey, WesternCodePage()), c.problem) << c.what;
}

// The first file of a backup folder, in the order of the imports, that would not
// restore what it is named for, as a restore reads and checks them.
BackupFault CheckBackupFiles(FileSystem& fs, const std::string& programFolder,
                             const std::string& name, const CodePage& ansi) {
    // Files are read and checked one at a time in the order of kImportFiles, and the first read
    // error or content fault ends the walk, so later files are not looked at. An empty
    // BackupFault, which tests as false, means every file passed.
    for (const BackupFile& file : kImportFiles) {
        std::string bytes;
        if (ErrorCode code = fs.TryRead(programFolder + "\\" + name + "\\" + file.name, bytes)) {
            // ReadProblem turns the error code into the file's problem text, such as "cannot be
            // read:" followed by the system's message.
            return {file.name, ReadProblem(fs, code)};
        }
        if (BackupFault fault = CheckBackupFile(file, bytes, ansi)) return fault;
    }
    return {};
}

class CheckBackupFilesTest : public ::testing::Test, protected MirvaneRig {
  protected:
    void SetUp() override { AddBackup(kName); }
    std::string File(const char* file) { return Path(std::string(kName) + "\\" + file); }
    // Folder names read as two-digit year, month, day, hour, minute and second, so this backup is
    // listed as 15 Jan 23 at 14:30:22.
    static constexpr char kName[] = "230115143022";
};

TEST_F(CheckBackupFilesTest, ASoundBackupPasses) {
    // The backup AddBackup sets up passes before any file is replaced, and exports holding only
    // their own key and no values pass too.
    EXPECT_FALSE(CheckBackupFiles(fs, kFolder, kName, WesternCodePage()));
    for (const auto& exported : kExports) {
        fs.AddFile(File(exported.name),
                   std::string("REGEDIT4\r\n\r\n[") + exported.key + "]\r\n\r\n");
    }
    EXPECT_FALSE(CheckBackupFiles(fs, kFolder, kName, WesternCodePage()));
}

TEST_F(CheckBackupFilesTest, NamesTheFirstFileAtFaultInTheOrderOfTheImports) {
    // The current user's export holds the machine's key: swapped files.
    fs.AddFile(
        File("IEhkcu.dat"),
        "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Internet Explorer]\r\n\r\n");
    // IEhkus.dat is emptied as well, yet the fault names IEhkcu.dat, which therefore comes earlier
    // in the order of the imports.
    fs.AddFile(File("IEhkus.dat"), "");
    BackupFault fault = CheckBackupFiles(fs, kFolder, kName, WesternCodePage());
    EXPECT_EQ(fault.file, "IEhkcu.dat");
    EXPECT_EQ(fault.problem,
              "holds at line 3 the key \"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Internet "
              "Explorer\", which "
              "is not part of \"" +
                  kKey + "\"");

    // Any change to the reset file fails it, and it is named ahead of the broken IEhkcu.dat, so
    // the reset file is checked before the exports.
    fs.AddFile(File("CleanIE.dat"), CleanIeText() + "[-HKEY_CURRENT_USER\\Software]\r\n");
    fault = CheckBackupFiles(fs, kFolder, kName, WesternCodePage());
    EXPECT_EQ(fault.file, "CleanIE.dat");
    EXPECT_EQ(fault.problem, "is not the reset file Mirvane writes");

    // A missing reset file is a read failure, and that too is reported before the content of any
    // export is looked at.
    fs.Remove(File("CleanIE.dat"));
    EXPECT_EQ(CheckBackupFiles(fs, kFolder, kName, WesternCodePage()).problem,
              "cannot be read: The system cannot find the file specified");
}

}  // namespace
