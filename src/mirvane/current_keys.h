#pragma once
#include <string>

#include "registry_export.h"

// The five keys as the registry holds them now, read without changing anything,
// in the shape of an export so that a backup's files compare with them.

struct KeyReading {
    enum class State { Absent, Present, Failed };
    State state = State::Failed;
    RegistryExport content;  // the key and every key below it, each with its values
    std::string reason;      // Windows' words, for Failed
};

class CurrentKeys {
  public:
    virtual ~CurrentKeys() = default;
    // A key in the "HKEY_CURRENT_USER\..." form, with everything below it.
    virtual KeyReading Read(const std::string& keyPath) = 0;
};
