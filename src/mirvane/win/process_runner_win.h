#pragma once
#include "mirvane/keldor_ports.h"

// Runs the registry editor's command lines: starts the program the first word
// names, from the Windows folder, in the program's current directory, and blocks
// the window's thread, without handling messages, until it has ended.
class ProcessRunnerWin final : public ProcessRunner {
  public:
    bool RunAndWait(const std::string& commandLine, std::int16_t windowStyle) override;
    KeyTest TestKey(const std::string& keyPath) override;
};
