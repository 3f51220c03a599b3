#pragma once
#include <string>

#include "backup_restore.h"
#include "backup_store.h"
#include "keldor_ports.h"
#include "keldor_presenter.h"

// What a command of frmKeldor works with: the store and the restore of its
// backups, what the window shows, and the boxes it asks in. Every command takes it as `k`, and
// names the window's controls (`k.view.controls()`) `c`.
struct KeldorContext {
    BackupStore& store;
    BackupRestore& restore;
    KeldorPresenter& view;
    KeldorUi& ui;
    Clock& clock;
    RestoreLock& restoreLock;

    void Report(const std::string& text) {
        ui.Refresh();
        ui.ShowBox({text, "Mirvane", Buttons::Ok, Icon::Error});
    }
};
