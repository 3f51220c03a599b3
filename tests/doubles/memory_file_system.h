#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/file_system.h"

// An in-memory volume with Windows paths: case-insensitive names, attributes,
// entries enumerated in the order they were made (like a FAT volume), and faults
// that a test can switch on.
class MemoryFileSystem final : public FileSystem {
  public:
    explicit MemoryFileSystem(std::string currentDirectory = "C:\\");

    // Setting up; parent folders are made as needed.
    void AddFolder(const std::string& path, std::uint32_t attributes = attr::kDirectory);
    void AddFile(const std::string& path, const std::string& content = "",
                 std::uint32_t attributes = attr::kArchive);

    // Takes a file away, or a folder with all it holds, as another program would.
    void Remove(const std::string& path);

    // Looking at it.
    bool Has(const std::string& path) const;
    // 0 when the path is not there.
    std::uint32_t AttributesOf(const std::string& path) const;
    std::string Content(const std::string& path) const;
    std::vector<std::string> Names(const std::string& folder) const;

    // Faults: paths whose delete or write fails, folders that cannot be read, and
    // listings that fail outright.
    std::set<std::string> lockedFiles;
    // Files another program holds open, shared for reading alone: they can be
    // read, not deleted or written.
    std::set<std::string> heldFiles;
    std::set<std::string> readOnlyFolders;
    bool listFails = false;
    // Paths whose make, remove or write fails with the given Windows error code.
    std::map<std::string, ErrorCode> failures;

    // A link to a folder (a junction): paths through it reach the target.
    void AddFolderLink(const std::string& path, const std::string& target);

    ErrorCode TryList(const std::string& pattern, std::vector<DirEntry>& entries) override;
    ErrorCode TryAttributes(const std::string& path, std::uint32_t& attributes) override;
    ErrorCode TrySetAttributes(const std::string& path, std::uint32_t attributes) override;
    ErrorCode TryMakeFolder(const std::string& path) override;
    ErrorCode TryRemoveFolder(const std::string& path) override;
    ErrorCode TryRemoveFile(const std::string& path) override;
    ErrorCode TryRead(const std::string& path, std::string& bytes) override;
    ErrorCode TryWrite(const std::string& path, const std::string& bytes) override;
    ErrorCode TryAppend(const std::string& path, const std::string& bytes) override;
    std::string ErrorText(ErrorCode code) override;

  private:
    struct Node {
        std::string name;
        std::uint32_t attributes = 0;
        std::string content;
        std::vector<std::string> children;  // keys, in creation order
        std::string linkTarget;             // key of the target, for a link
    };
    std::string Resolve(const std::string& path) const;  // absolute key, lower case
    Node* Find(const std::string& path);
    const Node* Find(const std::string& path) const;
    Node* Make(const std::string& path, std::uint32_t attributes, bool makeParents);
    void Unlink(const std::string& key);
    bool Writable(const std::string& key) const;
    std::string Key(const std::string& path) const;  // Resolve, through links on the way
    ErrorCode Failure(const std::string& key) const;
    bool Locked(const std::string& key) const;
    bool Held(const std::string& key) const;

    std::map<std::string, Node> nodes_;
    std::string current_;
};

// Wildcard match as Windows does it for names: * and ?, case-insensitive, and
// "*.*" matching every name.
bool WildcardMatch(const std::string& pattern, const std::string& name);
