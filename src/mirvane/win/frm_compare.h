#pragma once
#include <windows.h>

#include <string>

#include "mirvane/backup_comparison.h"
#include "mirvane/keldor_ports.h"

namespace mirvane {

// The comparison window: what restoring a backup would change, as a report-style
// list (Key, Value, In the backup, Now) under a line of counts. It opens over its
// owner and is modal to it until Close, Enter or Esc; it can be resized. It is made
// before the table is taken from `source`; false, and nothing shown, without one.
bool ShowComparisonWindow(HWND owner, const std::string& caption, ComparisonSource& source);

// Its client size when it opens, in twips.
inline constexpr int kCompareWidth = 12600;
inline constexpr int kCompareHeight = 5400;

}  // namespace mirvane
