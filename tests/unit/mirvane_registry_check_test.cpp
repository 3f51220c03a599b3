// The check of a restored key: every key and value the backup holds must be in the
// registry with the same type and data; what else the registry holds is no fault.
#include <gtest/gtest.h>

#include "doubles/mirvane_doubles.h"
#include "mirvane/box_text.h"
#include "mirvane/registry_check.h"

namespace {

// The root of every key the backup below holds; the expected differences name keys under this
// spelling, while the registry may hold them in another letter case.
const std::string kKey = "HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer";
const std::string kUnicode = "Windows Registry Editor Version 5.00\r\n\r\n";

// UTF-16LE with its byte-order mark, as the editor writes its exports.
std::string Utf16File(const std::string& utf8) {
    // Decodes the UTF-8 input one sequence at a time and stores each code point in one char16_t,
    // so the input is kept to characters that fit a single UTF-16 unit.
    std::u16string text;
    for (std::size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        std::uint32_t code = c;
        // The lead byte gives the count of continuation bytes: 0xF0 and above three, 0xE0 and
        // above two, 0xC0 and above one, and below that none, as for ASCII.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        // The mask keeps the lead byte's payload bits. For "é", C3 A9: extra is 1, so code is 0xC3
        // & 0x1F = 0x03; the loop then gives 0x03 << 6 | (0xA9 & 0x3F) = 0xC0 | 0x29 = 0xE9.
        if (extra) code = c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) code = code << 6 | (utf8[i + k] & 0x3F);
        i += 1 + extra;
        text += static_cast<char16_t>(code);
    }
    // The FF FE byte-order mark comes first, and each unit follows it low byte first, which is
    // little-endian order.
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) bytes += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    return bytes;
}

// The bytes the registry holds for a text value: UTF-16LE and its closing null.
std::string Sz(const std::u16string& text) {
    std::string bytes;
    for (char16_t c : text) bytes += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    // The two zero bytes are the UTF-16 null. Sz(u"home") is 8 bytes of text plus 2, so 10 bytes,
    // and Sz(u"") is just the 2.
    return bytes + std::string(2, '\0');
}

// The registry as the editor leaves it after importing the backup below.
void Imported(FakeRegistry& registry) {
    // Each Set gives a value's name, a flag, its type and its bytes, matching one value line of
    // kBackup. The empty name is the key's default value, which the export writes as @.
    registry.Set(kKey, {"", false, kRegSz, Sz(u"home"), 0});
    registry.Set(kKey, {"Empty", false, kRegSz, Sz(u""), 0});
    registry.Set(kKey, {"Path", false, kRegExpandSz, Sz(u"%TEMP%"), 0});
    // Sz(u"a") + Sz(u"") gives 61 00 00 00 00 00. These are the six bytes of "List" in kBackup:
    // the string, its null, and the empty string's null that ends the list.
    registry.Set(kKey, {"List", false, kRegMultiSz, Sz(u"a") + Sz(u""), 0});
    // Type 11 is hex(b) of kBackup written in decimal; its eight bytes are stored as given.
    registry.Set(kKey, {"Quad", false, 11, std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8), 0});
    registry.Set(kKey, {"Blob", false, kRegBinary, std::string("\x00\xFF\x10", 3), 0});
    // No bytes at all, matching "Nothing"=hex: with no pairs.
    registry.Set(kKey, {"Nothing", false, kRegBinary, "", 0});
    registry.Set(kKey + "\\Main", {"Café", false, kRegSz, Sz(u"Ελληνικά"), 0});
    // 0x2A as four little-endian bytes, the registry form of dword:0000002a.
    registry.Set(kKey + "\\Main", {"Count", false, kRegDword, std::string("\x2A\0\0\0", 4), 0});
    // Make creates the key without values, matching the empty last section of kBackup; deleting it
    // gives the kKeyMissing case below.
    registry.Make(kKey + "\\Κλειδί");
}

// The export is in the editor's UTF-16 form, so non-ASCII names and data go through that reading
// path. The "Blob" bytes run over two lines through a trailing backslash, and each key section
// ends with an empty line.
const std::string kBackup =
    Utf16File(kUnicode + "[" + kKey +
              "]\r\n@=\"home\"\r\n\"Empty\"=\"\"\r\n"
              "\"Path\"=hex(2):25,00,54,00,45,00,4d,00,50,00,25,00,00,00\r\n"
              "\"List\"=hex(7):61,00,00,00,00,00\r\n"
              "\"Quad\"=hex(b):01,02,03,04,05,06,07,08\r\n"
              "\"Blob\"=hex:00,ff,\\\r\n  10\r\n\"Nothing\"=hex:\r\n\r\n[" +
              kKey + "\\Main]\r\n\"Café\"=\"Ελληνικά\"\r\n\"Count\"=dword:0000002a\r\n\r\n[" +
              kKey + "\\Κλειδί]\r\n\r\n");

TEST(CheckRegistryHoldsTest, NamesTheFirstKeyOrValueOfTheBackupThatIsMissingOrDiffers) {
    using Kind = ExportDifference::Kind;
    const struct {
        const char* what;
        std::function<void(FakeRegistry&)> change;
        // nullopt means the check must find nothing; otherwise every field of the reported
        // difference is compared.
        std::optional<ExportDifference> difference;
    } cases[] = {
        {"as imported", [](FakeRegistry&) {}, std::nullopt},
        {"more beside it: a value, a subkey, Windows' own",
         [](FakeRegistry& r) {
             // Only what the backup holds is looked for, so an extra value, a deeper subkey and a
             // new key under kKey change nothing.
             r.Set(kKey, {"Added", false, kRegSz, Sz(u"x"), 0});
             r.Set(kKey + "\\Main\\Wpad", {"WpadDecision", false, kRegDword, "\0\0\0\0", 0});
             r.Make(kKey + "\\ZoneMap");
         },
         std::nullopt},
        {"a key in another letter case",
         [](FakeRegistry& r) {
             // The values are copied before Delete removes the key, then set again under "MAIN".
             // keys is indexed through Folded, and the check must still find the backup's "Main".
             auto values = r.keys[FakeRegistry::Folded(kKey + "\\Main")].values;
             r.Delete(kKey + "\\Main");
             for (auto& v : values) r.Set(kKey + "\\MAIN", v);
         },
         std::nullopt},
        {"a key missing", [](FakeRegistry& r) { r.Delete(kKey + "\\Κλειδί"); },
         ExportDifference{Kind::kKeyMissing, kKey + "\\Κλειδί", {}, {}, {}}},
        {"the default value missing",
         [](FakeRegistry& r) {
             // Erasing the first value removes the default, the first Set in Imported. The
             // expected text is the backup's quoted "home", and found is left empty.
             r.keys[FakeRegistry::Folded(kKey)].values.erase(
                 r.keys[FakeRegistry::Folded(kKey)].values.begin());
         },
         ExportDifference{Kind::kValueMissing, kKey, "", "\"home\"", {}}},
        {"a type changed",
         [](FakeRegistry& r) {
             // The bytes stay the same under another type. Found is shown in the hex(2) form of
             // the new type, with the UTF-16LE bytes and their null, while expected keeps the
             // backup's quoted text.
             r.Set(kKey + "\\Main", {"Café", false, kRegExpandSz, Sz(u"Ελληνικά"), 0});
         },
         ExportDifference{Kind::kValueChanged, kKey + "\\Main", "Café", "\"Ελληνικά\"",
                          "hex(2):95,03,bb,03,bb,03,b7,03,bd,03,b9,03,ba,03,ac,03,00,00"}},
        {"data changed",
         [](FakeRegistry& r) {
             // One unit up, 0x2B against 0x2A, shown in dword form on both sides.
             r.Set(kKey + "\\Main", {"Count", false, kRegDword, std::string("\x2B\0\0\0", 4), 0});
         },
         ExportDifference{Kind::kValueChanged, kKey + "\\Main", "Count", "dword:0000002a",
                          "dword:0000002b"}},
        {"an empty string that is not empty",
         [](FakeRegistry& r) {
             r.Set(kKey, {"Empty", false, kRegSz, Sz(u" "), 0});
         },
         ExportDifference{Kind::kValueChanged, kKey, "Empty", "\"\"", "\" \""}},
        {"a multi-string without its last null",
         [](FakeRegistry& r) {
             // Without the extra Sz(u"") the list loses its closing two zero bytes, so found is
             // four bytes against the backup's six.
             r.Set(kKey, {"List", false, kRegMultiSz, Sz(u"a"), 0});
         },
         ExportDifference{Kind::kValueChanged, kKey, "List", "hex(7):61,00,00,00,00,00",
                          "hex(7):61,00,00,00"}},
        {"a binary value short of a byte",
         [](FakeRegistry& r) {
             r.Set(kKey, {"Blob", false, kRegBinary, std::string("\0\xFF", 2), 0});
         },
         ExportDifference{Kind::kValueChanged, kKey, "Blob", "hex:00,ff,10", "hex:00,ff"}},
    };
    // The backup is read once and shared by every case; each case builds a fresh FakeRegistry, so
    // no change carries over to the next.
    ExportReading backup = ReadRegistryExport(kBackup);
    // fault converts to true when reading failed, and problem then says why.
    ASSERT_FALSE(backup.fault) << backup.fault.problem;
    for (const auto& c : cases) {
        FakeRegistry registry;
        Imported(registry);
        c.change(registry);
        RegistryCheck check = CheckRegistryHolds(backup.content, registry);
        // unreadableKey stays empty when every key could be read, and that includes the cases with
        // a difference.
        EXPECT_TRUE(check.unreadableKey.empty()) << c.what;
        ASSERT_EQ(check.difference.has_value(), c.difference.has_value()) << c.what;
        if (!c.difference) continue;
        EXPECT_EQ(check.difference->kind, c.difference->kind) << c.what;
        EXPECT_EQ(check.difference->key, c.difference->key) << c.what;
        EXPECT_EQ(check.difference->value, c.difference->value) << c.what;
        EXPECT_EQ(check.difference->expected, c.difference->expected) << c.what;
        EXPECT_EQ(check.difference->found, c.difference->found) << c.what;
    }
}

TEST(CheckRegistryHoldsTest, AKeyThatCannotBeReadIsNamedWithWindowsError) {
    FakeRegistry registry;
    Imported(registry);
    // A read of Main fails with the access-denied code. The check names that key and its error
    // instead of a difference, even though Main's values are present.
    registry.unreadable[kKey + "\\Main"] = error_code::kAccessDenied;
    RegistryCheck check = CheckRegistryHolds(ReadRegistryExport(kBackup).content, registry);
    EXPECT_FALSE(check.difference);
    EXPECT_EQ(check.unreadableKey, kKey + "\\Main");
    EXPECT_EQ(check.error, error_code::kAccessDenied);
}

// A backup of a key that was absent holds nothing, so nothing can be missing.
TEST(CheckRegistryHoldsTest, AnExportOfNothingAsksNothing) {
    FakeRegistry registry;
    EXPECT_FALSE(
        CheckRegistryHolds(ReadRegistryExport("REGEDIT4\r\n").content, registry).difference);
    // reads records each access to the fake registry; an empty list means the check returned
    // before reading anything.
    EXPECT_TRUE(registry.reads.empty());
}

}  // namespace

namespace {

// The width bounds a run of characters between blanks, not a whole line, and breaks are "\r\n".
// With width 20 the quoted path breaks after "USER\" at 19 characters and after "Microsoft\" at 19
// more, since the next backslash would pass 20. Without a backslash the break falls at the width
// itself.
TEST(WithLineBreaksTest, BreaksLongRunsAfterABackslashOrAtTheWidth) {
    const struct {
        const char* what;
        std::size_t width;
        std::string text;
        std::string broken;
    } cases[] = {
        {"short words stay", 60, "the key \"a\\b\" is missing", "the key \"a\\b\" is missing"},
        {"a path, after its backslashes", 20, "\"HKEY_CURRENT_USER\\Software\\Microsoft\\Internet",
         "\"HKEY_CURRENT_USER\\\r\nSoftware\\Microsoft\\\r\nInternet"},
        {"no backslash: at the width", 4, "abcdefghij", "abcd\r\nefgh\r\nij"},
        {"characters, not bytes", 4, "ααααα ββββββββ", "αααα\r\nα ββββ\r\nββββ"},
        {"a blank starts afresh", 4, "abcd efgh", "abcd efgh"},
    };
    // Widths count characters, so the two-byte Greek letters break after 4 letters, not after 4
    // bytes.
    for (const auto& c : cases) EXPECT_EQ(WithLineBreaks(c.text, c.width), c.broken) << c.what;
}

}  // namespace
