/*
 * Wraps another FileSystem and passes each call on unchanged, first adding one to a counter in
 * calls under a fixed name, so a test can read per-operation counts or their sum through Total.
 * The names are the operations', not the methods', such as Enumerate for TryList and CreateFolder
 * for TryMakeFolder. ErrorText is passed on without being counted.
 */
#pragma once
#include <map>
#include <string>

#include "common/file_system.h"

// Passes every call on to another file system and counts them by name, so that
// a test can pin how many calls a piece of work costs.
class CountingFileSystem final : public FileSystem {
  public:
    // The inner file system is held by reference and must outlive this one.
    explicit CountingFileSystem(FileSystem& inner) : inner_(inner) {}

    // Public, so a test can read or clear the counts; a name appears only after its first call.
    std::map<std::string, int> calls;
    int Total() const {
        int total = 0;
        for (const auto& [name, count] : calls) total += count;
        return total;
    }

    ErrorCode TryList(const std::string& pattern, std::vector<DirEntry>& entries) override {
        ++calls["Enumerate"];
        return inner_.TryList(pattern, entries);
    }
    ErrorCode TryAttributes(const std::string& path, std::uint32_t& attributes) override {
        ++calls["Attributes"];
        return inner_.TryAttributes(path, attributes);
    }
    ErrorCode TrySetAttributes(const std::string& path, std::uint32_t attributes) override {
        ++calls["SetAttributes"];
        return inner_.TrySetAttributes(path, attributes);
    }
    ErrorCode TryMakeFolder(const std::string& path) override {
        ++calls["CreateFolder"];
        return inner_.TryMakeFolder(path);
    }
    ErrorCode TryRemoveFolder(const std::string& path) override {
        ++calls["RemoveFolder"];
        return inner_.TryRemoveFolder(path);
    }
    ErrorCode TryRemoveFile(const std::string& path) override {
        ++calls["RemoveFile"];
        return inner_.TryRemoveFile(path);
    }
    ErrorCode TryRead(const std::string& path, std::string& bytes) override {
        ++calls["ReadFile"];
        return inner_.TryRead(path, bytes);
    }
    ErrorCode TryWrite(const std::string& path, const std::string& bytes) override {
        ++calls["WriteFile"];
        return inner_.TryWrite(path, bytes);
    }
    ErrorCode TryAppend(const std::string& path, const std::string& bytes) override {
        ++calls["AppendFile"];
        return inner_.TryAppend(path, bytes);
    }
    std::string ErrorText(ErrorCode code) override { return inner_.ErrorText(code); }

  private:
    FileSystem& inner_;
};
