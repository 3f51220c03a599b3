#pragma once
// The kit's own files (the install log, the shortcut script, a backup's note)
// keep their bytes in the ANSI code page whenever every character fits, as they
// always have; a file with a character that does not fit is UTF-8 with a
// byte-order mark. The programs hold their text in UTF-8.
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// A Windows code page, as the conversions need it.
class CodePage {
  public:
    virtual ~CodePage() = default;
    // UTF-8 for text in this code page.
    virtual std::string ToUtf8(std::string_view bytes) const = 0;
    // This code page's bytes for UTF-8 text; nullopt when a character has no exact
    // form here (no look-alike is taken).
    virtual std::optional<std::string> FromUtf8(std::string_view utf8) const = 0;
};

bool HasUtf8Bom(std::string_view bytes);

// A kit file's text in UTF-8, from either form.
std::string DecodeKitText(std::string_view bytes, const CodePage& ansi);

// A kit file's bytes: the ANSI code page when every character fits, else UTF-8
// with its mark.
std::string EncodeKitText(std::string_view utf8, const CodePage& ansi);

// The bytes of more text for a file already in the form `existing` has; nullopt
// when that file is ANSI and the text does not fit, so the file must be written
// anew in UTF-8.
std::optional<std::string> EncodeKitTextLike(std::string_view existing, std::string_view utf8,
                                             const CodePage& ansi);
