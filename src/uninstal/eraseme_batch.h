#pragma once
#include <string>
#include <string_view>

#include "common/eraseme_batch.h"

namespace uninstal {

inline constexpr std::string_view kBatchName = kEraseMeBatchName;
using ::EscapePercent;

// The self-removal batch: waits until the uninstaller's executable can be
// deleted, deletes it, removes the program folder if it is empty and deletes
// itself. The paths come in the OEM code page, as cmd reads them.
std::string EraseMeBatch(std::string_view programFolder, std::string_view tempFolder);

}  // namespace uninstal
