/*
 * Keeps a whole file tree in memory for tests, as one map from a lower-cased full path to a node.
 * Each node holds a display name, attributes, content, child keys in creation order and, for a
 * folder link, its target's key. Every path goes through Resolve, which makes it absolute against
 * the current directory and folds dots and case, and then Key, which follows links on the way. The
 * Add methods build the tree, making parents on demand. The Try methods imitate Windows' error
 * codes and check the failures, locked, held and read-only sets and listFails that a test fills
 * in.
 */
#include "memory_file_system.h"

#include <algorithm>
#include <cctype>

namespace {

// Folds case byte by byte; only keys are lower-cased, while display names keep the case given.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The key up to its last backslash, e.g. c:\a\b gives c:\a; a drive root such as c: has no parent
// and gives empty.
std::string ParentOf(const std::string& key) {
    auto slash = key.find_last_of('\\');
    if (slash == std::string::npos) return {};
    return key.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    auto slash = path.find_last_of('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Case-blind glob: '?' takes any one character and a run of '*' any run, tried at each place in
// the name and last at its end, e.g. *.txt matches Notes.TXT.
bool Match(const char* p, const char* n) {
    while (*p) {
        if (*p == '*') {
            while (*p == '*') ++p;
            if (!*p) return true;
            for (const char* s = n; *s; ++s) {
                if (Match(p, s)) return true;
            }
            return Match(p, n + std::char_traits<char>::length(n));
        }
        if (!*n) return false;
        if (*p != '?' && std::tolower(static_cast<unsigned char>(*p)) !=
                             std::tolower(static_cast<unsigned char>(*n))) {
            return false;
        }
        ++p;
        ++n;
    }
    return !*n;
}

}  // namespace

bool WildcardMatch(const std::string& pattern, const std::string& name) {
    // As on Windows, *.* also matches names without a dot.
    if (pattern == "*.*" || pattern == "*") return true;
    if (Match(pattern.c_str(), name.c_str())) return true;
    // "name.*" also matches "name" without an extension.
    if (pattern.size() > 2 && pattern.ends_with(".*") && name.find('.') == std::string::npos) {
        return Match(pattern.substr(0, pattern.size() - 2).c_str(), name.c_str());
    }
    return false;
}

// The root is keyed c: without a backslash, as Resolve drops the empty part after C:\; the current
// directory is made if absent.
MemoryFileSystem::MemoryFileSystem(std::string currentDirectory)
    : current_(std::move(currentDirectory)) {
    Node root;
    root.name = "C:";
    root.attributes = attr::kDirectory;
    nodes_["c:"] = root;
    if (!Find(current_)) AddFolder(current_);
}

std::string MemoryFileSystem::Resolve(const std::string& path) const {
    std::string full = path;
    for (char& c : full) {
        if (c == '/') c = '\\';
    }
    // A path without a drive is taken relative to the current directory; one starting with a
    // backslash takes only that directory's drive.
    if (full.size() < 2 || full[1] != ':') {
        std::string base = current_;
        if (!full.empty() && full[0] == '\\') {
            full = base.substr(0, 2) + full;
        } else {
            if (!base.empty() && base.back() != '\\') base += '\\';
            full = base + full;
        }
    }
    // Fold "." and ".." parts and doubled separators.
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The <= takes the last part too. E.g. with current C:\Work, ..\a/b becomes C:\Work\..\a\b,
    // folds to C:, a, b and gives c:\a\b.
    while (start <= full.size()) {
        auto end = full.find('\\', start);
        if (end == std::string::npos) end = full.size();
        std::string part = full.substr(start, end - start);
        if (part == "..") {
            // A .. never pops the drive, so C:\.. gives c:.
            if (parts.size() > 1) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string key;
    for (const auto& part : parts) {
        if (!key.empty()) key += '\\';
        key += part;
    }
    return Lower(key);
}

std::string MemoryFileSystem::Key(const std::string& path) const {
    std::string key = Resolve(path);
    // Every part but the last is followed, as Windows follows a junction on the way.
    for (std::size_t slash = key.find('\\'); slash != std::string::npos;
         slash = key.find('\\', slash + 1)) {
        auto it = nodes_.find(key.substr(0, slash));
        if (it != nodes_.end() && !it->second.linkTarget.empty()) {
            // The prefix is swapped for the target's key and the search goes on after it. E.g.
            // with c:\l linked to c:\t, c:\l\f becomes c:\t\f, while c:\l itself stays the link's
            // own key.
            key = it->second.linkTarget + key.substr(slash);
            slash = it->second.linkTarget.size();
        }
    }
    return key;
}

// Compares each resolved path in failures with the key, whose links have been followed; gives 0
// when none matches.
ErrorCode MemoryFileSystem::Failure(const std::string& key) const {
    for (const auto& [path, code] : failures) {
        if (Resolve(path) == key) return code;
    }
    return 0;
}

// Held files count as locked too; only TryRead tells them apart.
bool MemoryFileSystem::Locked(const std::string& key) const {
    for (const auto& path : lockedFiles) {
        if (Resolve(path) == key) return true;
    }
    return Held(key);
}

bool MemoryFileSystem::Held(const std::string& key) const {
    for (const auto& path : heldFiles) {
        if (Resolve(path) == key) return true;
    }
    return false;
}

void MemoryFileSystem::AddFolderLink(const std::string& path, const std::string& target) {
    Node* node = Make(path, attr::kDirectory | attr::kReparsePoint, true);
    // Does nothing if a node is already there, as Make then gives null; the target is stored as
    // its key and need not exist.
    if (node) node->linkTarget = Key(target);
}

MemoryFileSystem::Node* MemoryFileSystem::Find(const std::string& path) {
    auto it = nodes_.find(Key(path));
    return it == nodes_.end() ? nullptr : &it->second;
}

const MemoryFileSystem::Node* MemoryFileSystem::Find(const std::string& path) const {
    auto it = nodes_.find(Key(path));
    return it == nodes_.end() ? nullptr : &it->second;
}

// Gives null when the key exists, when it is a drive root, when its parent is missing and
// makeParents is false, or when the parent is not a folder.
MemoryFileSystem::Node* MemoryFileSystem::Make(const std::string& path, std::uint32_t attributes,
                                               bool makeParents) {
    std::string key = Key(path);
    if (nodes_.count(key)) return nullptr;
    std::string parent = ParentOf(key);
    if (parent.empty()) return nullptr;
    if (!nodes_.count(parent)) {
        if (!makeParents) return nullptr;
        // A test's own files may lie on another drive, whose root is there too.
        if (parent.size() == 2 && parent[1] == ':') {
            // The drive's display name keeps the case given, e.g. D: for D:\x.
            nodes_[parent].name = path.substr(0, 2);
            nodes_[parent].attributes = attr::kDirectory;
            return Make(path, attributes, true);
        }
        // The display name of a made parent comes from the path as given.
        std::string parentPath = path.substr(0, path.find_last_of("\\/"));
        Make(parentPath, attr::kDirectory, true);
    }
    Node& parentNode = nodes_[parent];
    if (!(parentNode.attributes & attr::kDirectory)) return nullptr;
    // Children keep creation order, which Names and TryList report.
    parentNode.children.push_back(key);
    Node& node = nodes_[key];
    node.name = NameOf(path);
    node.attributes = attributes;
    return &node;
}

void MemoryFileSystem::AddFolder(const std::string& path, std::uint32_t attributes) {
    Make(path, attributes | attr::kDirectory, true);
}

void MemoryFileSystem::AddFile(const std::string& path, const std::string& content,
                               std::uint32_t attributes) {
    // An existing node keeps its place in its folder but has its attributes and content replaced.
    Node* node = Find(path);
    if (!node) node = Make(path, attributes, true);
    node->attributes = attributes;
    node->content = content;
}

void MemoryFileSystem::Remove(const std::string& path) {
    const std::string key = Key(path);
    if (!nodes_.count(key)) return;
    while (!nodes_[key].children.empty()) Remove(nodes_[key].children.back());
    Unlink(key);
}

std::uint32_t MemoryFileSystem::AttributesOf(const std::string& path) const {
    const Node* node = Find(path);
    return node ? node->attributes : 0;
}

bool MemoryFileSystem::Has(const std::string& path) const {
    return Find(path) != nullptr;
}

std::string MemoryFileSystem::Content(const std::string& path) const {
    const Node* node = Find(path);
    return node ? node->content : std::string();
}

std::vector<std::string> MemoryFileSystem::Names(const std::string& folder) const {
    std::vector<std::string> names;
    const Node* node = Find(folder);
    if (!node) return names;
    for (const auto& key : node->children) names.push_back(nodes_.at(key).name);
    return names;
}

ErrorCode MemoryFileSystem::TryList(const std::string& pattern, std::vector<DirEntry>& entries) {
    // Cleared first, so a failing call leaves no entries.
    entries.clear();
    if (listFails) return error_code::kAccessDenied;
    std::string full = pattern;
    if (full.empty()) return error_code::kPathNotFound;
    if (full.back() == '\\' || full.back() == '/') full += '*';
    // A trailing separator lists everything. With no separator at all, the current directory is
    // listed and the whole text is the pattern. E.g. C:\Data\*.txt splits into C:\Data and *.txt.
    auto slash = full.find_last_of("\\/");
    std::string folder = slash == std::string::npos ? current_ : full.substr(0, slash);
    // A bare drive becomes its root.
    if (folder.size() == 2 && folder[1] == ':') folder += '\\';
    std::string namePattern = slash == std::string::npos ? full : full.substr(slash + 1);
    const Node* dir = Find(folder);
    // A listed link shows its target's children.
    if (dir && !dir->linkTarget.empty()) dir = &nodes_.at(dir->linkTarget);
    if (!dir || !(dir->attributes & attr::kDirectory)) return error_code::kPathNotFound;
    // Only a folder below a drive root lists . and .., and it lists them before its children.
    if (Resolve(folder).find('\\') != std::string::npos) {
        for (const char* dots : {".", ".."}) {
            if (WildcardMatch(namePattern, dots)) entries.push_back({dots, attr::kDirectory});
        }
    }
    for (const auto& key : dir->children) {
        const Node& child = nodes_.at(key);
        if (WildcardMatch(namePattern, child.name))
            entries.push_back({child.name, child.attributes});
    }
    return 0;
}

ErrorCode MemoryFileSystem::TryAttributes(const std::string& path, std::uint32_t& attributes) {
    const Node* node = Find(path);
    if (!node) return error_code::kFileNotFound;
    attributes = node->attributes;
    return 0;
}

ErrorCode MemoryFileSystem::TrySetAttributes(const std::string& path, std::uint32_t attributes) {
    Node* node = Find(path);
    if (!node) return error_code::kFileNotFound;
    // The folder bit keeps its value whatever is asked, e.g. a folder asked for read-only alone
    // stays a folder and becomes read-only.
    node->attributes = (node->attributes & attr::kDirectory) | (attributes & ~attr::kDirectory);
    return 0;
}

void MemoryFileSystem::Unlink(const std::string& key) {
    // Takes the key out of its parent's list and out of the map. Its own children are left, which
    // is why Remove empties a folder first.
    auto& siblings = nodes_[ParentOf(key)].children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), key), siblings.end());
    nodes_.erase(key);
}

bool MemoryFileSystem::Writable(const std::string& key) const {
    // Only the direct parent is compared, so a file in a sub-folder of a read-only folder can
    // still be written.
    for (const auto& folder : readOnlyFolders) {
        if (Resolve(folder) == ParentOf(key)) return false;
    }
    return true;
}

ErrorCode MemoryFileSystem::TryMakeFolder(const std::string& path) {
    std::string key = Key(path);
    // Order of checks: a set failure, a read-only parent, an existing node, then a missing parent.
    if (ErrorCode code = Failure(key)) return code;
    if (!Writable(key)) return error_code::kAccessDenied;
    if (nodes_.count(key)) return error_code::kAlreadyExists;
    if (!nodes_.count(ParentOf(key))) return error_code::kPathNotFound;
    return Make(path, attr::kDirectory, false) ? 0 : error_code::kAccessDenied;
}

ErrorCode MemoryFileSystem::TryRemoveFolder(const std::string& path) {
    std::string key = Key(path);
    auto it = nodes_.find(key);
    if (it == nodes_.end()) return error_code::kFileNotFound;
    if (ErrorCode code = Failure(key)) return code;
    // 267 is the code that ErrorText words as an invalid directory name.
    if (!(it->second.attributes & attr::kDirectory)) return 267;  // not a folder
    // A link goes as the link; its target is not looked at.
    if (it->second.linkTarget.empty() && !it->second.children.empty())
        return error_code::kDirNotEmpty;
    // A drive root, keyed without a backslash, is never removed.
    if (key.find('\\') == std::string::npos || !Writable(key)) return error_code::kAccessDenied;
    if (Resolve(current_) == key) return error_code::kSharingViolation;  // the current directory
    Unlink(key);
    return 0;
}

ErrorCode MemoryFileSystem::TryRemoveFile(const std::string& path) {
    std::string key = Key(path);
    auto it = nodes_.find(key);
    if (it == nodes_.end()) return error_code::kFileNotFound;
    if (ErrorCode code = Failure(key)) return code;
    // A folder is refused here; TryRemoveFolder takes those.
    if (it->second.attributes & attr::kDirectory) return error_code::kAccessDenied;
    if (Locked(key)) return error_code::kSharingViolation;
    if ((it->second.attributes & attr::kReadOnly) || !Writable(key))
        return error_code::kAccessDenied;
    Unlink(key);
    return 0;
}

ErrorCode MemoryFileSystem::TryRead(const std::string& path, std::string& bytes) {
    std::string key = Key(path);
    // Unlike removal, a set failure wins over a missing file.
    if (ErrorCode code = Failure(key)) return code;
    const Node* node = Find(path);
    if (!node) return error_code::kFileNotFound;
    if (node->attributes & attr::kDirectory) return error_code::kAccessDenied;
    // Held files stay readable; only lockedFiles blocks a read.
    if (Locked(key) && !Held(key)) return error_code::kSharingViolation;
    bytes = node->content;
    return 0;
}

ErrorCode MemoryFileSystem::TryWrite(const std::string& path, const std::string& bytes) {
    std::string key = Key(path);
    if (ErrorCode code = Failure(key)) return code;
    if (!Writable(key)) return error_code::kAccessDenied;
    Node* node = Find(path);
    if (node && Locked(key)) return error_code::kSharingViolation;
    if (node && (node->attributes & (attr::kDirectory | attr::kReadOnly)))
        return error_code::kAccessDenied;
    // A new file gets the archive attribute, and only inside a folder that exists.
    if (!node) node = Make(path, attr::kArchive, false);
    if (!node) return error_code::kPathNotFound;
    node->content = bytes;
    return 0;
}

ErrorCode MemoryFileSystem::TryAppend(const std::string& path, const std::string& bytes) {
    Node* node = Find(path);
    // A missing file is written instead, with all of TryWrite's checks; an existing one is not
    // checked against readOnlyFolders.
    if (!node) return TryWrite(path, bytes);
    std::string key = Key(path);
    if (ErrorCode code = Failure(key)) return code;
    if (Locked(key)) return error_code::kSharingViolation;
    if (node->attributes & (attr::kDirectory | attr::kReadOnly)) return error_code::kAccessDenied;
    node->content += bytes;
    return 0;
}

std::string MemoryFileSystem::ErrorText(ErrorCode code) {
    // Windows' own words for the codes the double gives.
    switch (code) {
        case 0:
            return "The operation completed successfully.";
        case error_code::kFileNotFound:
            return "The system cannot find the file specified.";
        case error_code::kPathNotFound:
            return "The system cannot find the path specified.";
        case error_code::kAccessDenied:
            return "Access is denied.";
        case error_code::kSharingViolation:
            return "The process cannot access the file because it is being used by another "
                   "process.";
        // 112 is worded as a full disk; no check here returns it, so only a failure set by a test
        // gives it.
        case 112:
            return "There is not enough space on the disk.";
        case error_code::kDirNotEmpty:
            return "The directory is not empty.";
        case error_code::kAlreadyExists:
            return "Cannot create a file when that file already exists.";
        case 267:
            return "The directory name is invalid.";
    }
    // Codes without words come back as their number, e.g. 87 gives Error 87.
    return "Error " + std::to_string(code) + ".";
}
