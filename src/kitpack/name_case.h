#pragma once
#include <string>
#include <string_view>

// Names as Windows' file system tells them apart: each character of the Basic
// Multilingual Plane upper-cased by its one-to-one mapping, as the volume's
// upper-case table does; characters beyond it, and bytes that are not UTF-8,
// stand for themselves.
namespace kitpack {

// The name as the file system looks it up: two names with the same key are one
// file on Windows.
std::string NameKey(std::string_view utf8);

inline bool SameWindowsName(std::string_view a, std::string_view b) {
    return NameKey(a) == NameKey(b);
}

}  // namespace kitpack
