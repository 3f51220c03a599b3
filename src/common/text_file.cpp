/*
 * Joins lines into text with CR LF after each one, and splits text back into lines, taking CR LF
 * or a lone CR as a line end. FirstLine takes the first line that SplitLines gives.
 */
#include "text_file.h"

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += kCrLf;
    }
    return text;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t cr = text.find('\r', start);
        if (cr == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, cr - start));
        start = cr + 1;
        // CR LF ends only one line, so "a\r\nb" gives "a" and "b" with no empty line between them.
        if (start < text.size() && text[start] == '\n') ++start;
    }
    return lines;
}

std::string FirstLine(std::string_view text) {
    auto lines = SplitLines(text);
    return lines.empty() ? std::string() : lines.front();
}
