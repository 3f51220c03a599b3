#pragma once
#include "backup_store.h"
#include "keldor_context.h"

// Makes one backup with its note, then the list shows what the folder holds with
// the last entry current. A failure has been reported when it returns.
BackupStore::Made CreateBackup(KeldorContext& k);

// The backup button.
void CreateNewBackupClick(KeldorContext& k);
