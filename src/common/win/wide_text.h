#pragma once
// The one conversion between the programs' UTF-8 text and the wide text of the
// Win32 calls. Every call that takes or returns text uses its wide form through
// these, so any user name and folder name works.
#include <string>
#include <string_view>

std::wstring Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);
