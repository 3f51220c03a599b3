#pragma once
#include <optional>
#include <string>
#include <vector>

#include "export_reader.h"

// Two exports compared as the registry holds them once each is imported, and the
// texts a difference is shown by.

// What two exports hold once imported: the first key and value in which the found
// one differs from the expected one, in key order.
struct ExportDifference {
    enum class Kind { kKeyMissing, kKeyAdded, kValueMissing, kValueAdded, kValueChanged };
    Kind kind = Kind::kKeyMissing;
    std::string key;
    std::string value;     // empty for the default value and for a key
    std::string expected;  // the data as an export writes it; empty for a missing or added key
    std::string found;
};

std::optional<ExportDifference> CompareExports(const RegistryExport& expected,
                                               const RegistryExport& found);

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
