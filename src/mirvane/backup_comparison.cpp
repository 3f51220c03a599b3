/*
 * Works out what restoring a backup would change, key by key. The keys and values the backup's
 * export would import are merged against the ones the key holds now. Both sides come through
 * Within as lists ordered by path, and each key's values are ordered by name, all compared in
 * folded letter case. Each difference becomes a BackupChange and adds to one of three counts.
 * ShownData cuts the data text to a readable length, and the summary and table functions turn the
 * result into what the comparison window shows.
 */
#include "backup_comparison.h"

#include "export_comparison.h"
#include "letter_case.h"

namespace {

// Paths and names compare in any letter case (Folded), as the registry's do, and
// in the order ImportedKeys gives them.

// The keys within `key` once the export is imported onto nothing.
std::vector<ImportedKey> Within(const RegistryExport* content, const std::string& key) {
    std::vector<ImportedKey> keys;
    // A null export is treated as an absent key: every key on the other side then counts as added
    // back or removed.
    if (!content) return keys;
    for (ImportedKey& each : ImportedKeys(*content)) {
        if (KeyWithin(each.path, key)) keys.push_back(std::move(each));
    }
    return keys;
}

std::string Holds(const ImportedKey& key) {
    std::size_t count = key.values.size();
    // A whole key added back or removed is described by its value count, for example "key with 1
    // value" or "key with 3 values".
    if (count == 0) return "empty key";
    return "key with " + std::to_string(count) + (count == 1 ? " value" : " values");
}

bool IsContinuation(char c) {
    // UTF-8 continuation bytes have their top two bits set to 10, so the cut points are moved off
    // them and a character is never split.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The mark put at whichever end of the shown data has been cut off.
constexpr char kEllipsis[] = "\xE2\x80\xA6";

void CompareKey(const KeyContents& contents, BackupComparison& out) {
    using Kind = BackupChange::Kind;
    std::vector<ImportedKey> backup = Within(contents.backup, contents.key);
    std::vector<ImportedKey> now = Within(contents.now, contents.key);
    auto b = backup.begin();
    auto n = now.begin();
    // The walk is a merge of two sorted lists. A side that has run out compares as greater, so the
    // other side's remaining keys drain. A key only in the backup would be added back, and a key
    // only in the current registry would be removed.
    while (b != backup.end() || n != now.end()) {
        int order = b == backup.end() ? 1
                    : n == now.end()  ? -1
                                      : Folded(b->path).compare(Folded(n->path));
        if (order < 0) {
            out.changes.push_back({Kind::kKeyAddedBack, b->path, {}, Holds(*b), {}});
            ++out.addedBack;
            ++b;
            continue;
        }
        if (order > 0) {
            out.changes.push_back({Kind::kKeyRemoved, n->path, {}, {}, Holds(*n)});
            ++out.removed;
            ++n;
            continue;
        }
        // The two sides hold the same key, so its values are merged by folded name in the same
        // way.
        auto x = b->values.begin();
        auto y = n->values.begin();
        while (x != b->values.end() || y != n->values.end()) {
            int which = x == b->values.end()   ? 1
                        : y == n->values.end() ? -1
                                               : Folded((*x)->name).compare(Folded((*y)->name));
            if (which < 0) {
                out.changes.push_back(
                    {Kind::kValueAddedBack, b->path, (*x)->name, ShownData(**x), {}});
                ++out.addedBack;
                ++x;
            } else if (which > 0) {
                out.changes.push_back(
                    {Kind::kValueRemoved, b->path, (*y)->name, {}, ShownData(**y)});
                ++out.removed;
                ++y;
            } else {
                const RegistryValue& was = **x;
                const RegistryValue& is = **y;
                // Values with the same name count as differing when their type or raw data differ.
                // Equal values add no row.
                if (was.type != is.type || was.data != is.data) {
                    out.changes.push_back({Kind::kValueDiffers, b->path, was.name,
                                           ShownData(was, &is), ShownData(is, &was)});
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
    // All keys add to one comparison, so the changes follow the order of `keys`, then path and
    // name within each key.
    for (const KeyContents& contents : keys) CompareKey(contents, comparison);
    return comparison;
}

std::string ShownData(const RegistryValue& value, const RegistryValue* other, std::size_t limit) {
    std::string text = ExportDataText(value);
    // Text within the limit is returned whole, with no mark and no byte count.
    if (text.size() <= limit) return text;
    // Binary data is recognised by its "hex" prefix, and its cuts fall on the commas between
    // bytes.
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
        // `parts` ends as the length of the prefix the two texts share.
        while (parts < text.size() && parts < otherText.size() && text[parts] == otherText[parts])
            ++parts;
        // Where the two part beyond what would be shown, show where they part.
        constexpr std::size_t kBefore = 18;
        // With a limit of 100, a shared prefix of 90 gives 90 + 18 + 6 = 114, which is over 100,
        // so the shown part starts near character 72. That is moved forward past a partial
        // character, or to just after a comma for bytes, so the point where they part is in view.
        // A prefix of 76 or less keeps the start at 0.
        if (parts + kBefore + 6 > limit) start = startAt(parts - kBefore);
    }
    // When the start plus the limit reaches the end, the rest is shown whole. Otherwise the end is
    // moved back to a character boundary or to a comma.
    std::size_t end = start + limit >= text.size() ? text.size() : endAt(start + limit);
    std::string shown = (start ? kEllipsis : "") + text.substr(start, end - start);
    if (end < text.size()) shown += kEllipsis;
    // The count is of the raw data, not of the shown text.
    if (bytes) shown += " (" + std::to_string(value.data.size()) + " bytes)";
    return shown;
}

std::string ComparisonSummary(const BackupComparison& comparison) {
    std::string summary;
    auto add = [&](int count, const char* one, const char* many) {
        // Zero counts are left out: 3 differing values and 2 removals give "3 values differ, 2
        // would be removed".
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

ComparisonTable ComparisonTableOf(const BackupComparison& comparison) {
    ComparisonTable table;
    table.summary = ComparisonSummary(comparison);
    using Kind = BackupChange::Kind;
    for (const BackupChange& change : comparison.changes) {
        const bool key = change.kind == Kind::kKeyAddedBack || change.kind == Kind::kKeyRemoved;
        // Rows for whole keys leave the value column empty, and the default value, whose name is
        // empty, shows as "(Default)".
        std::string value = key ? std::string() : change.value.empty() ? "(Default)" : change.value;
        auto side = [](const std::string& text) { return text.empty() ? "(absent)" : text; };
        table.rows.push_back({change.key, value, side(change.inBackup), side(change.now)});
    }
    return table;
}

std::string ComparisonCaption(const std::string& label) {
    return "Compare: " + label + " with current settings";
}
