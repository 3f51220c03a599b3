/*
 * Replays an export the way an import would leave the registry, keyed by folded paths and names.
 * It also writes values and differences as text for an export line or a box. Imported builds that
 * state from the export's lines in file order. ImportedKeys flattens it in path order, holding
 * pointers into the export, so the export must outlive the result. DescribeDifference bounds long
 * data text to 60 bytes.
 */
#include "export_comparison.h"

#include <map>

#include "letter_case.h"
#include "utf16_text.h"

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// Two lowercase digits, high half first: byte 0x3A gives "3a".
std::string Hex2(unsigned char byte) {
    return {kHexDigits[byte >> 4], kHexDigits[byte & 15]};
}

// Keys and values once the whole file is imported: later lines win, deletions take
// a key with everything below it.
struct KeyState {
    std::string path;
    std::map<std::string, const RegistryValue*> values;  // by folded name
};
using State = std::map<std::string, KeyState>;  // by folded path

// Map order is folded-path order, which ImportedKeys passes on.
State Imported(const RegistryExport& content) {
    State state;
    for (const RegistryKey& key : content.keys) {
        std::string folded = Folded(key.path);
        if (key.deleted) {
            // "\" and "]" are neighbours, so the keys below form one range.
            state.erase(folded);
            // Every path starting with folded + "\\" sorts before folded + "]". So deleting "x"
            // takes "x\\y" but leaves "xy" and "x y".
            state.erase(state.lower_bound(folded + "\\"), state.lower_bound(folded + "]"));
            continue;
        }
        KeyState& target = state[folded];
        // The first spelling of a path is kept; later lines differing only in letter case merge
        // into it.
        if (target.path.empty()) target.path = key.path;
        for (const RegistryValue& value : key.values) {
            std::string name = Folded(value.name);
            if (value.deleted) {
                target.values.erase(name);
            } else {
                // A later line for the same folded name replaces the pointer, so the last
                // assignment wins.
                target.values[name] = &value;
            }
        }
    }
    return state;
}

}  // namespace

std::vector<ImportedKey> ImportedKeys(const RegistryExport& content) {
    std::vector<ImportedKey> keys;
    for (const auto& [folded, key] : Imported(content)) {
        ImportedKey each{key.path, {}};
        for (const auto& [name, value] : key.values) each.values.push_back(value);
        keys.push_back(std::move(each));
    }
    return keys;
}

std::string ExportDataText(const RegistryValue& value) {
    const std::string& data = value.data;
    // Only a REG_SZ with an even byte count ending in a UTF-16 NUL is written as a quoted string.
    // The NUL is dropped, the text goes to UTF-8, and backslash and quote are escaped. Any other
    // REG_SZ falls through to the hex form.
    if (value.type == kRegSz && data.size() >= 2 && data.size() % 2 == 0 &&
        data[data.size() - 2] == 0 && data[data.size() - 1] == 0) {
        std::string escaped;
        for (char c : Utf8Of(Utf16OfLe(std::string_view(data).substr(0, data.size() - 2)))) {
            if (c == '\\' || c == '"') escaped += '\\';
            if (c == '\n' || c == '\r') {
                escaped += c == '\n' ? "\\n" : "\\r";
                continue;
            }
            escaped += c;
        }
        return "\"" + escaped + "\"";
    }
    if (value.type == kRegDword && data.size() == 4) {
        std::string text = "dword:";
        // The stored bytes are little-endian, read from the last: 78 56 34 12 gives
        // "dword:12345678".
        for (int i = 3; i >= 0; --i) text += Hex2(static_cast<unsigned char>(data[i]));
        return text;
    }
    std::string text = "hex";
    if (value.type != kRegBinary) {
        std::string kind;
        // The kind is written in hex without leading zeros: 7 gives "hex(7):", and 0 leaves kind
        // empty and gives "hex(0):". Only REG_BINARY writes a plain "hex:".
        for (std::uint32_t type = value.type; type; type >>= 4)
            kind.insert(kind.begin(), kHexDigits[type & 15]);
        text += "(" + (kind.empty() ? std::string("0") : kind) + ")";
    }
    text += ":";
    for (std::size_t i = 0; i < data.size(); ++i) {
        // The bytes are all on one line, comma-separated, with no backslash continuation:
        // "hex:01,ff".
        if (i) text += ",";
        text += Hex2(static_cast<unsigned char>(data[i]));
    }
    return text;
}

std::string DescribeDifference(const ExportDifference& difference) {
    constexpr std::size_t kShown = 60;
    auto shown = [](const std::string& data) {
        if (data.size() <= kShown) return data;
        std::size_t end = kShown;
        while (end > 0 && (static_cast<unsigned char>(data[end]) & 0xC0) == 0x80) --end;
        return data.substr(0, end) + "... (cut)";
    };
    std::string key = "the key \"" + difference.key + "\"";
    // An empty value name stands for the key's default value.
    std::string value = (difference.value.empty() ? "the default value"
                                                  : "the value \"" + difference.value + "\"") +
                        " of " + key;
    using Kind = ExportDifference::Kind;
    switch (difference.kind) {
        case Kind::kKeyMissing:
            return key + " is missing";
        case Kind::kValueMissing:
            return value + " is missing: it should be " + shown(difference.expected);
        case Kind::kValueChanged:
            return value + " is " + shown(difference.found) + " instead of " +
                   shown(difference.expected);
    }
    // Reached only for a kind outside the three listed.
    return {};
}
