#pragma once
#include <array>
#include <string>
#include <vector>

#include "export_reader.h"

// What restoring a backup would change in its five keys. The restore's reset file
// deletes each key whole and its export then makes it again, so after a restore a
// key holds what the backup's export holds and nothing else: the comparison is
// between that and the key as it is now.

// One of the five keys: the backup's export of it and the key as read now, in the
// same shape (an empty content for a key that is absent).
struct KeyContents {
    std::string key;  // its path, as the backup files' table names it
    const RegistryExport* backup;
    const RegistryExport* now;
};

struct BackupChange {
    enum class Kind { kValueDiffers, kValueAddedBack, kValueRemoved, kKeyAddedBack, kKeyRemoved };
    Kind kind;
    std::string key;    // the path, as the backup writes it (as read now for a removal)
    std::string value;  // the value's name, "" for the default value and for a key
    // As the registry editor writes the data, cut to a readable length; for a key,
    // what it holds; "" on the side that lacks the value or key.
    std::string inBackup;
    std::string now;
};

struct BackupComparison {
    std::vector<BackupChange> changes;  // key by key in the order given, then by path and name
    int differ = 0;                     // values that differ
    int addedBack = 0;                  // values and keys a restore would add back
    int removed = 0;                    // values and keys a restore would remove
};

BackupComparison CompareBackupWithNow(const std::vector<KeyContents>& keys);

// The line of counts: "3 values differ, 1 would be added back, 2 would be
// removed", or that a restore would change nothing.
std::string ComparisonSummary(const BackupComparison& comparison);

// A value's data as the editor writes it, cut to at most about `limit` characters
// and marked as cut. When `other` (the data it is compared with) is given and the two
// agree beyond the limit, the shown part starts a little before they part.
std::string ShownData(const RegistryValue& value, const RegistryValue* other = nullptr,
                      std::size_t limit = 100);

// What the comparison window shows: the line of counts, and one row per change
// with the columns Key, Value, In the backup, Now.
struct ComparisonTable {
    std::string summary;
    std::vector<std::array<std::string, 4>> rows;
};
ComparisonTable ComparisonTableOf(const BackupComparison& comparison);
// The window's caption: "Compare: <label> with current settings".
std::string ComparisonCaption(const std::string& label);
