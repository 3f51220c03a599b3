#pragma once
#include "mirvane/registry.h"

namespace mirvane {

// The registry read through advapi32, each key opened read-only in the 64-bit
// view and closed again before ReadKey returns.
class RegistryWin final : public Registry {
  public:
    ErrorCode ReadKey(const std::string& path, RegistryKeyContent& content) override;
};

}  // namespace mirvane
