#include "box_text.h"

namespace {

bool Continues(char c) {  // a UTF-8 byte inside a character
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::string WithLineBreaks(const std::string& text, std::size_t width) {
    std::string out;
    std::size_t run = 0;        // characters since the last blank or line end
    std::size_t lastSlash = 0;  // in `out`, just after the run's last backslash; 0 for none
    for (char c : text) {
        if (c == ' ' || c == '\r' || c == '\n') {
            out += c;
            run = 0;
            lastSlash = 0;
            continue;
        }
        if (!Continues(c)) {
            if (run == width) {
                std::size_t at = lastSlash ? lastSlash : out.size();
                out.insert(at, "\r\n");
                run = out.size() - at - 2;
                lastSlash = 0;
                // Characters, not bytes, are counted on the new line.
                for (std::size_t i = at + 2; i < out.size(); ++i) {
                    if (Continues(out[i])) --run;
                }
            }
            ++run;
        }
        out += c;
        if (c == '\\') lastSlash = out.size();
    }
    return out;
}

std::string Because(const std::string& text, const std::string& reason) {
    return reason.empty() ? text + "." : text + ": " + reason + ".";
}
