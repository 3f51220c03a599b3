#pragma once
#include "keldor_context.h"

// The install button: the checked backup back into the registry, after the two
// questions and, when asked for, a fresh backup of the settings it replaces.
void InstallEarlierBackupClick(KeldorContext& k);
