#pragma once
#include <string>

#include "common/file_system.h"
#include "registry.h"
#include "keldor_context.h"

// "Compare with current settings" of the backup list's context menu: what
// restoring a backup would change, shown before anything is changed. It reads the
// backup's files and the five keys, and writes nothing.
void CompareWithCurrentSettings(KeldorContext& k, FileSystem& fs, Registry& registry,
                                const std::string& folder);
