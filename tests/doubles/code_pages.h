#pragma once
// Code pages for the native tests: a single-byte page whose bytes are the first
// 256 code points (a stand-in for the Western ANSI page), and one that holds
// only ASCII.
#include <string>

#include "common/kit_text.h"

class SingleByteCodePage : public CodePage {
  public:
    explicit SingleByteCodePage(char32_t highest) : highest_(highest) {}

    std::string ToUtf8(std::string_view bytes) const override {
        std::string utf8;
        for (unsigned char byte : bytes) {
            if (byte < 0x80) {
                utf8 += static_cast<char>(byte);
            } else {
                utf8 += static_cast<char>(0xC0 | (byte >> 6));
                utf8 += static_cast<char>(0x80 | (byte & 0x3F));
            }
        }
        return utf8;
    }

    std::optional<std::string> FromUtf8(std::string_view utf8) const override {
        std::string bytes;
        for (std::size_t i = 0; i < utf8.size();) {
            auto lead = static_cast<unsigned char>(utf8[i]);
            char32_t point = lead;
            std::size_t length = 1;
            if (lead >= 0x80) {
                if ((lead & 0xE0) != 0xC0 || i + 1 >= utf8.size()) return std::nullopt;
                point = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
                length = 2;
            }
            if (point > highest_) return std::nullopt;
            bytes += static_cast<char>(point);
            i += length;
        }
        return bytes;
    }

  private:
    char32_t highest_;
};

inline const CodePage& WesternCodePage() {
    static const SingleByteCodePage page(0xFF);
    return page;
}

inline const CodePage& AsciiCodePage() {
    static const SingleByteCodePage page(0x7F);
    return page;
}
