// The note a running restore leaves in the program folder.
#include <gtest/gtest.h>

#include "mirvane/restore_note.h"

namespace {

// Writing a note fills the lines in order: the restored backup, then the backup made just before,
// which is empty when none was made, then any report.
TEST(RestoreNoteTest, ReadsBackWhatItWritesAndNothingElse) {
    EXPECT_EQ(RestoreNoteText({"230115143022", "230301120000", ""}),
              "230115143022\r\n230301120000\r\n");
    // An empty report adds no Reported section, so the note ends after the blank second line.
    EXPECT_EQ(RestoreNoteText({"230115143022", "", ""}), "230115143022\r\n\r\n");
    // A restore that was told: the box's text after its own line, line by line.
    EXPECT_EQ(RestoreNoteText({"230115143022", "", "The key\r\n\"K\" is missing."}),
              "230115143022\r\n\r\nReported:\r\nThe key\r\n\"K\" is missing.\r\n");

    // read tells whether ReadRestoreNote yields a note. The failing cases reject a missing or
    // lower-case marker line, a first line that is not twelve digits, a second line of ten digits,
    // a cut-short note and a stray third line.
    const struct {
        const char* text;
        bool read;
        const char* restoring;
        const char* before;
        const char* reported = "";
    } cases[] = {
        {"230115143022\r\n230301120000\r\n", true, "230115143022", "230301120000"},
        {"230115143022\r\n\r\n", true, "230115143022", ""},
        {"230115143022\r\n230301120000\r\nReported:\r\nOne.\r\n\r\n230101000000\r\n", true,
         "230115143022", "230301120000", "One.\r\n\r\n230101000000"},
        {"230115143022\r\n\r\nReported:\r\n", false, "", ""},  // nothing told
        {" 23011514302\r\n\r\n", false, "", ""},
        {"230115143022\r\n\r\nreported:\r\nOne.\r\n", false, "", ""},
        {"", false, "", ""},
        {"230115143022\r\n", false, "", ""},  // cut short
        {"230115143022\r\n2303011200\r\n", false, "", ""},
        {"..\\Windows\r\n\r\n", false, "", ""},
        {"230115143022\r\n230301120000\r\nmore\r\n", false, "", ""},
    };
    for (const auto& c : cases) {
        auto note = ReadRestoreNote(c.text);
        // The fields are compared only for a note that was read.
        ASSERT_EQ(note.has_value(), c.read) << c.text;
        if (!note) continue;
        EXPECT_EQ(note->restoring, c.restoring);
        EXPECT_EQ(note->before, c.before);
        EXPECT_EQ(note->reported, c.reported);
    }
}

}  // namespace
