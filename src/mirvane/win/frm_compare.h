#pragma once
#include <windows.h>

#include "mirvane/backup_comparison.h"

namespace mirvane {

// The comparison window: what restoring a backup would change, as a report-style
// list (Key, Value, In the backup, Now) under a line of counts. It opens over its
// owner and is modal to it until Close, Enter or Esc; it can be resized.
void ShowComparisonWindow(HWND owner, const ComparisonTable& table);

// Its client size when it opens, in twips.
inline constexpr int kCompareWidth = 12600;
inline constexpr int kCompareHeight = 5400;

}  // namespace mirvane
