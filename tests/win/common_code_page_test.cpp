#include <gtest/gtest.h>

#include "common/win/code_page_win.h"

namespace {

// The test prefix runs on the Western code pages: 1252 for ANSI, 437 for OEM.
TEST(CodePageWin, TakesExactFormsOnlyAndReadsBothWays) {
    struct Case {
        const CodePage& page;
        const char* utf8;
        std::optional<std::string> bytes;
    } cases[] = {
        {AnsiCodePage(), "Caf\xC3\xA9", std::string("Caf\xE9")},
        {AnsiCodePage(), "\xE2\x80\x9Cq\xE2\x80\x9D", std::string("\x93q\x94")},
        {AnsiCodePage(), "\xCE\x96\xCF\x89\xCE\xAE", std::nullopt},      // Greek
        {AnsiCodePage(), "\xC5\x81\xC3\xB3\x64\xC5\xBA", std::nullopt},  // Polish
        {AnsiCodePage(), "bad \xC3", std::nullopt},
        // No look-alikes: curly quotes and per mille would change what cmd does.
        {OemCodePage(), "x\xE2\x80\x9C&md y\xE2\x80\x9D", std::nullopt},
        {OemCodePage(), "9\xE2\x80\xB0", std::nullopt},
        {OemCodePage(), "Caf\xC3\xA9", std::string("Caf\x82")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(c.page.FromUtf8(c.utf8), c.bytes);
        if (c.bytes) {
            EXPECT_EQ(c.page.ToUtf8(*c.bytes), c.utf8);
        }
    }
}

}  // namespace
