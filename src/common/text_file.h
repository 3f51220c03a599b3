#pragma once
#include <string>
#include <string_view>
#include <vector>

// Text files of the kit: 8-bit ANSI text, every line written ends with CR LF.
inline constexpr std::string_view kCrLf = "\r\n";

// Each line followed by CR LF.
std::string JoinLines(const std::vector<std::string>& lines);

// Lines as a line-reading loop sees them: a line ends at CR LF or at a lone CR and
// is taken without it; a last line without an end still counts.
std::vector<std::string> SplitLines(std::string_view text);

// The first line of a text, without its line end.
std::string FirstLine(std::string_view text);
