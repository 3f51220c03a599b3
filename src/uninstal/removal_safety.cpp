#include "removal_safety.h"

#include <vector>

namespace uninstal {

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// Wildcards as the file finder knows them, the quoted forms included.
bool IsWildcard(char c) {
    return c == '*' || c == '?' || c == '<' || c == '>' || c == '"';
}

// Control characters, ":" and "|" are never part of a name; ":" would also name a
// drive or a stream.
bool IsForbidden(char c) {
    return static_cast<unsigned char>(c) < 32 || c == ':' || c == '|';
}

// Windows drops trailing dots and blanks from a name, so "..", "... " and " .."
// all climb or stay put; a part made only of them names no file of its own.
bool IsDotsAndBlanks(std::string_view part) {
    return part.find_first_not_of(". ") == std::string_view::npos;
}

std::vector<std::string_view> Parts(std::string_view value) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= value.size(); ++i) {
        if (i == value.size() || IsSeparator(value[i])) {
            parts.push_back(value.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

bool IsPlainName(std::string_view name) {
    if (IsDotsAndBlanks(name)) return false;
    for (char c : name) {
        if (IsSeparator(c) || IsWildcard(c) || IsForbidden(c)) return false;
    }
    return true;
}

bool EndsWithLnk(std::string_view name) {
    if (name.size() < 4) return false;
    std::string_view end = name.substr(name.size() - 4);
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return end[0] == '.' && lower(end[1]) == 'l' && lower(end[2]) == 'n' && lower(end[3]) == 'k';
}

}  // namespace

bool IsSafeDeleteFile(std::string_view value) {
    if (value.empty() || IsSeparator(value.front())) return false;
    auto parts = Parts(value);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::string_view part = parts[i];
        bool last = i + 1 == parts.size();
        // An empty or "." part in the middle stays where it is; at the end it would
        // name a whole folder.
        if ((part.empty() || part == ".") && !last) continue;
        if (IsDotsAndBlanks(part)) return false;
        for (char c : part) {
            if (IsForbidden(c) || IsWildcard(c)) return false;
        }
    }
    return true;
}

bool IsSafeLinkName(std::string_view value) {
    return IsPlainName(value) && EndsWithLnk(value);
}

bool IsSafeFolderName(std::string_view value) {
    return IsPlainName(value);
}

}  // namespace uninstal
