#pragma once
#include <string>

#include "common/file_system.h"
#include "keldor_context.h"
#include "registry.h"

// "Compare with current settings" of the backup list's context menu: what
// restoring a backup would change, shown before anything is changed. It reads the
// backup's files and the five keys, and writes nothing. The keys are read aside,
// while the files are read and the window is made.
void CompareWithCurrentSettings(KeldorContext& k, FileSystem& fs, Registry& registry,
                                SideWork& side, const std::string& folder);
