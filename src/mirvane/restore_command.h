#pragma once
#include "keldor_context.h"

// The titles of the install button's two questions, by which a silent run answers them.
inline constexpr char kCloseIeTitle[] = "Close Internet Explorer";
inline constexpr char kFreshBackupTitle[] = "Make a backup first?";

// The install button: the checked backup back into the registry, after the two
// questions and, when asked for, a fresh backup of the settings it replaces. True
// when the registry holds what the backup holds.
bool InstallEarlierBackupClick(KeldorContext& k);

// At start-up: a restore that was cut off before it was checked, or whose failure
// was told, is named, and the user may finish it or put back the settings of just
// before it.
void OfferCutOffRestore(KeldorContext& k);
