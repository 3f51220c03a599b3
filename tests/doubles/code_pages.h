/*
 * Test code pages that convert between bytes and UTF-8 through the CodePage interface, each
 * reached through a function that returns one shared static instance. The single-byte class reads
 * each byte as the code point of the same value and, on the way back, refuses any point above a
 * chosen highest, so one class serves two pages. The Greek page maps through Of and converts back
 * by trying every byte. The OEM page uses a small table of two-byte UTF-8 letters.
 */
#pragma once
// Code pages for the native tests: a single-byte page whose bytes are the first
// 256 code points (a stand-in for the Western ANSI page), one that holds only
// ASCII, and an OEM page with a few Western letters where code page 850 has them.
#include <algorithm>
#include <map>
#include <string>

#include "common/kit_text.h"

class SingleByteCodePage : public CodePage {
  public:
    explicit SingleByteCodePage(char32_t highest) : highest_(highest) {}

    // A byte from 0x80 up becomes two UTF-8 bytes, e.g. 0xE9 gives 0xC3 0xA9.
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
                // Only one- and two-byte UTF-8 is read: a lead outside 0xC0 to 0xDF, or a lead at
                // the very end of the text, fails the whole conversion.
                if ((lead & 0xE0) != 0xC0 || i + 1 >= utf8.size()) return std::nullopt;
                point = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
                length = 2;
            }
            // With highest_ at 0x7F every two-byte sequence fails, so the ASCII page refuses all
            // non-ASCII text.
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

// Windows' Greek code page, 1253, as far as its letters go: ASCII, and the Greek
// capitals and small letters with and without tonos at their places there.
class GreekCodePage : public CodePage {
  public:
    static char32_t Of(unsigned char byte) {
        switch (byte) {
            case 0xA2:
                return 0x0386;
            case 0xB8:
                return 0x0388;
            case 0xB9:
                return 0x0389;
            case 0xBA:
                return 0x038A;
            case 0xBC:
                return 0x038C;
            case 0xBE:
                return 0x038E;
            case 0xBF:
                return 0x038F;
            default:
                break;
        }
        // The run from 0xC0 is linear, e.g. 0xC1 gives 0x0391; 0xD2 and the other bytes from 0x80
        // up give U+FFFD.
        if (byte >= 0xC0 && byte <= 0xFE && byte != 0xD2) return 0x0390 + (byte - 0xC0);
        return byte < 0x80 ? byte : 0xFFFD;
    }
    std::string ToUtf8(std::string_view bytes) const override {
        std::string utf8;
        for (unsigned char byte : bytes) {
            char32_t c = Of(byte);
            // e.g. 0x0391 is below 0x800 and gives 0xCE 0x91.
            if (c < 0x80) {
                utf8 += static_cast<char>(c);
            } else if (c < 0x800) {
                utf8 += static_cast<char>(0xC0 | (c >> 6));
                utf8 += static_cast<char>(0x80 | (c & 0x3F));
            } else {
                utf8 += static_cast<char>(0xE0 | (c >> 12));
                utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                utf8 += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        return utf8;
    }
    std::optional<std::string> FromUtf8(std::string_view utf8) const override {
        std::string bytes;
        for (std::size_t i = 0; i < utf8.size();) {
            std::optional<char> found;
            // Tries all 256 bytes at each position and takes the lowest one whose encoding matches
            // the text's next bytes. Bytes that give U+FFFD are skipped, so U+FFFD in the text
            // fails.
            for (unsigned byte = 0; byte < 256 && !found; ++byte) {
                std::string one = ToUtf8(std::string(1, static_cast<char>(byte)));
                if (Of(static_cast<unsigned char>(byte)) != 0xFFFD &&
                    utf8.substr(i, one.size()) == one) {
                    found = static_cast<char>(byte);
                    i += one.size();
                }
            }
            // A character with no byte here fails the whole conversion.
            if (!found) return std::nullopt;
            bytes += *found;
        }
        return bytes;
    }
};

inline const CodePage& GreekPage() {
    static const GreekCodePage page;
    return page;
}

// ASCII, and é ï ö Ü at their places in code page 850; no other character, so
// curly quotes and Greek letters have no form here.
class OemLettersCodePage : public CodePage {
  public:
    std::string ToUtf8(std::string_view bytes) const override {
        std::string utf8;
        for (char byte : bytes) {
            // Bytes outside the table are copied unchanged.
            auto it = std::find_if(kLetters.begin(), kLetters.end(),
                                   [&](const auto& letter) { return letter.second == byte; });
            utf8 += it == kLetters.end() ? std::string(1, byte) : it->first;
        }
        return utf8;
    }

    std::optional<std::string> FromUtf8(std::string_view utf8) const override {
        std::string bytes;
        for (std::size_t i = 0; i < utf8.size();) {
            if (static_cast<unsigned char>(utf8[i]) < 0x80) {
                bytes += utf8[i++];
                continue;
            }
            // A non-ASCII lead is taken as a two-byte sequence, which must be one of the table's
            // keys; a longer or unknown sequence fails.
            auto it = kLetters.find(std::string(utf8.substr(i, 2)));
            if (it == kLetters.end()) return std::nullopt;
            bytes += it->second;
            i += 2;
        }
        return bytes;
    }

  private:
    // Keys are the letters' UTF-8 bytes; values are their bytes in this page.
    inline static const std::map<std::string, char> kLetters{
        {"\xC3\xA9", '\x82'}, {"\xC3\xAF", '\x8B'}, {"\xC3\xB6", '\x94'}, {"\xC3\x9C", '\x9A'}};
};

inline const CodePage& OemLettersPage() {
    static const OemLettersCodePage page;
    return page;
}
