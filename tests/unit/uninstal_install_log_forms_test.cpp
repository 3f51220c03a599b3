// The uninstaller reads the install log in either form: the ANSI code page, or
// UTF-8 after its mark. The length check counts the file's bytes.
#include <gtest/gtest.h>

#include "doubles/code_pages.h"
#include "doubles/memory_file_system.h"
#include "doubles/sealed_log.h"
#include "doubles/uninstal_doubles.h"
#include "install_log_reader.h"
#include "uninstall_page.h"

namespace {

const std::string kMark = "\xEF\xBB\xBF";
const std::string kGreek = "\xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7";

TEST(InstallLogFormsTest, BothFormsGiveTheSameValues) {
    const std::string ansi =
        Sealed(kLogHeader + "\r\nCaf\xE9<Caption\r\nCaf\xE9.exe<DeleteFile\r\n");
    const std::string utf8 =
        Sealed(kMark + kLogHeader + "\r\nCaf\xC3\xA9<Caption\r\nCaf\xC3\xA9.exe<DeleteFile\r\n");
    for (const std::string& bytes : {ansi, utf8}) {
        auto log = uninstal::ReadInstallLog(bytes, WesternCodePage());
        EXPECT_TRUE(log.Accepted());
        EXPECT_EQ(log.header, kLogHeader);
        EXPECT_EQ(log.displayName, "Caf\xC3\xA9");
        EXPECT_EQ(log.deleteFiles, std::vector<std::string>{"Caf\xC3\xA9.exe"});
    }
}

TEST(InstallLogFormsTest, TheLengthIsTheFilesBytesMarkIncluded) {
    const std::string body = kMark + kLogHeader + "\r\nC:\\" + kGreek + "<StartMenuPath\r\n";
    auto sealed = uninstal::ReadInstallLog(Sealed(body), WesternCodePage());
    EXPECT_TRUE(sealed.Accepted());
    EXPECT_EQ(sealed.startMenuPath, "C:\\" + kGreek);
    // A trailer that counted the text without its mark, or the characters, is off.
    const std::string withoutMark = Sealed(body.substr(kMark.size()));
    EXPECT_FALSE(uninstal::ReadInstallLog(kMark + withoutMark, WesternCodePage()).Accepted());
}

TEST(InstallLogFormsTest, WithoutACodePageBytesAreTakenAsTheyAreAndTheMarkDropped) {
    auto log = uninstal::ReadInstallLog(Sealed(kMark + kLogHeader + "\r\nCaf\xC3\xA9<Caption\r\n"));
    EXPECT_TRUE(log.Accepted());
    EXPECT_EQ(log.header, kLogHeader);
    EXPECT_EQ(log.displayName, "Caf\xC3\xA9");
}

// The page reads the log through the system's ANSI code page: the packer's
// ANSI log and one written anew in UTF-8 show the same names.
TEST(InstallLogFormsTest, ThePageShowsTheNamesOfEitherForm) {
    const std::string ansi =
        Sealed(kLogHeader + "\r\nCaf\xE9<Caption\r\nCaf\xE9.exe<DeleteFile\r\n");
    const std::string utf8 =
        Sealed(kMark + kLogHeader + "\r\nCaf\xC3\xA9<Caption\r\nCaf\xC3\xA9.exe<DeleteFile\r\n");
    for (const std::string& bytes : {ansi, utf8}) {
        EventLog events;
        MemoryFileSystem fs;
        ScriptedBoxes boxes(events);
        FakeUninstalSystem system(events);
        fs.AddFile(system.programFolder + "\\Instal.log", bytes);
        uninstal::FrontPage page(fs, boxes, system);
        ASSERT_TRUE(page.Open());
        EXPECT_EQ(page.lblHeading.caption.substr(0, 31), "You are about to uninstal Caf\xC3\xA9");
        ASSERT_EQ(page.lstFiles.items.size(), 1u);
        EXPECT_NE(page.lstFiles.items[0].find("Caf\xC3\xA9.exe"), std::string::npos);
    }
}

}  // namespace
