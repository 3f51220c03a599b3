// The registry editor's export files, read as the editor reads them on import.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mirvane/backup_files.h"
#include "mirvane/export_comparison.h"
#include "mirvane/export_reader.h"
#include "support/utf16.h"

namespace {

// The ANSI header. kUnicodeHeader is the one UTF-16 exports carry, and the fault cases show that
// each is refused in the other encoding.
const std::string kAnsi = "REGEDIT4\r\n\r\n";
const std::string kUnicodeHeader = "Windows Registry Editor Version 5.00\r\n\r\n";
const std::string kKey = "HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer";

// One line per key and value, in file order: "[path]", "[-path]", "name=data".
std::string Summary(const RegistryExport& content) {
    // Renders content as one text that the expectations compare whole. "[-" marks a deleted key,
    // "@" stands for the default value's empty name, and "-" for a deleted value; other data is
    // written as ExportDataText gives it.
    std::string text;
    for (const auto& key : content.keys) {
        text += (key.deleted ? "[-" : "[") + key.path + "]\n";
        for (const auto& value : key.values) {
            text += (value.name.empty() ? "@" : value.name) + "=" +
                    (value.deleted ? "-" : ExportDataText(value)) + "\n";
        }
    }
    return text;
}

// line counts from 1 for a fault. The default 0 means the file must read whole, and then summary
// is compared instead of problem.
struct ReadCase {
    const char* what;
    std::string bytes;
    std::string summary;   // of a file read whole
    std::size_t line = 0;  // of the fault
    std::string problem = {};
};

void ExpectReadings(const std::vector<ReadCase>& cases) {
    for (const auto& c : cases) {
        ExportReading reading = ReadRegistryExport(c.bytes);
        // fault.line is compared in every case, so a case expecting success also fails when any
        // fault is reported.
        EXPECT_EQ(reading.fault.line, c.line) << c.what << ": " << reading.fault.problem;
        if (c.line) {
            EXPECT_EQ(reading.fault.problem, c.problem) << c.what;
        } else {
            EXPECT_EQ(Summary(reading.content), c.summary) << c.what;
        }
    }
}

TEST(ReadRegistryExportTest, ReadsEveryKindOfLineTheEditorWrites) {
    // values covers each line form: escaped text, a dword, bytes continued on an indented line
    // after ",\", an empty hex(0), the widest kind hex(ffffffff), a value deletion "=-" and a key
    // deletion "[-...]". Each section ends with an empty line.
    const std::string values = "[" + kKey +
                               "]\r\n@=\"home\"\r\n\"Text\"=\"a\\\\b \\\"c\\\" \\n\\r\"\r\n"
                               "\"Number\"=dword:0000002a\r\n\"Bytes\"=hex:01,ff,\\\r\n  10\r\n"
                               "\"None\"=hex(0):\r\n\"Large\"=hex(ffffffff):01\r\n\r\n"
                               "[" +
                               kKey + "\\Main]\r\n\"Old\"=-\r\n\r\n[-" + kKey + "\\Gone]\r\n\r\n";
    // The continued bytes come out as one list, 01,ff,10, and the text keeps its escapes as
    // written.
    const std::string summary =
        "[" + kKey +
        "]\n@=\"home\"\nText=\"a\\\\b \\\"c\\\" \\n\\r\"\nNumber=dword:0000002a\n"
        "Bytes=hex:01,ff,10\nNone=hex(0):\nLarge=hex(ffffffff):01\n[" +
        kKey + "\\Main]\nOld=-\n[-" + kKey + "\\Gone]\n";
    // The ANSI and UTF-16 encodings of the same lines must give the same summary. A key line ends
    // at its final "]", so "a]b" stays in the name. Blanks around "=" and after "dword:" are
    // dropped, and the dword is written back as eight digits. Comment lines may sit between a
    // value's continued lines. In an ANSI file each byte of a text kind given as hex widens to
    // two, so 41,00,42,00 becomes eight bytes. UTF-16 text kinds gain a closing null only when
    // they lack one.
    ExpectReadings({
        {"ANSI", kAnsi + values, summary},
        {"UTF-16", Utf16Export(kUnicodeHeader + values), summary},
        {"no key at all: an absent key's export", "REGEDIT4\r\n", ""},
        {"UTF-16, no key", Utf16Export(kUnicodeHeader), ""},
        {"a key named with a \"]\"", kAnsi + "[" + kKey + "\\a]b]\r\n\r\n",
         "[" + kKey + "\\a]b]\n"},
        {"a name with escapes", kAnsi + "[" + kKey + "]\r\n\"a\\\"b\\\\\"=\"\"\r\n\r\n",
         "[" + kKey + "]\na\"b\\=\"\"\n"},
        {"blanks around \"=\" and a comment after the data",
         kAnsi + "[" + kKey + "]\r\n\"a\" = \"x\" ;note\r\n@ =dword: 1 \r\n\r\n",
         "[" + kKey + "]\na=\"x\"\n@=dword:00000001\n"},
        {"comment lines, also between the lines of one value",
         kAnsi + "; about\r\n[" + kKey +
             "]\r\n#x\r\n\"h\"=hex:01,\\\r\n;c\r\n\r\n   ;c\r\n"
             "02,03\r\n\r\n",
         "[" + kKey + "]\nh=hex:01,02,03\n"},
        {"lone CR and lone LF end lines too", "REGEDIT4\r[" + kKey + "]\n\"a\"=\"b\"\r\r",
         "[" + kKey + "]\na=\"b\"\n"},
        // What the editor stores for text kinds given as bytes, measured under Wine.
        {"ANSI text kinds become UTF-16 with their end",
         kAnsi + "[" + kKey +
             "]\r\n\"t\"=hex(2):41,00,42,00\r\n\"m\"=hex(7):41,00,00,00\r\n"
             "\"s\"=hex(1):41\r\n\r\n",
         "[" + kKey +
             "]\nt=hex(2):41,00,00,00,42,00,00,00\nm=hex(7):41,00,00,00,00,00,00,00\n"
             "s=\"A\"\n"},
        {"UTF-16 text kinds get their end",
         Utf16Export(kUnicodeHeader + "[" + kKey +
                     "]\r\n\"t\"=hex(2):41,00\r\n\"u\"=hex(2):41,00,00,00\r\n\r\n"),
         "[" + kKey + "]\nt=hex(2):41,00,00,00\nu=hex(2):41,00,00,00\n"},
    });
}

TEST(ReadRegistryExportTest, KeepsWhatIsNotAscii) {
    // The key ends in a lone high surrogate, and the data holds a character beyond the Basic
    // Multilingual Plane, which u"" stores as a surrogate pair.
    std::u16string text =
        u"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Ż\xD800]\r\n"
        u"\"Ł\"=\"\U0001F600\"\r\n\r\n";
    ExportReading reading = ReadRegistryExport(Utf16Export(text));
    ASSERT_FALSE(reading.fault) << reading.fault.problem;
    ASSERT_EQ(reading.content.keys.size(), 1u);
    // Paths and names come out as UTF-8. The lone surrogate is kept in its three-byte form ED A0
    // 80 instead of being refused or replaced.
    EXPECT_EQ(reading.content.keys[0].path, "HKEY_CURRENT_USER\\\xC5\xBB\xED\xA0\x80");
    EXPECT_EQ(reading.content.keys[0].values[0].name, "\xC5\x81");
    // Data keeps its UTF-16LE bytes: the pair, each unit low byte first, then the two-byte null,
    // six bytes in all.
    EXPECT_EQ(reading.content.keys[0].values[0].data, std::string("\x3D\xD8\x00\xDE\0\0", 6));
}

TEST(ReadRegistryExportTest, NamesTheLineOfAnythingTheEditorWouldReadOtherwise) {
    const std::string key = "[" + kKey + "]\r\n";
    ExpectReadings({
        {"empty file", "", "", 1, "is not the header of the registry editor's export"},
        {"no header", key + "\r\n", "", 1, "is not the header of the registry editor's export"},
        {"the older editor's header, whose lines set values",
         "REGEDIT\r\nHKEY_CLASSES_ROOT\\x = y\r\n", "", 1,
         "is not the header of the registry editor's export"},
        {"blanks before the header", "  REGEDIT4\r\n", "", 1,
         "is not the header of the registry editor's export"},
        {"version 5 header in ANSI", kUnicodeHeader + key + "\r\n", "", 1,
         "is not the header of the registry editor's export"},
        {"ANSI header in UTF-16", Utf16Export(kAnsi + key + "\r\n"), "", 1,
         "is not the header of the registry editor's export"},
        {"UTF-16 cut in a character", Utf16Export(kUnicodeHeader + key + "\r\n") + "x", "", 4,
         "ends in the middle of a character: cut short"},
        {"no empty line after the last key", kAnsi + key + "\"a\"=\"b\"\r\n", "", 4,
         "ends before its last key does: cut short"},
        {"cut in a line", kAnsi + key + "\"a\"=dword:0000", "", 4,
         "ends before its last key does: cut short"},
        {"cut in a value that goes on", kAnsi + key + "\"a\"=hex:01,\\\r\n", "", 4,
         "ends inside a value that goes on"},
        {"a NUL", kAnsi + key + std::string("\"a\"=\"\0\"\r\n\r\n", 10), "", 4,
         "holds a NUL character"},
        {"a line of something else", kAnsi + key + "Text=1\r\n\r\n", "", 4,
         "is not a key, a value or a comment"},
        {"no closing bracket", kAnsi + "[" + kKey + "\r\n\r\n", "", 3,
         "has a key without its closing \"]\""},
        {"text after the key", kAnsi + "[" + kKey + "] x\r\n\r\n", "", 3,
         "has text after the key's closing \"]\""},
        {"a blank before the name", kAnsi + "[ " + kKey + "]\r\n\r\n", "", 3,
         "has a key name the registry editor passes over"},
        {"a blank before a deleted name", kAnsi + "[- " + kKey + "]\r\n\r\n", "", 3,
         "has a key name the registry editor passes over"},
        {"an empty name", kAnsi + "[]\r\n\r\n", "", 3,
         "has a key name the registry editor passes over"},
        {"a short root name", kAnsi + "[HKCU\\Software]\r\n\r\n", "", 3,
         "has a key outside the registry's root keys"},
        {"a root name run on", kAnsi + "[HKEY_CURRENT_USERS\\Software]\r\n\r\n", "", 3,
         "has a key outside the registry's root keys"},
        {"two backslashes", kAnsi + "[HKEY_CURRENT_USER\\Software\\\\Microsoft]\r\n\r\n", "", 3,
         "has a key name with an empty part"},
        {"a backslash at the end", kAnsi + "[" + kKey + "\\]\r\n\r\n", "", 3,
         "has a key name with an empty part"},
        {"a value before any key", kAnsi + "\"a\"=\"b\"\r\n" + key + "\r\n", "", 3,
         "has a value before any key"},
        {"a value under a deletion", kAnsi + "[-" + kKey + "]\r\n\"a\"=\"b\"\r\n\r\n", "", 4,
         "has a value under a key it deletes"},
        {"no \"=\"", kAnsi + key + "\"a\" \"b\"\r\n\r\n", "", 4, "has a value without \"=\""},
        {"an escape the editor only warns about", kAnsi + key + "\"a\"=\"\\q\"\r\n\r\n", "", 4,
         "has an escape the registry editor does not know"},
        {"an escaped NUL", kAnsi + key + "\"a\"=\"x\\0\"\r\n\r\n", "", 4,
         "has an escape the registry editor does not know"},
        {"an open text", kAnsi + key + "\"a\"=\"b\r\n\r\n", "", 4,
         "has a text without its closing quotation mark"},
        {"an open name", kAnsi + key + "\"a=\"b\r\n\r\n", "", 4, "has a value without \"=\""},
        {"text after a text", kAnsi + key + "\"a\"=\"b\" c\r\n\r\n", "", 4,
         "has text after the value"},
        {"text after a deletion", kAnsi + key + "\"a\"=-c\r\n\r\n", "", 4,
         "has text after a deletion"},
        {"DWORD in capitals", kAnsi + key + "\"a\"=DWORD:00000001\r\n\r\n", "", 4,
         "has a value the registry editor does not read"},
        {"nine digits", kAnsi + key + "\"a\"=dword:000000001\r\n\r\n", "", 4,
         "has a dword that is not 1 to 8 hex digits"},
        {"0x", kAnsi + key + "\"a\"=dword:0x1\r\n\r\n", "", 4,
         "has a dword that is not 1 to 8 hex digits"},
        {"no digits", kAnsi + key + "\"a\"=dword:\r\n\r\n", "", 4,
         "has a dword that is not 1 to 8 hex digits"},
        {"a blank before a comma", kAnsi + key + "\"a\"=hex:01 ,02\r\n\r\n", "", 4,
         "has bytes that are not hex pairs separated by commas"},
        {"three digits", kAnsi + key + "\"a\"=hex:001\r\n\r\n", "", 4,
         "has bytes that are not hex pairs separated by commas"},
        {"a backslash without its comma", kAnsi + key + "\"a\"=hex:01\\\r\n  02\r\n\r\n", "", 4,
         "has bytes that are not hex pairs separated by commas"},
        {"a kind without its colon", kAnsi + key + "\"a\"=hex(2)41\r\n\r\n", "", 4,
         "has a value kind the registry editor does not read"},
        {"a kind of nine digits", kAnsi + key + "\"a\"=hex(100000000):\r\n\r\n", "", 4,
         "has a value kind of more than 8 hex digits"},
        {"a key line where the bytes go on",
         kAnsi + key + "\"a\"=hex:01,\\\r\n[HKEY_LOCAL_MACHINE\\Software]\r\n\r\n", "", 5,
         "breaks off a value that goes on from the line before"},
    });
}

TEST(FirstKeyOutsideTest, RefusesEveryKeyLineOutsideTheFiveKeysInAnySpellingTheEditorObeys) {
    // five holds each key of kBackupFileTable whose text is not empty; *file.key reads the first
    // character, so an entry with an empty key is skipped.
    std::vector<std::string_view> five;
    for (const auto& file : kBackupFileTable) {
        if (*file.key) five.push_back(file.key);
    }
    const struct {
        const char* what;
        std::string lines;    // after the header, each key followed by an empty line
        std::string outside;  // the first key outside, empty when none
    } cases[] = {
        {"the key itself", "[" + kKey + "]", ""},
        {"a key below", "[" + kKey + "\\Main\\Sub]", ""},
        {"other letter case", "[hkey_current_user\\SOFTWARE\\microsoft\\internet explorer\\x]", ""},
        {"the reset file's deletions",
         "[-HKEY_USERS\\.DEFAULT\\Software\\Microsoft\\Internet Explorer]\r\n\r\n"
         "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Internet Settings]",
         ""},
        {"a longer name beside it", "[" + kKey + " 2]", kKey + " 2"},
        {"the key above", "[HKEY_CURRENT_USER\\Software\\Microsoft]",
         "HKEY_CURRENT_USER\\Software\\Microsoft"},
        {"a root alone", "[HKEY_CURRENT_USER]", "HKEY_CURRENT_USER"},
        {"a deletion outside", "[" + kKey + "]\r\n\r\n[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes]",
         "HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes"},
        {"blanks before the bracket", "[" + kKey + "]\r\n\r\n  [HKEY_LOCAL_MACHINE\\SYSTEM]",
         "HKEY_LOCAL_MACHINE\\SYSTEM"},
        {"a tab before the bracket", "\t[-HKEY_CURRENT_USER\\Software]",
         "HKEY_CURRENT_USER\\Software"},
        {"hidden after a lone CR in a value line",
         "[" + kKey + "]\r\n\"a\"=\"b\"\r[HKEY_CLASSES_ROOT\\exefile]",
         "HKEY_CLASSES_ROOT\\exefile"},
    };
    for (const auto& c : cases) {
        // Each case gets the ANSI header and a closing empty line. The read must succeed, so that
        // FirstKeyOutside sees every key line, deletions included.
        ExportReading reading = ReadRegistryExport(kAnsi + c.lines + "\r\n\r\n");
        ASSERT_FALSE(reading.fault) << c.what << ": " << reading.fault.problem;
        // Null means every key lies at or under an entry of five, in any letter case. "Internet
        // Explorer 2" is outside because a name must match up to a backslash, not just begin the
        // same. Blanks or a tab before "[", and a key after a lone CR, still count as key lines.
        const RegistryKey* outside = FirstKeyOutside(reading.content, five);
        EXPECT_EQ(outside ? outside->path : "", c.outside) << c.what;
    }
}

TEST(DescribeDifferenceTest, DescribesADifferenceInOneSentence) {
    using Kind = ExportDifference::Kind;
    const std::string main = kKey + "\\Main";
    const struct {
        ExportDifference difference;
        std::string text;
    } cases[] = {
        {{Kind::kKeyMissing, main, "", "", ""}, "the key \"" + main + "\" is missing"},
        {{Kind::kValueMissing, main, "Start Page", "\"x\"", ""},
         "the value \"Start Page\" of the key \"" + main + "\" is missing: it should be \"x\""},
        {{Kind::kValueChanged, main, "a", "dword:00000001", "hex:" + std::string(70, '0')},
         "the value \"a\" of the key \"" + main + "\" is hex:" + std::string(56, '0') +
             "... (cut) instead of dword:00000001"},
    };
    // Found data too long is cut. "hex:" and 70 zeros show as "hex:" and the first 56 zeros, 60
    // characters in all, then "... (cut)"; the short expected text is shown whole.
    for (const auto& c : cases) EXPECT_EQ(DescribeDifference(c.difference), c.text);
}

}  // namespace
