/*
 * Checks kit text encoding against a Western code page: text stays in single-byte code-page form
 * when every character fits, and otherwise becomes UTF-8 behind a byte-order mark. Decoding each
 * result must give the UTF-8 back.
 */
#include <gtest/gtest.h>

#include "common/kit_text.h"
#include "doubles/code_pages.h"

namespace {

TEST(KitText, KeepsTheAnsiBytesWhenEveryCharacterFitsElseWritesMarkedUtf8) {
    struct Case {
        const char* utf8;
        const char* bytes;
    } cases[] = {
        {"Mirvane\r\n", "Mirvane\r\n"},
        {"Caf\xC3\xA9", "Caf\xE9"},
        {"\xCE\x96\xCF\x89\xCE\xAE", "\xEF\xBB\xBF\xCE\x96\xCF\x89\xCE\xAE"},  // Greek
        {"Caf\xC3\xA9 \xC5\x81\xC3\xB3\x64\xC5\xBA",
         "\xEF\xBB\xBF"
         "Caf\xC3\xA9 \xC5\x81\xC3\xB3\x64\xC5\xBA"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(EncodeKitText(c.utf8, WesternCodePage()), c.bytes);
        EXPECT_EQ(DecodeKitText(c.bytes, WesternCodePage()), c.utf8);
    }
}

TEST(KitText, MoreTextFollowsTheFormOfTheFileItJoins) {
    std::string ansi = "Caf\xE9\r\n";
    std::string marked = std::string(kUtf8Bom) + "Caf\xC3\xA9\r\n";
    EXPECT_EQ(EncodeKitTextLike(ansi, "Th\xC3\xA9", WesternCodePage()), "Th\xE9");
    // An unmarked file takes code-page bytes, or nullopt when a character has none there; a marked
    // file takes plain UTF-8 with no second mark.
    EXPECT_EQ(EncodeKitTextLike(ansi, "\xCE\x96", WesternCodePage()), std::nullopt);
    EXPECT_EQ(EncodeKitTextLike(marked, "Th\xC3\xA9", WesternCodePage()), "Th\xC3\xA9");
    EXPECT_EQ(EncodeKitTextLike("", "Th\xC3\xA9", AsciiCodePage()), std::nullopt);
}

}  // namespace
