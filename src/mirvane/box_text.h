#pragma once
#include <cstddef>
#include <string>

// A message box grows as wide as its longest unbroken run of characters, past the
// screen's edge for a long key path. Such a run is broken over lines here: after a
// backslash where it has one within the width, else at the width.
std::string WithLineBreaks(const std::string& text, std::size_t width = 60);
