#pragma once
#include <optional>
#include <set>
#include <string>

#include "registry.h"
#include "export_comparison.h"

// Whether the registry holds what an export holds once it is imported: every key
// and value of the export must be there, with the same type and the same data.
// What else the registry holds is no fault of the import: Windows writes values
// back into these keys as soon as they exist, and a reset leaves the subkeys that
// only the system may delete.
struct RegistryCheck {
    std::optional<ExportDifference> difference;  // the first key or value missing or changed
    std::string unreadableKey;                   // a key that could not be read
    ErrorCode error = 0;                         // and why
};

RegistryCheck CheckRegistryHolds(const RegistryExport& expected, Registry& registry);

// The first key of what the registry holds (a key's tree as ReadKeyTree gives it)
// that an export of that key lacks: the export was cut short. Null when none is
// missing. Values are not compared: Windows writes them back at any time.
const RegistryKey* FirstKeyNotExported(const RegistryExport& exported, const RegistryExport& now);
