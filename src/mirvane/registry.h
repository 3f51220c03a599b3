#pragma once
#include <string>
#include <vector>

#include "common/file_system.h"
#include "export_reader.h"

// What one registry key holds, as the registry gives it: names in UTF-8, each
// value with its type and bytes.
struct RegistryKeyContent {
    std::vector<std::string> subkeys;
    std::vector<RegistryValue> values;
};

// Reading the registry, never writing it: Mirvane writes only through the registry
// editor. Keys are named in the "HKEY_CURRENT_USER\..." form.
class Registry {
  public:
    virtual ~Registry() = default;
    // Opens a key for reading, in the 64-bit view, and lists its subkeys and
    // values. 0, kFileNotFound when the key is absent, or Windows' error.
    virtual ErrorCode ReadKey(const std::string& path, RegistryKeyContent& content) = 0;
};

// What a look at a registry key found. Only "not found" means absent: a key that
// cannot be read (access denied, any other error) may exist, so it is a failure.
struct KeyTest {
    enum class State { Absent, Present, Failed };
    State state = State::Failed;
    ErrorCode error = 0;  // Windows' error, for Failed
};

KeyTest TestKey(Registry& registry, const std::string& path);
