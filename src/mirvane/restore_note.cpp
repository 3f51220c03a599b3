#include "restore_note.h"

#include <vector>

#include "common/text_file.h"

namespace {

bool IsFolderName(const std::string& name) {
    if (name.size() != 12) return false;
    for (char c : name) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

std::string RestoreNoteText(const RestoreNote& note) {
    return JoinLines({note.restoring, note.before});
}

std::optional<RestoreNote> ReadRestoreNote(std::string_view text) {
    std::vector<std::string> lines = SplitLines(text);
    if (lines.size() != 2 || !IsFolderName(lines[0])) return std::nullopt;
    if (!lines[1].empty() && !IsFolderName(lines[1])) return std::nullopt;
    return RestoreNote{lines[0], lines[1]};
}
