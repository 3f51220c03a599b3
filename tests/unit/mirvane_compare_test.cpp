// What restoring a backup would change, before anything is changed: the comparison
// of a backup's exports with the keys as they are now, and the context menu's
// command that shows it.
#include <gtest/gtest.h>

#include "doubles/mirvane_doubles.h"
#include "mirvane/backup_comparison.h"
#include "mirvane/current_keys.h"

namespace {

const std::string kHkcu = "HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer";
const std::string kSettings =
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

// Wraps lines in the header and ends them with one more line end, so the last key is closed by the
// blank line an export needs. For example, "[k]" plus a line end becomes the header, a blank line,
// "[k]", and a blank line.
std::string Export(const std::string& lines) {
    return "REGEDIT4\r\n\r\n" + lines + "\r\n";
}

using Kind = BackupChange::Kind;

// Holds a BackupChange's fields with defaulted equality, so whole lists of changes compare in one
// EXPECT_EQ.
struct Row {
    Kind kind;
    std::string key, value, inBackup, now;
    bool operator==(const Row&) const = default;
};

// Lets googletest print a Row in a failure message, with the kind as its number.
void PrintTo(const Row& row, std::ostream* out) {
    *out << static_cast<int>(row.kind) << " [" << row.key << "] " << row.value << ": "
         << row.inBackup << " | " << row.now;
}

std::vector<Row> Rows(const BackupComparison& comparison) {
    std::vector<Row> rows;
    for (const auto& c : comparison.changes)
        rows.push_back({c.kind, c.key, c.value, c.inBackup, c.now});
    return rows;
}

// One key: the backup's export and the key now, each as export lines.
BackupComparison CompareOne(const std::string& backupLines, const std::string& nowLines,
                            const std::string& key = kHkcu) {
    // Both sides go through the export reader, so the keys now are compared in the same form as a
    // backup.
    RegistryExport backup = ReadRegistryExport(Export(backupLines)).content;
    RegistryExport now = ReadRegistryExport(Export(nowLines)).content;
    // One entry: the key the rows are about and the two readings to compare.
    return CompareBackupWithNow({{key, &backup, &now}});
}

TEST(CompareBackupWithNowTest, GivesKeyByKeyWhatARestoreWouldChangeAddBackAndRemove) {
    const std::string k = "[" + kHkcu + "]\r\n";
    const std::string main = kHkcu + "\\Main";
    const struct {
        const char* what;
        std::string backup, now;
        // Each row is kind, key path, value name, backup side and now side. An empty name is the
        // default value, and an empty side is one that lacks the value.
        std::vector<Row> rows;
    } cases[] = {
        {"equal, in another letter case and order",
         k + "\"A\"=\"x\"\r\n\"b\"=dword:00000001\r\n",
         "[" + kHkcu + "]\r\n\"B\"=dword:00000001\r\n\"a\"=\"x\"\r\n",
         {}},
        {"a value's data",
         k + "\"Start Page\"=\"a\"\r\n",
         k + "\"Start Page\"=\"b\"\r\n",
         {{Kind::kValueDiffers, kHkcu, "Start Page", "\"a\"", "\"b\""}}},
        {"a value's kind alone",
         k + "\"t\"=hex(2):41,00\r\n",
         k + "\"t\"=\"A\"\r\n",
         {{Kind::kValueDiffers, kHkcu, "t", "hex(2):41,00,00,00", "\"A\""}}},
        {"the default value added back",
         k + "@=\"x\"\r\n",
         k,
         {{Kind::kValueAddedBack, kHkcu, "", "\"x\"", ""}}},
        {"a value removed",
         k,
         k + "\"New\"=hex:01,02\r\n",
         {{Kind::kValueRemoved, kHkcu, "New", "", "hex:01,02"}}},
        {"a key added back, its subkey too",
         k + "\r\n[" + main + "]\r\n\"a\"=\"1\"\r\n\"b\"=\"2\"\r\n\r\n[" + main + "\\Sub]\r\n",
         k,
         {{Kind::kKeyAddedBack, main, "", "key with 2 values", ""},
          {Kind::kKeyAddedBack, main + "\\Sub", "", "empty key", ""}}},
        {"a key removed, whole",
         k,
         k + "\r\n[" + main + "]\r\n\"a\"=\"1\"\r\n",
         {{Kind::kKeyRemoved, main, "", "", "key with 1 value"}}},
        {"the backup of an absent key removes it all",
         "",
         k + "\"a\"=\"1\"\r\n",
         {{Kind::kKeyRemoved, kHkcu, "", "", "key with 1 value"}}},
        {"a key absent now comes back whole",
         k + "\"a\"=\"1\"\r\n",
         "",
         {{Kind::kKeyAddedBack, kHkcu, "", "key with 1 value", ""}}},
        {"later lines win, as the import takes them",
         k + "\"a\"=\"1\"\r\n\r\n" + k + "\"a\"=\"2\"\r\n\"b\"=-\r\n",
         k + "\"a\"=\"2\"\r\n",
         {}},
        {"names outside ASCII",
         k + "\"Gr\xFC\xDF\"=\"\xE9\"\r\n",
         k + "\"GR\xFC\xDF\"=\"\xE8\"\r\n",
         {{Kind::kValueDiffers, kHkcu, "Gr\xC3\xBC\xC3\x9F", "\"\xC3\xA9\"", "\"\xC3\xA8\""}}},
    };
    // The cases cover these rules. Names match without regard to letter case or order, and a
    // change of type alone counts as a difference. A key missing now comes back with each subkey
    // on its own row, and an empty backup export removes the whole key. Repeated key blocks merge,
    // later lines win and a "-" value is dropped. Names outside ASCII match without regard to case
    // and are shown in UTF-8 with the backup's spelling.
    for (const auto& c : cases) {
        EXPECT_EQ(Rows(CompareOne(c.backup, c.now)), c.rows) << c.what;
    }
}

TEST(CompareBackupWithNowTest, ListsTheKeysInTheOrderGivenThenByPath) {
    const std::string a = kSettings + "\\Zones";
    // The backup holds the settings key, Zones, Zones\0 and "Zones 2"; the settings key now holds
    // nothing below it.
    RegistryExport backup1 =
        ReadRegistryExport(Export("[" + kSettings + "]\r\n\r\n[" + a + "]\r\n\r\n[" + a +
                                  "\\0]\r\n\r\n[" + kSettings + "\\Zones 2]\r\n"))
            .content;
    RegistryExport now1 = ReadRegistryExport(Export("[" + kSettings + "]\r\n")).content;
    RegistryExport backup2 =
        ReadRegistryExport(Export("[" + kHkcu + "]\r\n\"x\"=\"1\"\r\n")).content;
    // An empty reading stands for a key that is absent now, so kHkcu comes back whole as one row.
    RegistryExport now2;
    auto comparison =
        CompareBackupWithNow({{kSettings, &backup1, &now1}, {kHkcu, &backup2, &now2}});
    std::vector<std::string> keys;
    for (const auto& change : comparison.changes) keys.push_back(change.key);
    // Rows follow the given order of keys and, within one key, byte order of the path. "Zones 2"
    // comes before "Zones\0" because a space sorts before a backslash.
    EXPECT_EQ(keys, (std::vector<std::string>{a, kSettings + "\\Zones 2", a + "\\0", kHkcu}));
    // Four additions: three subkeys of the settings key and the whole kHkcu key.
    EXPECT_EQ(comparison.addedBack, 4);
    EXPECT_EQ(comparison.differ, 0);
    EXPECT_EQ(comparison.removed, 0);
}

TEST(ComparisonSummaryTest, CountsEachKindAndSaysWhenNothingWouldChange) {
    const struct {
        int differ, addedBack, removed;
        const char* text;
    } cases[] = {
        {3, 1, 2, "3 values differ, 1 would be added back, 2 would be removed"},
        {1, 0, 0, "1 value differs"},
        {0, 2, 0, "2 would be added back"},
        {0, 0, 1, "1 would be removed"},
        {0, 0, 0, "The backup holds the current settings: restoring it would change nothing."},
    };
    // Counts of zero are left out of the summary and a count of one takes the singular. Only all
    // three at zero gives the sentence that nothing would change.
    for (const auto& c : cases) {
        BackupComparison comparison;
        comparison.differ = c.differ;
        comparison.addedBack = c.addedBack;
        comparison.removed = c.removed;
        EXPECT_EQ(ComparisonSummary(comparison), c.text);
    }
}

// Builds equal bytes with one other byte at changedAt. The npos default leaves all bytes alike,
// which lets two values part at a chosen byte.
RegistryValue Binary(std::size_t size, std::size_t changedAt = std::string::npos) {
    RegistryValue value;
    value.type = kRegBinary;
    for (std::size_t i = 0; i < size; ++i)
        value.data += static_cast<char>(i == changedAt ? 0xEE : 0x11);
    return value;
}

TEST(ShownDataTest, LongDataIsCutBetweenBytesOrCharactersAndMarked) {
    EXPECT_EQ(ShownData(Binary(3)), "hex:11,11,11");
    // 600 bytes are cut to about 100 characters at a byte boundary, followed by the cut mark and
    // the full size.
    std::string cut = ShownData(Binary(600));
    EXPECT_LE(cut.size(), 100u + 20u);
    EXPECT_TRUE(cut.starts_with("hex:11,11,")) << cut;
    EXPECT_TRUE(cut.ends_with(",11\xE2\x80\xA6 (600 bytes)")) << cut;

    RegistryValue text;
    text.type = kRegSz;
    // Eighty two-byte letters plus a terminator; the shown text must stop between two letters,
    // never inside one.
    for (int i = 0; i < 80; ++i) text.data += std::string("\xB1\x03", 2);  // Greek alpha, UTF-16
    text.data.append(2, '\0');
    std::string shown = ShownData(text);
    EXPECT_TRUE(shown.starts_with("\"\xCE\xB1")) << shown;
    EXPECT_TRUE(shown.ends_with("\xCE\xB1\xE2\x80\xA6")) << "cut between two characters: " << shown;
    EXPECT_LE(shown.size(), 100u + 3u);
}

// Two long values that part beyond what would be shown: each shows where.
TEST(ShownDataTest, TwoLongValuesThatPartLateShowWhereTheyPart) {
    RegistryValue was = Binary(600, 400);
    RegistryValue is = Binary(600);
    // Given the other side, ShownData moves its window to where the two part, here byte 400 of
    // 600, when that lies beyond what would be shown from the start.
    std::string a = ShownData(was, &is);
    std::string b = ShownData(is, &was);
    EXPECT_TRUE(
        a.starts_with("\xE2\x80\xA6"
                      "11,"))
        << a;
    // The differing byte shows in the window of the side that holds it.
    EXPECT_NE(a.find(",ee,"), std::string::npos) << a;
    EXPECT_NE(a, b);
    // The cut side still ends with the value's full size.
    EXPECT_TRUE(b.ends_with(" (600 bytes)")) << b;
    // Parting early: both start at the beginning.
    RegistryValue early = Binary(600, 2);
    // When the values part at byte 2, inside the first window, the side is shown from the start.
    EXPECT_TRUE(ShownData(early, &is).starts_with("hex:11,11,ee,"));
}

TEST(ComparisonTableOfTest, NamesTheBackupAndShowsTheDefaultValueAndAbsentSides) {
    BackupComparison comparison = CompareOne("[" + kHkcu + "]\r\n@=\"x\"\r\n", "");
    comparison = CompareOne("[" + kHkcu + "]\r\n@=\"x\"\r\n", "[" + kHkcu + "]\r\n");
    // Each row holds four texts: key, value name, backup side and now side.
    ComparisonTable table = ComparisonTableOf(comparison);
    EXPECT_EQ(ComparisonCaption("15 Jan 23 at 14:30:22"),
              "Compare: 15 Jan 23 at 14:30:22 with current settings");
    EXPECT_EQ(table.summary, "1 would be added back");
    ASSERT_EQ(table.rows.size(), 1u);
    // The default value is shown as (Default), and a side that lacks the value as (absent).
    EXPECT_EQ(table.rows[0], (std::array<std::string, 4>{kHkcu, "(Default)", "\"x\"", "(absent)"}));
}

TEST(ReadKeyTreeTest, ReadsAKeyWithEverythingBelowItAndTellsAbsentFromUnreadable) {
    FakeRegistry registry;
    registry.Import(
        ReadRegistryExport(
            Export("[" + kHkcu + "]\r\n\"a\"=\"1\"\r\n\r\n[" + kHkcu + "\\Main]\r\n\r\n[" + kHkcu +
                   "\\Main\\Deep]\r\n\"b\"=dword:00000002\r\n\r\n[" + kHkcu + "\\Gone]\r\n"))
            .content);
    // A subkey that goes between the listing and its reading is passed over.
    registry.unreadable[kHkcu + "\\Gone"] = error_code::kFileNotFound;
    // Reads the key and every key below it into the same form as an export.
    KeyReading read = ReadKeyTree(registry, kHkcu);
    ASSERT_EQ(read.state, KeyReading::State::Present);
    RegistryExport expected =
        ReadRegistryExport(Export("[" + kHkcu + "]\r\n\"a\"=\"1\"\r\n\r\n[" + kHkcu +
                                  "\\Main\\Deep]\r\n\"b\"=dword:00000002\r\n\r\n[" + kHkcu +
                                  "\\Main]\r\n"))
            .content;
    // No changes against the expected export: the reading holds the key, Main and Main\Deep with
    // their values, and Gone is left out.
    EXPECT_EQ(Rows(CompareBackupWithNow({{kHkcu, &expected, &read.content}})), std::vector<Row>{});
    EXPECT_EQ(read.content.keys.size(), 3u);

    // A key that is not found reads as absent, not as a failure.
    EXPECT_EQ(ReadKeyTree(registry, kHkcu + "\\None").state, KeyReading::State::Absent);
    registry.unreadable[kHkcu + "\\Main\\Deep"] = error_code::kAccessDenied;
    KeyReading denied = ReadKeyTree(registry, kHkcu);
    // An access error on a key deep below fails the whole reading and names that key and its
    // error.
    EXPECT_EQ(denied.state, KeyReading::State::Failed);
    EXPECT_EQ(denied.failedKey, kHkcu + "\\Main\\Deep");
    EXPECT_EQ(denied.error, error_code::kAccessDenied);
}

// The command behind the context menu.
class CompareCommandTest : public ::testing::Test, protected MirvaneRig {
  protected:
    // One backup with the note "one", whose IEhkcu.dat export holds Start Page as "a".
    void SetUp() override {
        AddBackup("230115143022", "one");
        fs.AddFile(Path("230115143022\\IEhkcu.dat"),
                   Export("[" + kHkcu + "]\r\n\"Start Page\"=\"a\"\r\n"));
        core.Load();
    }
    // The five keys now: what the exports' lines hold, nothing else.
    void SetKeysNow(const std::string& lines) {
        // Clearing first makes the registry hold only what the lines give.
        editor.registry.keys.clear();
        editor.registry.Import(ReadRegistryExport(Export(lines)).content);
    }
};

TEST_F(CompareCommandTest, ShowsTheDifferencesAndChangesNothing) {
    SetKeysNow("[" + kHkcu + "]\r\n\"Start Page\"=\"b\"\r\n\r\n[" + kSettings + "]\r\n");
    KeldorControls before = c();
    // The menu is offered for entry 0 and names that backup's folder.
    auto folder = core.ContextMenuFor(0);
    ASSERT_EQ(folder, "230115143022");
    core.CompareClick(*folder);
    ASSERT_EQ(ui.comparisons.size(), 1u);
    const ComparisonTable& table = ui.comparisons[0];
    EXPECT_EQ(ui.comparisonCaptions[0], "Compare: 15 Jan 23 at 14:30:22 with current settings");
    EXPECT_EQ(table.summary, "1 value differs, 1 would be removed");
    // The settings key exists now as an empty key while the backup has it absent, so a restore
    // would remove it. Keys absent on both sides give no row.
    EXPECT_EQ(table.rows,
              (std::vector<std::array<std::string, 4>>{{kSettings, "", "(absent)", "empty key"},
                                                       {kHkcu, "Start Page", "\"a\"", "\"b\""}}));
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_TRUE(editor.calls.empty()) << "the registry editor is never started";
    EXPECT_EQ(fs.Names(kFolder), (std::vector<std::string>{"230115143022"}));
    // The comparison leaves every control as it was.
    EXPECT_EQ(c(), before);
    EXPECT_EQ(editor.registry.reads.size(), 5u) << "the five keys, none below them";
}

TEST_F(CompareCommandTest, NoMenuWithoutAnEntryOrWhileACommandRuns) {
    // Entries outside the list, before it or past its one entry, get no menu.
    EXPECT_FALSE(core.ContextMenuFor(-1));
    EXPECT_FALSE(core.ContextMenuFor(1));
    std::optional<std::string> whileBusy = "unset";
    // Asked for during the note question of a new backup.
    ui.whileAsked = [&] { whileBusy = core.ContextMenuFor(0); };
    core.CreateNewBackupClick();  // asks for a note
    // The menu is refused while another command runs.
    EXPECT_EQ(whileBusy, std::nullopt);
    // A comparison asked for while another command runs is ignored.
    ui.whileAsked = [&] { core.CompareClick("230115143022"); };
    core.CreateNewBackupClick();
    EXPECT_TRUE(ui.comparisons.empty());
}

TEST_F(CompareCommandTest, ABackupThatFailsTheContentCheckSaysWhyWithFileAndLine) {
    fs.AddFile(Path("230115143022\\IEhkcu.dat"),
               Export("[" + kHkcu + "]\r\n\"Start Page\"=\"a\r\n"));
    core.CompareClick("230115143022");
    EXPECT_TRUE(ui.comparisons.empty());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text,
              "The backup \"15 Jan 23 at 14:30:22\" cannot be compared with the current settings: "
              "its file \"" +
                  Path("230115143022\\IEhkcu.dat") +
                  "\" is damaged: line 4 has a text without its closing quotation mark.");
    EXPECT_EQ(ui.boxes[0].icon, Icon::Error);
}

TEST_F(CompareCommandTest, AKeyThatCannotBeReadIsSaid) {
    SetKeysNow("[" + kHkcu + "]\r\n\r\n[" + kHkcu + "\\Main]\r\n");
    editor.registry.unreadable[kHkcu + "\\Main"] = error_code::kAccessDenied;
    core.CompareClick("230115143022");
    EXPECT_TRUE(ui.comparisons.empty());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text,
              "The backup \"15 Jan 23 at 14:30:22\" cannot be compared with the current settings: "
              "the registry key \"" +
                  kHkcu + "\\Main\" could not be read: Access is denied.");
}

}  // namespace
