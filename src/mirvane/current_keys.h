#pragma once
#include <string>

#include "registry.h"
#include "export_reader.h"

// A key as the registry holds it now, with every key below it, read without
// changing anything and put in the shape of an export, so that a backup's files
// compare with it.
struct KeyReading {
    enum class State { Absent, Present, Failed };
    State state = State::Failed;
    RegistryExport content;  // the key and every key below it, each with its values
    std::string failedKey;   // for Failed: the key that could not be read
    ErrorCode error = 0;     // and Windows' error
};

// A key in the "HKEY_CURRENT_USER\..." form. A subkey that goes while it is read
// is passed over; any other error is a failure.
KeyReading ReadKeyTree(Registry& registry, const std::string& path);
