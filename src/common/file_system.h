#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Attribute bits, with the values Windows gives them.
namespace attr {
inline constexpr std::uint32_t kReadOnly = 0x1;
inline constexpr std::uint32_t kHidden = 0x2;
inline constexpr std::uint32_t kSystem = 0x4;
inline constexpr std::uint32_t kDirectory = 0x10;
inline constexpr std::uint32_t kArchive = 0x20;
inline constexpr std::uint32_t kNormal = 0x80;
inline constexpr std::uint32_t kCompressed = 0x800;
inline constexpr std::uint32_t kNotContentIndexed = 0x2000;
inline constexpr std::uint32_t kTemporary = 0x100;
inline constexpr std::uint32_t kReparsePoint = 0x400;
inline constexpr std::uint32_t kOffline = 0x1000;
inline constexpr std::uint32_t kEncrypted = 0x4000;
inline constexpr std::uint32_t kRecallOnOpen = 0x40000;
inline constexpr std::uint32_t kPinned = 0x80000;
inline constexpr std::uint32_t kUnpinned = 0x100000;
inline constexpr std::uint32_t kRecallOnDataAccess = 0x400000;
}  // namespace attr

// Windows' error code of a call: 0 when it succeeded.
using ErrorCode = std::uint32_t;
namespace error_code {
inline constexpr ErrorCode kNone = 0;
inline constexpr ErrorCode kFileNotFound = 2;
inline constexpr ErrorCode kPathNotFound = 3;
inline constexpr ErrorCode kAccessDenied = 5;
inline constexpr ErrorCode kSharingViolation = 32;
inline constexpr ErrorCode kInvalidName = 123;
inline constexpr ErrorCode kDirNotEmpty = 145;
inline constexpr ErrorCode kAlreadyExists = 183;
inline constexpr ErrorCode kFileTooLarge = 223;
}  // namespace error_code

// The most any file is read whole: more than any file of the kit can hold.
inline constexpr std::uint64_t kMaxReadBytes = 64 * 1024 * 1024;

struct DirEntry {
    std::string name;
    std::uint32_t attributes = 0;
};

// The file system as the programs see it: Windows paths, names in UTF-8.
// Each call that can fail gives Windows' error code, taken at the call that
// failed; none throws.
class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // Every entry matching a pattern ("C:\dir\*", "C:\dir\*.txt", "C:\dir\name"),
    // "." and ".." included where the folder has them, in the order the volume
    // gives; a folder followed by a backslash stands for everything in it. A
    // pattern that matches nothing is no error.
    virtual ErrorCode TryList(const std::string& pattern, std::vector<DirEntry>& entries) = 0;
    virtual ErrorCode TryAttributes(const std::string& path, std::uint32_t& attributes) = 0;
    virtual ErrorCode TrySetAttributes(const std::string& path, std::uint32_t attributes) = 0;
    virtual ErrorCode TryMakeFolder(const std::string& path) = 0;
    // Removes an empty folder; a link to a folder goes as the link alone.
    virtual ErrorCode TryRemoveFolder(const std::string& path) = 0;
    // Deletes one file; a link goes as the link, never its target.
    virtual ErrorCode TryRemoveFile(const std::string& path) = 0;
    // Whole-file reads and writes of raw bytes.
    virtual ErrorCode TryRead(const std::string& path, std::string& bytes) = 0;
    virtual ErrorCode TryWrite(const std::string& path, const std::string& bytes) = 0;
    // Appends all of the bytes or, where the volume allows, none: a write that
    // fails half way is cut off again. A missing file is made.
    virtual ErrorCode TryAppend(const std::string& path, const std::string& bytes) = 0;
    // Windows' words for an error code, without the line end; may be empty.
    virtual std::string ErrorText(ErrorCode code) = 0;
};
