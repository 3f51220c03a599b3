#pragma once
#include <optional>
#include <string>
#include <string_view>

// The note a restore leaves in the program folder while it runs, so that a restore
// cut off half way (the reset imported, the exports not) is found at the next start.
// Two lines: the folder of the backup being restored, then the folder of the backup
// made just before it, or an empty line when none was made. A restore that ended
// and was told to the user adds the line "Reported:" and the lines of that box's
// text, so that the next start says what happened instead of a cut-off restore.

inline constexpr char kRestoreNoteFile[] = "Restoring.txt";

struct RestoreNote {
    std::string restoring;  // backup folder names, twelve digits
    std::string before;     // empty when no backup was made just before
    std::string reported;   // what the user was told; empty when the restore was cut off
};

std::string RestoreNoteText(const RestoreNote& note);

// nullopt when the text is not a note this program writes.
std::optional<RestoreNote> ReadRestoreNote(std::string_view text);
