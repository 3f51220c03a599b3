#pragma once
#include <cstdio>
#include <string>

// Install logs for tests: the header line, and the length trailer that seals a log.
inline const std::string kLogHeader = "*** DO NOT EDIT OR DELETE THIS INSTALLATION LOG FILE ***";

// The text followed by CR LF, "#", its total length in five digits and CR LF.
inline std::string Sealed(const std::string& text) {
    char trailer[16];
    std::snprintf(trailer, sizeof trailer, "\r\n#%05zu\r\n", text.size() + 10);
    return text + trailer;
}
