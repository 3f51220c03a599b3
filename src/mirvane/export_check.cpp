/*
 * Turns an export's bytes into one problem phrase, or an empty string when the export is fit. It
 * checks, in order, for the reader's fault, a key outside the given one, a key deletion, and a
 * missing key when other keys are present.
 */
#include "export_check.h"

#include <vector>

namespace {

std::string LineText(std::size_t line) {
    return "line " + std::to_string(line);
}

}  // namespace

std::string ExportFileProblem(const std::string& bytes, const std::string& key,
                              const CodePage& ansi) {
    // Empty bytes get their own phrase here instead of the reader's header fault.
    if (bytes.empty()) return "is empty";
    return ExportProblem(ReadRegistryExport(bytes, &ansi), key);
}

std::string ExportProblem(const ExportReading& reading, const std::string& key) {
    if (reading.fault) {
        return "is damaged: " + LineText(reading.fault.line) + " " + reading.fault.problem;
    }
    const auto& keys = reading.content.keys;
    if (const RegistryKey* outside = FirstKeyOutside(reading.content, {key})) {
        return "holds at " + LineText(outside->line) + " the key \"" + outside->path +
               "\", which is not part of \"" + key + "\"";
    }
    bool holdsKey = false;
    for (const RegistryKey& each : keys) {
        if (each.deleted) {
            return "deletes at " + LineText(each.line) + " the key \"" + each.path + "\"";
        }
        // FirstKeyOutside has already put every path within the key, so a path of equal length can
        // only be the key itself, in whatever letter case.
        holdsKey = holdsKey || each.path.size() == key.size();
    }
    // Only the header: the key was absent when the backup was made.
    if (keys.empty() || holdsKey) return {};
    // Reached when the file holds keys below the key but not the key itself.
    return "does not hold the key \"" + key + "\"";
}
