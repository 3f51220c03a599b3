// The self-removal batches, byte for byte: the lines that remove each program stay
// as they always were; between tries the batch pauses, and it gives up in time.
#include <gtest/gtest.h>

#include "common/self_removal.h"

namespace {

// Everything before the delete of the executable, for either program.
std::string Loop(const std::string& exe) {
    return "@echo off\r\n"
           "set /a tries=0\r\n"
           ":Holdit\r\n"
           "set /a tries+=1\r\n"
           "if %tries% gtr 120 goto :Done\r\n"
           "if %tries% gtr 1 \"%SystemRoot%\\system32\\ping.exe\" -n 2 127.0.0.1 >nul\r\n"
           "del \"" +
           exe + "\"\r\nif exist \"" + exe + "\" goto :Holdit\r\n";
}

TEST(EraseMeBatchTest, ByteForByte) {
    struct Case {
        const char* what;
        EraseMe kind;
        std::string folder, temp, expected;
    } cases[] = {
        {"installer", EraseMe::Installer, "C:\\Program Files\\My Kit", "C:\\Temp",
         Loop("C:\\Program Files\\My Kit\\Pondrel.exe") +
             "del \"C:\\Program Files\\My Kit\\Stkit432.dll\"\r\n"
             ":Done\r\n"
             "del \"C:\\Temp\\~eraseme.bat\" |cls\r\n"
             "\r\n"},
        {"installer, bare library, percent signs doubled", EraseMe::InstallerBareLibrary,
         "C:\\100% Kit", "C:\\T%MP%",
         Loop("C:\\100%% Kit\\Pondrel.exe") + "del \"C:\\100%% Kit\\Stkit432\"\r\n"
                                              ":Done\r\n"
                                              "del \"C:\\T%%MP%%\\~eraseme.bat\" |cls\r\n"
                                              "\r\n"},
        {"uninstaller", EraseMe::Uninstaller, "C:\\Mirvane", "C:\\Temp",
         Loop("C:\\Mirvane\\Uninstal.exe") + "cd c:\\\r\n"
                                             "rd  \"C:\\Mirvane\"\r\n"
                                             ":Done\r\n"
                                             "del \"C:\\Temp\\~eraseme.bat\" |cls\r\n"
                                             "\r\n"
                                             "\r\n"},
        {"uninstaller, blanks and percent signs", EraseMe::Uninstaller, "D:\\100% Sure",
         "C:\\Documents and Settings\\%USERNAME%",
         Loop("D:\\100%% Sure\\Uninstal.exe") +
             "cd c:\\\r\n"
             "rd  \"D:\\100%% Sure\"\r\n"
             ":Done\r\n"
             "del \"C:\\Documents and Settings\\%%USERNAME%%\\~eraseme.bat\" |cls\r\n"
             "\r\n"
             "\r\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EraseMeBatch(c.kind, c.folder, c.temp), c.expected) << c.what;
    }
}

TEST(EraseMeBatchTest, EscapePercentDoublesEachOne) {
    EXPECT_EQ(EscapePercent(""), "");
    EXPECT_EQ(EscapePercent("%"), "%%");
    EXPECT_EQ(EscapePercent("a%%b%"), "a%%%%b%%");
    EXPECT_EQ(EscapePercent("no percent"), "no percent");
}

}  // namespace
