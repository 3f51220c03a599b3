// A backup's exports read whole, and the keys exported again after a restore.
#include <gtest/gtest.h>

#include <optional>

#include "doubles/code_pages.h"
#include "mirvane/export_check.h"
#include "support/utf16.h"

namespace {

// The only key, with its subkeys, that an export checked here may hold.
const std::string kKey = "HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer";
const std::string kHeader = "REGEDIT4\r\n\r\n";

TEST(ExportFileProblemTest, AcceptsOnlyAWholeExportOfItsOwnKey) {
    const struct {
        const char* what;
        std::string bytes;
        std::string problem;
    } cases[] = {
        {"an export", kHeader + "[" + kKey + "]\r\n\"a\"=\"b\"\r\n\r\n[" + kKey + "\\Main]\r\n\r\n",
         ""},
        {"as the editor writes it here",
         Utf16Export("Windows Registry Editor Version 5.00\r\n\r\n[" + kKey + "]\r\n\r\n"), ""},
        {"an absent key", "REGEDIT4\r\n", ""},
        {"left empty by a full disk", "", "is empty"},
        {"cut short", kHeader + "[" + kKey + "]\r\n\"a\"=\"b\"\r\n",
         "is damaged: line 4 ends before its last key does: cut short"},
        {"blanks before a key of the machine's",
         kHeader + "[" + kKey + "]\r\n\r\n  [HKEY_LOCAL_MACHINE\\SYSTEM\\Setup]\r\n\r\n",
         "holds at line 5 the key \"HKEY_LOCAL_MACHINE\\SYSTEM\\Setup\", which is not part of \"" +
             kKey + "\""},
        {"another of the five keys",
         kHeader + "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Internet Explorer]\r\n\r\n",
         "holds at line 3 the key \"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Internet "
         "Explorer\", which is not part of \"" +
             kKey + "\""},
        {"a deletion below", kHeader + "[" + kKey + "]\r\n\r\n[-" + kKey + "\\Main]\r\n\r\n",
         "deletes at line 5 the key \"" + kKey + "\\Main\""},
        {"a key below only", kHeader + "[" + kKey + "\\Main]\r\n\r\n",
         "does not hold the key \"" + kKey + "\""},
    };
    // The Western code page decodes the REGEDIT4 cases, and the UTF-16 case checks that an export
    // written in the editor's newer format is read too.
    for (const auto& c : cases)
        EXPECT_EQ(ExportFileProblem(c.bytes, kKey, WesternCodePage()), c.problem) << c.what;
}

}  // namespace
