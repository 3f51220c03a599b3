#pragma once
#include <string>

#include "common/kit_text.h"
#include "export_reader.h"

// The registry editor's exports as a backup holds them: read whole before a backup
// is listed and before a restore lets them at the registry.

// Empty when the bytes are an export of the key, or of nothing for a key that was
// absent; otherwise what is wrong, to follow the file's name ("is empty", "is
// damaged: line 7 has ...", "holds the key ..., which is not part of ...").
// `ansi`: the system's code page, which a "REGEDIT4" export is written in.
std::string ExportFileProblem(const std::string& bytes, const std::string& key,
                              const CodePage& ansi);

// The same for the reading of an export that is not empty.
std::string ExportProblem(const ExportReading& reading, const std::string& key);
