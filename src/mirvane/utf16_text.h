#pragma once
#include <string>
#include <string_view>

// UTF-16 as the registry holds text and the registry editor writes its version 5
// files: little-endian, two bytes a character.

// The characters of `bytes`, two bytes each; a last odd byte is left out.
std::u16string Utf16OfLe(std::string_view bytes);

void AppendUtf16Le(std::string& bytes, std::u16string_view text);

// UTF-8, with a lone surrogate kept as its own three bytes so that nothing is lost.
std::string Utf8Of(std::u16string_view text);

// UTF-16 of UTF-8 text; a byte that starts no character becomes U+FFFD.
std::u16string Utf16Of(std::string_view utf8);
