#pragma once
#include "keldor_context.h"

// The delete button: each checked backup from the bottom up, after its own
// confirmation; then the list shows what the folder holds, and a backup is made
// when none is left.
void DeletePreviousClick(KeldorContext& k);
