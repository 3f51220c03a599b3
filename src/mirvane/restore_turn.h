#pragma once
#include "keldor_ports.h"

// What a copy is told while another copy in its folder restores a backup.
inline constexpr char kAnotherCopyRestores[] =
    "Another copy of Mirvane is restoring a backup from this folder. Please wait until it has "
    "finished, then try again.";

// The restore lock, held for as long as this lives.
struct RestoreTurn {
    explicit RestoreTurn(RestoreLock& restoreLock) : lock(restoreLock), taken(restoreLock.Take()) {}
    ~RestoreTurn() {
        if (taken) lock.Release();
    }
    RestoreTurn(const RestoreTurn&) = delete;
    RestoreTurn& operator=(const RestoreTurn&) = delete;
    RestoreLock& lock;
    const bool taken;
};
