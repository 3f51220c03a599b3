#pragma once
#include "common/file_system.h"

// The real file system, through the wide Win32 calls.
class FileSystemWin final : public FileSystem {
  public:
    std::optional<std::vector<DirEntry>> Enumerate(const std::string& pattern) override;
    std::optional<std::uint32_t> Attributes(const std::string& path) override;
    bool SetAttributes(const std::string& path, std::uint32_t attributes) override;
    bool DeleteFiles(const std::string& pattern) override;
    bool CreateFolder(const std::string& path) override;
    bool RemoveFolder(const std::string& path) override;
    std::string CurrentDirectory() override;
    bool ChangeDirectory(const std::string& path) override;
    std::optional<std::string> ReadFile(const std::string& path) override;
    bool WriteFile(const std::string& path, const std::string& bytes) override;
    bool AppendFile(const std::string& path, const std::string& bytes) override;
    std::string LastErrorText() override;
    ErrorCode TryList(const std::string& pattern, std::vector<DirEntry>& entries) override;
    ErrorCode TryMakeFolder(const std::string& path) override;
    ErrorCode TryRemoveFolder(const std::string& path) override;
    ErrorCode TryRemoveFile(const std::string& path) override;
    ErrorCode TryWrite(const std::string& path, const std::string& bytes) override;
    ErrorCode TryRead(const std::string& path, std::string& bytes) override;
    std::string ErrorText(ErrorCode code) override;
};
