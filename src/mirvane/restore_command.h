#pragma once
#include "keldor_context.h"

// The install button: the checked backup back into the registry, after the two
// questions and, when asked for, a fresh backup of the settings it replaces.
void InstallEarlierBackupClick(KeldorContext& k);

// At start-up: a restore that was cut off before it was checked, or whose failure
// was told, is named, and the user may finish it or put back the settings of just
// before it.
void OfferCutOffRestore(KeldorContext& k);
