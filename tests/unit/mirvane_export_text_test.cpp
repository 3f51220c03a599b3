// How a backup's exports are read: in the system's code page, a line at a time
// after the header, and never past the size any file is read to.
#include <gtest/gtest.h>

#include <algorithm>

#include "doubles/mirvane_doubles.h"
#include "mirvane/export_reader.h"

namespace {

const std::string kHkcu = "HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer";

// A code page that says what it was given to convert.
class CountingCodePage final : public CodePage {
  public:
    mutable int calls = 0;
    mutable std::size_t longest = 0;
    std::string ToUtf8(std::string_view bytes) const override {
        ++calls;
        longest = std::max(longest, bytes.size());
        return WesternCodePage().ToUtf8(bytes);
    }
    std::optional<std::string> FromUtf8(std::string_view utf8) const override {
        return WesternCodePage().FromUtf8(utf8);
    }
};

// A text value as the registry holds it: UTF-16 with its ending.
std::string Utf16Data(const std::u16string& text) {
    std::string data;
    for (char16_t c : text + u'\0') {
        data += static_cast<char>(c & 0xFF);
        data += static_cast<char>(c >> 8);
    }
    return data;
}

// A file that is no export is not read past its header, and the lines of one
// that is are made UTF-16 one at a time: no more than a line is ever converted.
TEST(ExportTextTest, TheHeaderComesFirstAndLinesAreConvertedOneAtATime) {
    const std::string line = "\"Caf\xE9\"=\"cr\xE8me\"";
    const struct {
        const char* what;
        std::string bytes;
        std::size_t faultLine;
        int calls;
    } cases[] = {
        {"no header", std::string(100000, '\xE9') + "\r\n" + line + "\r\n", 1, 0},
        {"a header with more on its line", "REGEDIT4 \xE9\r\n\r\n", 1, 0},
        {"an export", "REGEDIT4\r\n\r\n[" + kHkcu + "]\r\n" + line + "\r\n" + line + "\r\n\r\n", 0,
         2},
    };
    for (const auto& c : cases) {
        CountingCodePage page;
        ExportReading reading = ReadRegistryExport(c.bytes, &page);
        EXPECT_EQ(reading.fault.line, c.faultLine) << c.what;
        EXPECT_EQ(page.calls, c.calls) << c.what;
        EXPECT_LE(page.longest, line.size()) << c.what;
    }
}

// A hand-made file of tiny values would take a record of many times its bytes
// for each: reading stops at the first key or value past the limit, with the line
// named, and a file of exactly the limit is read whole.
TEST(ExportTextTest, AFileOfMoreKeysAndValuesThanAnExportHoldsStopsAtTheLimit) {
    std::string head = "REGEDIT4\r\n\r\n[" + kHkcu + "]\r\n";
    std::string values;
    for (std::size_t i = 1; i < kMostExportEntries; ++i) values += "@=-\r\n";
    ExportReading atLimit = ReadRegistryExport(head + values + "\r\n");
    EXPECT_FALSE(atLimit.fault) << atLimit.fault.problem;
    ExportReading past = ReadRegistryExport(head + values + "@=-\r\n@=-\r\n\r\n");
    EXPECT_EQ(past.fault.line, kMostExportEntries + 3);
    EXPECT_EQ(past.fault.problem,
              "goes past the 1,000,000 keys and values that a backup's export may hold");
    ASSERT_EQ(past.content.keys.size(), 1u);
    EXPECT_EQ(past.content.keys[0].values.size(), kMostExportEntries - 1);
}

// Windows' editor writes a "REGEDIT4" file in the system's code page: a Greek
// backup on a Greek Windows holds what the registry holds.
TEST(ExportTextTest, AGreekRegedit4BackupReadOnTheGreekCodePageEqualsTheRegistry) {
    MirvaneRig rig(MonthNames::English(), GreekPage());
    rig.editor.ansi = &GreekPage();
    // "Αρχική"="Αθήνα" in code page 1253.
    const std::string exported =
        "REGEDIT4\r\n\r\n[" + kHkcu +
        "]\r\n\"\xC1\xF1\xF7\xE9\xEA\xDE\"=\"\xC1\xE8\xDE\xED\xE1\"\r\n\r\n";
    rig.AddBackup("230102030405");
    rig.fs.AddFile(rig.Path("230102030405\\IEhkcu.dat"), exported);
    rig.editor.registry.keys.clear();
    rig.editor.registry.Set(kHkcu, {"\u0391\u03c1\u03c7\u03b9\u03ba\u03ae", false, kRegSz,
                                    Utf16Data(u"\u0391\u03b8\u03ae\u03bd\u03b1"), 0});
    rig.core.Load();

    rig.core.CompareClick("230102030405");
    ASSERT_EQ(rig.ui.comparisons.size(), 1u);
    EXPECT_EQ(rig.ui.comparisons[0].summary,
              "The backup holds the current settings: restoring it would change nothing.");

    rig.Check(0);
    rig.ui.boxAnswers = {kAnswerOk, kAnswerNo};
    rig.core.InstallEarlierBackupClick();
    EXPECT_EQ(rig.ui.boxes.size(), 2u) << rig.ui.boxes.back().text;
    EXPECT_EQ(rig.c().tmrDone.interval, 1);
}

// The restore reads no file past the size every read keeps to, and says so.
TEST(ExportTextTest, AFileTooLargeToBeABackupsIsNamedAndNothingChanges) {
    MirvaneRig rig;
    rig.AddBackup("230102030405");
    const std::string file = rig.Path("230102030405\\IEhkcu.dat");
    rig.fs.failures[file] = error_code::kFileTooLarge;
    rig.core.Load();
    rig.Check(0);
    rig.ui.boxAnswers = {kAnswerOk, kAnswerNo};
    rig.core.InstallEarlierBackupClick();
    EXPECT_TRUE(rig.editor.calls.empty());
    ASSERT_EQ(rig.ui.boxes.size(), 3u);
    EXPECT_EQ(rig.ui.boxes[2].text,
              "The backup \"02 Jan 23 at 03:04:05\" cannot be restored: its file \"" + file +
                  "\" is larger than 64 MB, too large to be a backup's file. The settings were "
                  "not changed.");
}

}  // namespace
