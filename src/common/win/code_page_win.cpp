#include "code_page_win.h"

#include <windows.h>

#include "wide_text.h"

std::string CodePageWin::ToUtf8(std::string_view bytes) const {
    if (bytes.empty()) return {};
    int size = static_cast<int>(bytes.size());
    int length = MultiByteToWideChar(page_, 0, bytes.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(page_, 0, bytes.data(), size, wide.data(), length);
    return Utf8(wide);
}

std::optional<std::string> CodePageWin::FromUtf8(std::string_view utf8) const {
    if (utf8.empty()) return std::string();
    int size = static_cast<int>(utf8.size());
    // Invalid UTF-8 has no exact form anywhere.
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0) <= 0)
        return std::nullopt;
    std::wstring wide = Wide(utf8);
    int wideSize = static_cast<int>(wide.size());
    // Best fit would turn curly quotes into '"' and per mille into '%'.
    BOOL usedDefault = FALSE;
    int length = WideCharToMultiByte(page_, WC_NO_BEST_FIT_CHARS, wide.data(), wideSize, nullptr, 0,
                                     nullptr, &usedDefault);
    if (length <= 0 || usedDefault) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(page_, WC_NO_BEST_FIT_CHARS, wide.data(), wideSize, bytes.data(), length,
                        nullptr, &usedDefault);
    if (usedDefault) return std::nullopt;
    return bytes;
}

// Objects of the whole program, made before main runs: the programs are built
// without thread-safe statics, so none is made on first use.
const CodePageWin ansiCodePage(CP_ACP);
const CodePageWin oemCodePage(CP_OEMCP);

const CodePage& AnsiCodePage() { return ansiCodePage; }

const CodePage& OemCodePage() { return oemCodePage; }
