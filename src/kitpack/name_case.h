#pragma once
#include <string>
#include <string_view>

// Names as Windows' file system tells them apart: each character of the Basic
// Multilingual Plane upper-cased by its one-to-one mapping, as the volume's
// upper-case table does; characters beyond it, and bytes that are not UTF-8,
// stand for themselves.
namespace kitpack {

// The name as Windows keeps it: the dots and blanks at its end are dropped.
std::string_view WithoutTrailingDotsAndBlanks(std::string_view name);

// The name as the file system looks it up, trimmed as Windows trims it: two
// names with the same key are one file on Windows.
std::string NameKey(std::string_view utf8);

// How two names with one key differ, for a refusal that names both: " differ
// only in letter case, which Windows does not tell apart" and the like.
std::string HowNamesMeet(std::string_view a, std::string_view b);

inline bool SameWindowsName(std::string_view a, std::string_view b) {
    return NameKey(a) == NameKey(b);
}

}  // namespace kitpack
