#pragma once
#include <optional>
#include <string>

// The registry editor's exports as a backup holds them: read whole before a backup
// is listed and before a restore lets them at the registry, and compared with the
// keys exported again once a restore has run.

// Empty when the bytes are an export of the key, or of nothing for a key that was
// absent; otherwise what is wrong, to follow the file's name ("is empty", "is
// damaged: line 7 has ...", "holds the key ..., which is not part of ...").
std::string ExportFileProblem(const std::string& bytes, const std::string& key);

// Empty when the key as exported again holds what the backup's export of it holds;
// nullopt for the new export means the editor wrote none, as for an absent key.
// Otherwise one sentence naming the first key and value that differ and how.
std::string RestoredDifference(const std::string& backupBytes,
                               const std::optional<std::string>& exportedAgain,
                               const std::string& key);
