#pragma once
#include <windows.h>

#include <vector>

#include "common/win/unique_handle.h"
#include "mirvane/keldor_ports.h"

namespace mirvane {

// Runs the registry editor: a program of the Windows folder, started hidden in
// the working folder given, waited for while the thread's windows keep painting.
class ProcessRunnerWin final : public ProcessRunner {
  public:
    ErrorCode RunHidden(const std::string& program, const std::string& arguments,
                        const std::string& workingFolder) override;
    ErrorCode StartHidden(const std::string& program, const std::string& arguments,
                          const std::string& workingFolder) override;
    void WaitStarted() override;
    ErrorCode ShortPath(const std::string& path, std::string& shortPath) override;

  private:
    std::vector<UniqueHandle> started_;
};

// Waits for a handle while the thread's messages are handled: windows paint and
// answer, so Windows never takes the program for hung. What the messages would
// start is the window's to refuse meanwhile. A quit asked for is passed on.
void WaitHandlingMessages(HANDLE handle);

}  // namespace mirvane
