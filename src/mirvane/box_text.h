#pragma once
#include <cstddef>
#include <string>

// A message box grows as wide as its longest unbroken run of characters, past the
// screen's edge for a long key path. Such a run is broken over lines here: after a
// backslash where it has one within the width, else at the width.
std::string WithLineBreaks(const std::string& text, std::size_t width = 60);

// The text, then ": " and the reason; one full stop at the end either way.
std::string Because(const std::string& text, const std::string& reason);
// Windows' words for an error end with a full stop; a sentence that goes on after
// them drops it (and any blank before it).
inline std::string WithoutFullStop(std::string text) {
    while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
    return text;
}
