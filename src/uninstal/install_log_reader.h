#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/install_log_format.h"
#include "common/kit_text.h"

namespace uninstal {

inline constexpr std::string_view kLogHeaderText = install_log::kHeaderText;

// What the uninstaller takes from Instal.log. Values are the text before their tag,
// untrimmed; a kind that no line gives stays empty.
struct InstallLog {
    std::string header;  // the whole line that holds the header text
    std::string desktopPath;
    std::string startMenuPath;
    std::string displayName;
    std::vector<std::string> deleteFiles;     // in file order, repeats kept
    std::vector<std::string> startMenuLinks;  // in file order, repeats kept
    std::string desktopLink;
    std::string startMenuFolder;
    bool lengthMatches = false;

    bool Accepted() const { return !header.empty() && lengthMatches; }
};

// Reads the log's bytes, in the ANSI code page or UTF-8 after its mark, into
// UTF-8: every line is tested for the header text and the seven tags, in that
// order; the last line wins for the single values. The length check counts the
// file's bytes.
InstallLog ReadInstallLog(std::string_view bytes, const CodePage& ansi);

// The same for a log whose bytes are ASCII or UTF-8 after its mark, as kitpack
// writes them: other bytes are taken as they are.
InstallLog ReadInstallLog(std::string_view bytes);

// The number at the start of a text, as a numeric prefix is read: leading blanks,
// tabs and line feeds skipped, then a sign, digits, a fraction and an exponent as
// far as they go; 0 when there is none.
double LeadingNumber(std::string_view text);

// True when the number that the last seven characters of the text begin with
// equals the length: with an intact trailer these are the five digits and CR LF.
bool CheckLogLength(std::string_view text, std::int32_t length);

}  // namespace uninstal
