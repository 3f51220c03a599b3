#pragma once
#include <windows.h>

#include "common/win/unique_handle.h"
#include "mirvane/keldor_ports.h"

namespace mirvane {

// Side work on a thread of Windows' own, waited for while the thread's windows
// keep painting. One piece of work at a time: Start waits for the last first.
class SideWorkWin final : public SideWork {
  public:
    SideWorkWin() = default;
    SideWorkWin(const SideWorkWin&) = delete;
    SideWorkWin& operator=(const SideWorkWin&) = delete;
    ~SideWorkWin() override { Wait(); }

    void Start(void (*work)(void*), void* context) override;
    void Wait() override;

  private:
    static DWORD WINAPI Run(void* self);

    void (*work_)(void*) = nullptr;
    void* context_ = nullptr;
    UniqueHandle thread_;
};

}  // namespace mirvane
