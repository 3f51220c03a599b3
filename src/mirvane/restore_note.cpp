/*
 * Writes and reads the restore note: two folder-name lines, then, optionally, a marker line
 * followed by the reported text split into lines. ReadRestoreNote accepts only that shape and
 * rebuilds the reported text with CRLF between its lines.
 */
#include "restore_note.h"

#include <vector>

#include "backup_scan.h"
#include "common/text_file.h"

namespace {

constexpr char kReported[] = "Reported:";

}  // namespace

std::string RestoreNoteText(const RestoreNote& note) {
    std::vector<std::string> lines{note.restoring, note.before};
    if (!note.reported.empty()) {
        lines.push_back(kReported);
        for (std::string& line : SplitLines(note.reported)) lines.push_back(std::move(line));
    }
    return JoinLines(lines);
}

std::optional<RestoreNote> ReadRestoreNote(std::string_view text) {
    std::vector<std::string> lines = SplitLines(text);
    // The first line must be a backup folder name; the second is either empty or one too.
    if (lines.size() < 2 || !IsBackupFolderName(lines[0])) return std::nullopt;
    if (!lines[1].empty() && !IsBackupFolderName(lines[1])) return std::nullopt;
    RestoreNote note{lines[0], lines[1], {}};
    if (lines.size() == 2) return note;
    // What was reported, line by line; a box's text never ends with a line end.
    if (lines.size() < 4 || lines[2] != kReported) return std::nullopt;
    for (std::size_t i = 3; i < lines.size(); ++i) {
        if (i > 3) note.reported += kCrLf;
        note.reported += lines[i];
    }
    return note;
}
