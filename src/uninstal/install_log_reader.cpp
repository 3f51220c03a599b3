/*
 * Turns the bytes of Instal.log into an InstallLog: the text is decoded to UTF-8 and split into
 * lines, and the text before each known tag on a line fills the matching field. The log is
 * accepted only when it has its header and a trailer whose number, read by LeadingNumber from the
 * last seven bytes, equals the byte count of the whole file.
 */
#include "install_log_reader.h"

#include <cctype>
#include <cmath>

#include "common/text_file.h"

namespace uninstal {

namespace {

// The text before the tag when the line holds it.
bool TakeValue(const std::string& line, std::string_view tag, std::string& value) {
    auto at = line.find(tag);
    if (at == std::string::npos) return false;
    // A tag at the start of the line gives an empty value that still counts, so it overwrites an
    // earlier single value.
    value = line.substr(0, at);
    return true;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Bytes taken as the UTF-8 they already are.
class AsTheyAre final : public CodePage {
  public:
    std::string ToUtf8(std::string_view bytes) const override { return std::string(bytes); }
    std::optional<std::string> FromUtf8(std::string_view utf8) const override {
        return std::string(utf8);
    }
};

}  // namespace

InstallLog ReadInstallLog(std::string_view bytes) {
    return ReadInstallLog(bytes, AsTheyAre());
}

InstallLog ReadInstallLog(std::string_view bytes, const CodePage& ansi) {
    InstallLog log;
    std::string value;
    // Each tag is tested on its own, so a line holding two tags fills both fields.
    for (const auto& line : SplitLines(DecodeKitText(bytes, ansi))) {
        if (line.find(kLogHeaderText) != std::string::npos) log.header = line;
        if (TakeValue(line, install_log::kDeskTopPath, value)) log.desktopPath = value;
        if (TakeValue(line, install_log::kStartMenuPath, value)) log.startMenuPath = value;
        if (TakeValue(line, install_log::kCaption, value)) log.displayName = value;
        if (TakeValue(line, install_log::kDeleteFile, value)) log.deleteFiles.push_back(value);
        if (TakeValue(line, install_log::kStartMenuLink, value))
            log.startMenuLinks.push_back(value);
        if (TakeValue(line, install_log::kDeskTopLink, value)) log.desktopLink = value;
        if (TakeValue(line, install_log::kStartMenuFolder, value)) log.startMenuFolder = value;
    }
    // The raw bytes are measured before decoding, so a UTF-8 mark counts toward the length.
    log.lengthMatches = CheckLogLength(bytes, static_cast<std::int32_t>(bytes.size()));
    return log;
}

double LeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
    double sign = 1;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') sign = -1;
        ++i;
    }
    double number = 0;
    bool any = false;
    for (; i < text.size() && IsDigit(text[i]); ++i, any = true)
        number = number * 10 + (text[i] - '0');
    if (i < text.size() && text[i] == '.') {
        double scale = 0.1;
        for (++i; i < text.size() && IsDigit(text[i]); ++i, scale /= 10, any = true) {
            number += (text[i] - '0') * scale;
        }
    }
    // A sign or point with no digit, as in "-.", gives 0.
    if (!any) return 0;
    // An exponent letter with no digit after it is ignored: "5e+" stays 5.
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        std::size_t j = i + 1;
        int exponentSign = 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            if (text[j] == '-') exponentSign = -1;
            ++j;
        }
        if (j < text.size() && IsDigit(text[j])) {
            int exponent = 0;
            for (; j < text.size() && IsDigit(text[j]) && exponent < 1000; ++j) {
                exponent = exponent * 10 + (text[j] - '0');
            }
            number *= std::pow(10.0, exponentSign * exponent);
        }
    }
    return sign * number;
}

bool CheckLogLength(std::string_view text, std::int32_t length) {
    // A 10240-byte log ending in "10240\r\n" gives 10240 from its last seven bytes, so the check
    // holds; a text of seven bytes or fewer is read whole.
    std::string_view last = text.size() > 7 ? text.substr(text.size() - 7) : text;
    return LeadingNumber(last) == static_cast<double>(length);
}

}  // namespace uninstal
