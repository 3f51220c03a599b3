#pragma once
#include "backup_store.h"
#include "keldor_context.h"

// The note of a backup made while the list holds backups: the one the user types
// in the input box, or the words of the backup a restore makes first. The first
// backup of an empty list says it was made by itself, but for one whose note a
// command line gives (the input box answers with it).
enum class NoteKind { Asked, AutoBackedUp, Given };

// Makes one backup with its note, then the list shows what the folder holds with
// the last entry current. A failure has been reported when it returns.
BackupStore::Made CreateBackup(KeldorContext& k, NoteKind kind);

// The backup button.
void CreateNewBackupClick(KeldorContext& k);
