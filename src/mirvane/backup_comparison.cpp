#include "backup_comparison.h"

#include <map>

namespace {

// Paths and names compare in any letter case, as the registry's do; "\" sorts
// before every other character so that a key's subkeys follow it directly.
std::string SortKey(std::string_view text) {
    std::string key(text);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        if (c == '\\') c = '\x01';
    }
    return key;
}

struct KeyState {
    std::string path;
    std::map<std::string, const RegistryValue*> values;  // by sort key of the name
};
using State = std::map<std::string, KeyState>;  // by sort key of the path

// The keys within `key` once the export is imported: later lines win, a deletion
// takes a key with everything below it.
State Imported(const RegistryExport* content, const std::string& key) {
    State state;
    if (!content) return state;
    for (const RegistryKey& each : content->keys) {
        if (!KeyWithin(each.path, key)) continue;
        std::string sortKey = SortKey(each.path);
        if (each.deleted) {
            state.erase(state.lower_bound(sortKey), state.lower_bound(sortKey + '\x02'));
            continue;
        }
        KeyState& target = state[sortKey];
        if (target.path.empty()) target.path = each.path;
        for (const RegistryValue& value : each.values) {
            if (value.deleted) {
                target.values.erase(SortKey(value.name));
            } else {
                target.values[SortKey(value.name)] = &value;
            }
        }
    }
    return state;
}

std::string Holds(const KeyState& key) {
    std::size_t count = key.values.size();
    if (count == 0) return "empty key";
    return "key with " + std::to_string(count) + (count == 1 ? " value" : " values");
}

bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

constexpr char kEllipsis[] = "\xE2\x80\xA6";

void CompareKey(const KeyContents& contents, BackupComparison& out) {
    using Kind = BackupChange::Kind;
    State backup = Imported(contents.backup, contents.key);
    State now = Imported(contents.now, contents.key);
    auto b = backup.begin();
    auto n = now.begin();
    while (b != backup.end() || n != now.end()) {
        if (n == now.end() || (b != backup.end() && b->first < n->first)) {
            out.changes.push_back({Kind::kKeyAddedBack, b->second.path, {}, Holds(b->second), {}});
            ++out.addedBack;
            ++b;
            continue;
        }
        if (b == backup.end() || n->first < b->first) {
            out.changes.push_back({Kind::kKeyRemoved, n->second.path, {}, {}, Holds(n->second)});
            ++out.removed;
            ++n;
            continue;
        }
        const std::string& path = b->second.path;
        const auto& had = b->second.values;
        const auto& has = n->second.values;
        auto x = had.begin();
        auto y = has.begin();
        while (x != had.end() || y != has.end()) {
            if (y == has.end() || (x != had.end() && x->first < y->first)) {
                out.changes.push_back(
                    {Kind::kValueAddedBack, path, x->second->name, ShownData(*x->second), {}});
                ++out.addedBack;
                ++x;
            } else if (x == had.end() || y->first < x->first) {
                out.changes.push_back(
                    {Kind::kValueRemoved, path, y->second->name, {}, ShownData(*y->second)});
                ++out.removed;
                ++y;
            } else {
                const RegistryValue& was = *x->second;
                const RegistryValue& is = *y->second;
                if (was.type != is.type || was.data != is.data) {
                    out.changes.push_back({Kind::kValueDiffers, path, was.name, ShownData(was, &is),
                                           ShownData(is, &was)});
                    ++out.differ;
                }
                ++x;
                ++y;
            }
        }
        ++b;
        ++n;
    }
}

}  // namespace

BackupComparison CompareBackupWithNow(const std::vector<KeyContents>& keys) {
    BackupComparison comparison;
    for (const KeyContents& contents : keys) CompareKey(contents, comparison);
    return comparison;
}

std::string ShownData(const RegistryValue& value, const RegistryValue* other, std::size_t limit) {
    std::string text = ExportDataText(value);
    if (text.size() <= limit) return text;
    const bool bytes = text.starts_with("hex");
    // Bytes are cut between two of them, text between two characters.
    auto startAt = [&](std::size_t i) {
        if (bytes) {
            std::size_t comma = text.rfind(',', i);
            return comma == std::string::npos ? i : comma + 1;
        }
        while (i < text.size() && IsContinuation(text[i])) ++i;
        return i;
    };
    auto endAt = [&](std::size_t i) {
        if (bytes) {
            std::size_t comma = text.rfind(',', i);
            return comma == std::string::npos ? i : comma;
        }
        while (i > 0 && IsContinuation(text[i])) --i;
        return i;
    };
    std::size_t start = 0;
    if (other) {
        std::string otherText = ExportDataText(*other);
        std::size_t parts = 0;
        while (parts < text.size() && parts < otherText.size() && text[parts] == otherText[parts])
            ++parts;
        // Where the two part beyond what would be shown, show where they part.
        constexpr std::size_t kBefore = 18;
        if (parts + kBefore + 6 > limit) start = startAt(parts - kBefore);
    }
    std::size_t end = start + limit >= text.size() ? text.size() : endAt(start + limit);
    std::string shown = (start ? kEllipsis : "") + text.substr(start, end - start);
    if (end < text.size()) shown += kEllipsis;
    if (bytes) shown += " (" + std::to_string(value.data.size()) + " bytes)";
    return shown;
}

std::string ComparisonSummary(const BackupComparison& comparison) {
    std::string summary;
    auto add = [&](int count, const char* one, const char* many) {
        if (!count) return;
        if (!summary.empty()) summary += ", ";
        summary += std::to_string(count) + (count == 1 ? one : many);
    };
    add(comparison.differ, " value differs", " values differ");
    add(comparison.addedBack, " would be added back", " would be added back");
    add(comparison.removed, " would be removed", " would be removed");
    if (summary.empty())
        return "The backup holds the current settings: restoring it would change nothing.";
    return summary;
}

ComparisonTable ComparisonTableOf(const std::string& label, const BackupComparison& comparison) {
    ComparisonTable table;
    table.caption = "Compare: " + label + " with current settings";
    table.summary = ComparisonSummary(comparison);
    using Kind = BackupChange::Kind;
    for (const BackupChange& change : comparison.changes) {
        const bool key = change.kind == Kind::kKeyAddedBack || change.kind == Kind::kKeyRemoved;
        std::string value = key ? std::string() : change.value.empty() ? "(Default)" : change.value;
        auto side = [](const std::string& text) { return text.empty() ? "(absent)" : text; };
        table.rows.push_back({change.key, value, side(change.inBackup), side(change.now)});
    }
    return table;
}
