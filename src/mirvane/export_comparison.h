#pragma once
#include <string>
#include <vector>

#include "export_reader.h"

// Two exports compared as the registry holds them once each is imported, and the
// texts a difference is shown by.

// The first key or value in which the registry differs from what an export holds
// once imported.
struct ExportDifference {
    enum class Kind { kKeyMissing, kValueMissing, kValueChanged };
    Kind kind = Kind::kKeyMissing;
    std::string key;
    std::string value;     // empty for the default value and for a key
    std::string expected;  // the data as an export writes it; empty for a missing key
    std::string found;
};

// A key as an export leaves it once imported onto nothing: later lines win, and a
// deletion takes a key with everything below it. Values in the order of their
// names, without letter case.
struct ImportedKey {
    std::string path;
    std::vector<const RegistryValue*> values;  // into the export
};

// Every key the export leaves, in the order of their paths.
std::vector<ImportedKey> ImportedKeys(const RegistryExport& content);

// A value's data as an export line writes it after the "=".
std::string ExportDataText(const RegistryValue& value);

// One sentence for a box, such as: the value "Start Page" of the key "...\Main" is
// "x" instead of "y".
std::string DescribeDifference(const ExportDifference& difference);
