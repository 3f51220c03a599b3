// The installer's writing of Instal.log, checked against the uninstaller's own
// reader so that the two cannot drift apart.
#include <gtest/gtest.h>

#include <optional>

#include "doubles/code_pages.h"
#include "doubles/memory_file_system.h"
#include "doubles/sealed_log.h"
#include "install_log_reader.h"
#include "install_log_writer.h"

using namespace pondrel;

namespace {

const std::string kLog = "C:\\Kit\\Instal.log";

InstallerState TwoShortcuts() {
    InstallerState state;
    state.links = {{"Mirvane.exe", "Mirvane"}, {"Uninstal.exe", "Uninstall Mirvane"}};
    state.desktopLinkName = "Mirvane";
    state.desktopPath = "C:\\users\\ann\\Desktop";
    state.programsPath = "C:\\users\\ann\\Start Menu\\Programs";
    return state;
}

TEST(InstallLogWriterTest, TheRecordsBlockLineByLine) {
    const InstallerState two = TwoShortcuts();
    InstallerState none = two;
    none.links.clear();
    struct Case {
        const char* name;
        const InstallerState& state;
        bool desktop;
        std::string expected;
    } cases[] = {
        {"two shortcuts and the desktop", two, true,
         "Mirvane.lnk<StartMenuLink\r\n"
         "Uninstall Mirvane.lnk<StartMenuLink\r\n"
         "Mirvane.lnk<DeskTopLink\r\n"
         "C:\\users\\ann\\Desktop<DeskTopPath\r\n"
         " My Tools <StartMenuFolder\r\n"
         "C:\\users\\ann\\Start Menu\\Programs<StartMenuPath"},
        {"two shortcuts, desktop box cleared", two, false,
         "Mirvane.lnk<StartMenuLink\r\n"
         "Uninstall Mirvane.lnk<StartMenuLink\r\n"
         " My Tools <StartMenuFolder\r\n"
         "C:\\users\\ann\\Start Menu\\Programs<StartMenuPath"},
        {"no shortcut lines", none, false,
         " My Tools <StartMenuFolder\r\n"
         "C:\\users\\ann\\Start Menu\\Programs<StartMenuPath"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShortcutRecords(c.state, " My Tools ", c.desktop), c.expected) << c.name;
    }
}

TEST(InstallLogWriterTest, AfterAFailureOnlyWhatWasMadeIsRecorded) {
    InstallerState state = TwoShortcuts();
    state.links[1].created = true;
    EXPECT_EQ(MadeShortcutRecords(state, "My Tools", true),
              "Uninstall Mirvane.lnk<StartMenuLink\r\n"
              "Mirvane.lnk<DeskTopLink\r\n"
              "C:\\users\\ann\\Desktop<DeskTopPath\r\n"
              "My Tools<StartMenuFolder\r\n"
              "C:\\users\\ann\\Start Menu\\Programs<StartMenuPath");
    EXPECT_EQ(MadeShortcutRecords(TwoShortcuts(), "My Tools", false),
              "My Tools<StartMenuFolder\r\n"
              "C:\\users\\ann\\Start Menu\\Programs<StartMenuPath");
}

std::string LogOfLength(std::size_t length) {
    std::string log = kLogHeader + "\r\nMirvane<Caption\r\n";
    std::string filler = "x<DeleteFile\r\n";
    while (log.size() + filler.size() + 2 <= length) log += filler;
    log += std::string(length - log.size() - 2, 'y') + "\r\n";
    return log;
}

TEST(InstallLogWriterTest, SealingAddsTheLengthTrailerUpToTheLimit) {
    struct Case {
        std::size_t length;
        LogWrite result;
        const char* trailer;
    } cases[] = {
        {300, LogWrite::Sealed, "\r\n#00310\r\n"},
        {99989, LogWrite::Sealed, "\r\n#99999\r\n"},
        {99990, LogWrite::TooLong, ""},  // six digits would not match the length
    };
    for (const auto& c : cases) {
        MemoryFileSystem fs;
        const std::string before = LogOfLength(c.length);
        ASSERT_EQ(before.size(), c.length);
        fs.AddFile(kLog, before);
        EXPECT_EQ(SealInstallLog(fs, kLog).outcome, c.result) << c.length;
        EXPECT_EQ(fs.Content(kLog), before + c.trailer) << c.length;
        EXPECT_EQ(uninstal::ReadInstallLog(fs.Content(kLog)).Accepted(),
                  c.result == LogWrite::Sealed)
            << c.length;
    }
}

TEST(InstallLogWriterTest, TheHeaderMustBeInTheFirstLine) {
    struct Case {
        const char* name;
        std::string log;
        LogWrite result;
    } cases[] = {
        {"text around the header", "-- " + kLogHeader + " --\r\nA<Caption\r\n", LogWrite::Sealed},
        {"header in the second line", "\r\n" + kLogHeader + "\r\n", LogWrite::NoHeader},
        {"header in lower case", "*** do not edit or delete this installation log file ***\r\n",
         LogWrite::NoHeader},
        {"empty log", "", LogWrite::NoHeader},
    };
    for (const auto& c : cases) {
        MemoryFileSystem fs;
        fs.AddFile(kLog, c.log);
        EXPECT_EQ(SealInstallLog(fs, kLog).outcome, c.result) << c.name;
        if (c.result != LogWrite::Sealed) {
            EXPECT_EQ(fs.Content(kLog), c.log) << c.name;
        }
    }
    MemoryFileSystem empty;
    EXPECT_EQ(SealInstallLog(empty, kLog).outcome, LogWrite::NoHeader) << "missing log";
    EXPECT_FALSE(empty.Has(kLog));
}

TEST(InstallLogWriterTest, AppendedRecordsAreSealedAndReadBackByTheUninstaller) {
    MemoryFileSystem fs;
    const std::string packed = kLogHeader + "\r\nMirvane<Caption\r\nMirvane.exe<DeleteFile\r\n";
    fs.AddFile(kLog, packed);
    const InstallerState state = TwoShortcuts();
    const std::string records = ShortcutRecords(state, "My Tools", true);
    ASSERT_EQ(AppendShortcutRecords(fs, kLog, records, WesternCodePage()).outcome,
              LogWrite::Sealed);
    EXPECT_EQ(fs.Content(kLog), Sealed(packed + records + "\r\n"));

    auto read = uninstal::ReadInstallLog(fs.Content(kLog));
    EXPECT_TRUE(read.Accepted());
    EXPECT_EQ(read.startMenuLinks,
              (std::vector<std::string>{"Mirvane.lnk", "Uninstall Mirvane.lnk"}));
    EXPECT_EQ(read.desktopLink, "Mirvane.lnk");
    EXPECT_EQ(read.desktopPath, state.desktopPath);
    EXPECT_EQ(read.startMenuFolder, "My Tools");
    EXPECT_EQ(read.startMenuPath, state.programsPath);
    EXPECT_EQ(read.deleteFiles, std::vector<std::string>{"Mirvane.exe"});
}

TEST(InstallLogWriterTest, AFailedOrRefusedAppendLeavesTheLogAsItWas) {
    const std::string records = ShortcutRecords(TwoShortcuts(), "My Tools", true);
    {
        MemoryFileSystem fs;
        fs.AddFile(kLog, kLogHeader + "\r\n", attr::kReadOnly);
        const LogWriteResult appended = AppendShortcutRecords(fs, kLog, records, WesternCodePage());
        EXPECT_EQ(appended.outcome, LogWrite::Failed);
        EXPECT_EQ(appended.error, error_code::kAccessDenied);
        const LogWriteResult sealed = SealInstallLog(fs, kLog);
        EXPECT_EQ(sealed.outcome, LogWrite::Failed);
        EXPECT_EQ(sealed.error, error_code::kAccessDenied);
        EXPECT_EQ(fs.Content(kLog), kLogHeader + "\r\n");
    }
    {
        // Held open by another program: not read, so not added to blindly.
        MemoryFileSystem fs;
        fs.AddFile(kLog, kLogHeader + "\r\n");
        fs.lockedFiles.insert(kLog);
        const LogWriteResult appended = AppendShortcutRecords(fs, kLog, records, WesternCodePage());
        EXPECT_EQ(appended.outcome, LogWrite::Failed);
        EXPECT_EQ(appended.error, error_code::kSharingViolation);
        EXPECT_EQ(fs.Content(kLog), kLogHeader + "\r\n");
    }
    {
        MemoryFileSystem fs;
        const std::string nearlyFull = LogOfLength(99989 - records.size() - 1);
        fs.AddFile(kLog, nearlyFull);
        EXPECT_EQ(AppendShortcutRecords(fs, kLog, records, WesternCodePage()).outcome,
                  LogWrite::TooLong);
        EXPECT_EQ(fs.Content(kLog), nearlyFull);
    }
    {
        // Without its header the records still go in, with no trailer after them.
        MemoryFileSystem fs;
        fs.AddFile(kLog, "Mirvane<Caption\r\n");
        EXPECT_EQ(AppendShortcutRecords(fs, kLog, records, WesternCodePage()).outcome,
                  LogWrite::NoHeader);
        EXPECT_EQ(fs.Content(kLog), "Mirvane<Caption\r\n" + records + "\r\n");
    }
}

// A log that an earlier run sealed is never added to: neither records nor a
// second trailer, and the check before anything is made says so.
TEST(InstallLogWriterTest, ASealedLogIsNeverAppendedTo) {
    const std::string packed = kLogHeader + "\r\nMirvane<Caption\r\n";
    const std::string records = ShortcutRecords(TwoShortcuts(), "My Tools", true);
    struct Case {
        const char* name;
        std::string log;
        bool sealed;
    } cases[] = {
        {"sealed without records", Sealed(packed), true},
        {"sealed with records", Sealed(packed + records + "\r\n"), true},
        {"packed, not sealed", packed, false},
        {"a line added after the trailer", Sealed(packed) + "x<DeleteFile\r\n", false},
        {"a trailer that does not hold the length", packed + "\r\n#00999\r\n", false},
        {"digits without the trailer's form", packed + "1234567890\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsSealedLog(c.log), c.sealed);
        MemoryFileSystem fs;
        fs.AddFile(kLog, c.log);
        const LogWrite expected = c.sealed ? LogWrite::AlreadySealed : LogWrite::Sealed;
        EXPECT_EQ(CheckLogSealable(fs, kLog, records, WesternCodePage()).outcome, expected);
        EXPECT_EQ(fs.Content(kLog), c.log) << "the check writes nothing";
        if (!c.sealed) continue;
        EXPECT_EQ(AppendShortcutRecords(fs, kLog, records, WesternCodePage()).outcome,
                  LogWrite::AlreadySealed);
        EXPECT_EQ(SealInstallLog(fs, kLog).outcome, LogWrite::AlreadySealed);
        EXPECT_EQ(fs.Content(kLog), c.log);
    }
}

TEST(InstallLogWriterTest, TheCheckBeforeAnythingIsMadeKnowsTheLimitAndTheHeader) {
    const std::string records = ShortcutRecords(TwoShortcuts(), "My Tools", true);
    // The records, their line end and the trailer fill the log up to its limit.
    const std::size_t fits = 99989 - records.size() - 2;
    struct Case {
        const char* name;
        std::optional<std::string> log;
        LogWrite result;
    } cases[] = {
        {"fits exactly", LogOfLength(fits), LogWrite::Sealed},
        {"one byte more", LogOfLength(fits + 1), LogWrite::TooLong},
        {"no header", std::string("Mirvane<Caption\r\n"), LogWrite::NoHeader},
        {"no log", std::nullopt, LogWrite::NoHeader},
    };
    for (const auto& c : cases) {
        MemoryFileSystem fs;
        if (c.log) fs.AddFile(kLog, *c.log);
        EXPECT_EQ(CheckLogSealable(fs, kLog, records, WesternCodePage()).outcome, c.result)
            << c.name;
        EXPECT_EQ(fs.Has(kLog), c.log.has_value()) << c.name;
        if (c.result == LogWrite::Sealed) {
            EXPECT_EQ(AppendShortcutRecords(fs, kLog, records, WesternCodePage()).outcome,
                      LogWrite::Sealed)
                << c.name;
            EXPECT_TRUE(uninstal::ReadInstallLog(fs.Content(kLog)).Accepted()) << c.name;
        }
    }
    // The longest records leave room for every name to take a free name.
    InstallerState state = TwoShortcuts();
    const std::string longest = LongestShortcutRecords(state, "My Tools");
    for (auto& link : state.links) link.name += " (99)";
    state.desktopLinkName += " (99)";
    EXPECT_EQ(longest.size(), ShortcutRecords(state, "My Tools", true).size());
}

}  // namespace
