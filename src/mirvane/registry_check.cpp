/*
 * Checks keys against the live registry through the Registry interface. TestKey sorts one read
 * into present, absent or failed. CheckRegistryHolds reads each imported key in turn and stops at
 * the first missing key, missing value, changed value or unreadable key. FirstKeyNotExported
 * compares the key paths of two exports without regard to ASCII letter case.
 */
#include "registry_check.h"

#include <map>

#include "letter_case.h"

KeyTest TestKey(Registry& registry, const std::string& path) {
    RegistryKeyContent content;
    ErrorCode code = registry.ReadKey(path, content);
    // ReadKey gives zero on success. Only kFileNotFound counts as absent; any other code is kept
    // as a failure.
    if (!code) return {KeyTest::State::Present, 0};
    if (code == error_code::kFileNotFound) return {KeyTest::State::Absent, 0};
    return {KeyTest::State::Failed, code};
}

RegistryCheck CheckRegistryHolds(const RegistryExport& expected, Registry& registry) {
    using Kind = ExportDifference::Kind;
    for (const ImportedKey& key : ImportedKeys(expected)) {
        RegistryKeyContent found;
        // Only the values read are used; subkeys are not compared.
        if (ErrorCode code = registry.ReadKey(key.path, found)) {
            if (code == error_code::kFileNotFound) {
                return {ExportDifference{Kind::kKeyMissing, key.path, {}, {}, {}}, {}, 0};
            }
            return {std::nullopt, key.path, code};
        }
        std::map<std::string, const RegistryValue*> byName;
        // Names are folded, so "Foo" and "foo" match. Of two values whose names fold alike, the
        // later one holds the map entry.
        for (const RegistryValue& value : found.values) byName[Folded(value.name)] = &value;
        for (const RegistryValue* value : key.values) {
            auto there = byName.find(Folded(value->name));
            if (there == byName.end()) {
                return {ExportDifference{
                            Kind::kValueMissing, key.path, value->name, ExportDataText(*value), {}},
                        {},
                        0};
            }
            const RegistryValue& have = *there->second;
            // Type and bytes must both match: the same bytes under another type count as changed.
            if (have.type != value->type || have.data != value->data) {
                return {ExportDifference{Kind::kValueChanged, key.path, value->name,
                                         ExportDataText(*value), ExportDataText(have)},
                        {},
                        0};
            }
        }
    }
    // Nothing found: no difference, no unreadable key, error 0.
    return {};
}

const RegistryKey* FirstKeyNotExported(const RegistryExport& exported, const RegistryExport& now) {
    std::set<std::string> paths;
    for (const RegistryKey& key : exported.keys) {
        // Keys the export deletes are left out, so such a key present now counts as not exported.
        if (!key.deleted) paths.insert(Folded(key.path));
    }
    for (const RegistryKey& key : now.keys) {
        // The result points into now and is valid only while now lives.
        if (!paths.count(Folded(key.path))) return &key;
    }
    return nullptr;
}
