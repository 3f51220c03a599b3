/*
 * TryFileExists looks for an entry that is not a folder, while FolderExists only asks for
 * attributes.
 */
#include "file_tests.h"

std::optional<bool> TryFileExists(FileSystem& fs, const std::string& pattern) {
    // An empty pattern is answered false without listing.
    if (pattern.empty()) return false;
    std::vector<DirEntry> entries;
    if (fs.TryList(pattern, entries)) return std::nullopt;
    for (const auto& entry : entries) {
        if (!(entry.attributes & attr::kDirectory)) return true;
    }
    return false;
}

bool FolderExists(FileSystem& fs, const std::string& path) {
    std::string target = path;
    // "C:\dir\" names C:\dir; "C:\" stays the drive root.
    while (target.size() > 1 && target.back() == '\\' && target[target.size() - 2] != ':') {
        target.pop_back();
    }
    std::uint32_t attributes = 0;
    // Any path whose attributes can be read counts, whether it is a file or a folder.
    return !fs.TryAttributes(target, attributes);
}
