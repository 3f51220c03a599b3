/*
 * Pins the exact bytes of the self-deleting batch that EraseMeBatch builds from the program folder
 * and the temp folder, and the percent escaping applied to both paths. The batch loops until
 * Uninstal.exe is gone, moves to the drive root so rd can remove the folder, then deletes itself.
 * Two empty CRLF lines end it.
 */
#include <gtest/gtest.h>

#include "eraseme_batch.h"

namespace {

using uninstal::EraseMeBatch;
using uninstal::EscapePercent;

TEST(EraseMeBatchTest, IsSevenLinesAndTwoEmptyOnesByteForByte) {
    // The two spaces after rd and the "|cls" after the batch's own del are part of the expected
    // bytes.
    EXPECT_EQ(EraseMeBatch("C:\\Mirvane", "C:\\Temp"),
              "@echo off\r\n"
              ":Holdit\r\n"
              "del \"C:\\Mirvane\\Uninstal.exe\"\r\n"
              "if exist \"C:\\Mirvane\\Uninstal.exe\" goto :Holdit\r\n"
              "cd c:\\\r\n"
              "rd  \"C:\\Mirvane\"\r\n"
              "del \"C:\\Temp\\~eraseme.bat\" |cls\r\n"
              "\r\n"
              "\r\n");
}

TEST(EraseMeBatchTest, KeepsBlanksAndDoublesEveryPercent) {
    EXPECT_EQ(EraseMeBatch("D:\\Program Files\\My Tools", "C:\\Documents and Settings\\me\\Temp"),
              "@echo off\r\n"
              ":Holdit\r\n"
              "del \"D:\\Program Files\\My Tools\\Uninstal.exe\"\r\n"
              "if exist \"D:\\Program Files\\My Tools\\Uninstal.exe\" goto :Holdit\r\n"
              "cd c:\\\r\n"
              "rd  \"D:\\Program Files\\My Tools\"\r\n"
              "del \"C:\\Documents and Settings\\me\\Temp\\~eraseme.bat\" |cls\r\n"
              "\r\n"
              "\r\n");
    // Both paths double their percent signs, so cmd neither expands %USERNAME% nor reads 100% as
    // the start of a variable.
    EXPECT_EQ(EraseMeBatch("C:\\100% Sure", "C:\\Temp\\%USERNAME%"),
              "@echo off\r\n"
              ":Holdit\r\n"
              "del \"C:\\100%% Sure\\Uninstal.exe\"\r\n"
              "if exist \"C:\\100%% Sure\\Uninstal.exe\" goto :Holdit\r\n"
              "cd c:\\\r\n"
              "rd  \"C:\\100%% Sure\"\r\n"
              "del \"C:\\Temp\\%%USERNAME%%\\~eraseme.bat\" |cls\r\n"
              "\r\n"
              "\r\n");
}

TEST(EraseMeBatchTest, EscapePercentDoublesEachOne) {
    EXPECT_EQ(EscapePercent(""), "");
    EXPECT_EQ(EscapePercent("%"), "%%");
    // Each percent doubles on its own, so two in a row become four.
    EXPECT_EQ(EscapePercent("a%%b%"), "a%%%%b%%");
    EXPECT_EQ(EscapePercent("no percent"), "no percent");
}

}  // namespace
