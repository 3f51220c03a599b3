/*
 * Builds the fixed texts a backup run needs. These are a REGEDIT4 script that deletes each key of
 * kImportFiles that is not a reset file, the "/e" and "/s" argument strings for exporting and
 * importing, and the folder name and note made from a local time.
 */
#include "backup_texts.h"

#include <vector>

#include "common/text_file.h"

namespace {

// Keeps the last two decimal digits, so 2024 gives "24" and 7 gives "07". The value must not be
// negative, or the characters fall below '0'.
std::string TwoDigits(int value) {
    value %= 100;
    return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

}  // namespace

std::string CleanIeText() {
    // Each key line is followed by an empty line.
    std::vector<std::string> lines{"REGEDIT4", ""};
    for (const BackupFile& file : kImportFiles) {
        // Reset files name no key of their own, so they get no deletion line.
        if (file.IsReset()) continue;
        lines.push_back(std::string("[-") + file.key + "]");
        lines.push_back("");
    }
    return JoinLines(lines);
}

std::string ExportArguments(const BackupFile& key) {
    return std::string("/e ") + key.name + " \"" + key.key + "\"";
}

std::string ImportArguments(const std::string& path) {
    return "/s \"" + path + "\"";
}

// Twelve digits, year first, so names sort by time: 5 March 2024 14:07:09 gives "240305140709".
std::string BackupFolderName(const LocalTime& time) {
    return TwoDigits(time.year) + TwoDigits(time.month) + TwoDigits(time.day) +
           TwoDigits(time.hour) + TwoDigits(time.minute) + TwoDigits(time.second);
}

std::string DefaultNote(const LocalTime& time, const MonthNames& months) {
    // The month is 1-based: (1 + 11) % 12 picks abbreviation 0 and (12 + 11) % 12 picks 11. The
    // year is written in full.
    return " --- " + TwoDigits(time.day) + " " + months.abbreviations[(time.month + 11) % 12] +
           " " + std::to_string(time.year) + " - " + TwoDigits(time.hour) + ":" +
           TwoDigits(time.minute) + ":" + TwoDigits(time.second) + " ---";
}
