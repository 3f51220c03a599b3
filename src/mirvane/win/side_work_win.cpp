#include "side_work_win.h"

#include "process_runner_win.h"

namespace mirvane {

void SideWorkWin::Start(void (*work)(void*), void* context) {
    Wait();
    work_ = work;
    context_ = context;
    thread_.reset(CreateThread(nullptr, 0, &SideWorkWin::Run, this, 0, nullptr));
    if (!thread_) Run(this);  // no thread to be had: the work is done here, now
}

void SideWorkWin::Wait() {
    if (!thread_) return;
    WaitHandlingMessages(thread_.get());
    thread_.reset();
}

DWORD WINAPI SideWorkWin::Run(void* self) {
    auto& side = *static_cast<SideWorkWin*>(self);
    side.work_(side.context_);
    return 0;
}

}  // namespace mirvane
