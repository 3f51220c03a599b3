/*
 * The FileSystem of the real disk: each Try call hands its path, as wide text, to a Win32 call and
 * returns the Windows error code, ERROR_SUCCESS when it worked.
 */
#pragma once
#include "common/file_system.h"

// The real file system, through the wide Win32 calls.
class FileSystemWin final : public FileSystem {
  public:
    // No match is success with an empty list.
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
};
