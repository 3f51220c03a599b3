#pragma once
#include <string_view>

// Where a silent run writes one line per step: the console that started the
// program, and the log file the command line names.
class RunReport {
  public:
    virtual ~RunReport() = default;
    // One line of UTF-8 text, without its line end.
    virtual void Line(std::string_view text) = 0;
};
