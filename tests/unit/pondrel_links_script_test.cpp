/*
 * Table-driven test of ParseLinksScript, which turns a shortcut script's text into a LinksScript,
 * or into nullopt when the script counts as corrupted; each case pairs an input with its expected
 * value and compares the two whole.
 */
#include <gtest/gtest.h>

#include "links_script.h"

using pondrel::LinksScript;
using pondrel::ParseLinksScript;

namespace {

// Joins count copies of line, each ended with CRLF.
std::string Lines(int count, const std::string& line) {
    std::string text;
    for (int i = 0; i < count; ++i) text += line + "\r\n";
    return text;
}

struct ScriptCase {
    const char* name;
    std::string text;
    // nullopt where the parser must refuse the script.
    std::optional<LinksScript> expected;
};

// From the cases, a LinksScript holds Start Menu shortcuts, the desktop target, the desktop name,
// folder names and a flag that any Desktop line sets; tags match case-sensitively, each tag is
// found on its own across the whole line, and text after StartMenuFolder is dropped.
TEST(LinksScriptTest, ReadsTheThreeTagsAsWritten) {
    const ScriptCase cases[] = {
        {"one of each",
         "Mirvane.exe<StartMenu>Mirvane\r\nMirvane.exe<Desktop>Mirvane\r\nMirvane<"
         "StartMenuFolder\r\n",
         LinksScript{{{"Mirvane.exe", "Mirvane"}}, "Mirvane.exe", "Mirvane", {"Mirvane"}, true}},
        {"eight Start Menu lines", Lines(8, "a.exe<StartMenu>A"),
         LinksScript{std::vector<pondrel::Shortcut>(8, {"a.exe", "A"}), "", "", {}}},
        {"a ninth is a corrupted script", Lines(9, "a.exe<StartMenu>A"), std::nullopt},
        {"no folder line", "a.exe<StartMenu>A\r\n", LinksScript{{{"a.exe", "A"}}, "", "", {}}},
        {"two folder lines, both kept in order", "One<StartMenuFolder\r\nTwo<StartMenuFolder x\r\n",
         LinksScript{{}, "", "", {"One", "Two"}}},
        {"two desktop lines: the later wins", "a<Desktop>A\r\nb<Desktop>B\r\n",
         LinksScript{{}, "b", "B", {}, true}},
        {"tags in other letter case are no tags",
         "a<startmenu>A\r\nb<DESKTOP>B\r\nc<startmenufolder\r\n", LinksScript{}},
        {"a line beginning with the tag has an empty target", "<StartMenu>Readme\r\n",
         LinksScript{{{"", "Readme"}}, "", "", {}}},
        {"blanks and a second tag stay in the name", " a.exe <StartMenu> A <Desktop>B \r\n",
         LinksScript{{{" a.exe ", " A <Desktop>B "}}, " a.exe <StartMenu> A ", "B ", {}, true}},
        {"a folder line is no shortcut line", "Tools<StartMenuFolder\r\n",
         LinksScript{{}, "", "", {"Tools"}}},
        {"a last line without its end counts", "a<StartMenu>A",
         LinksScript{{{"a", "A"}}, "", "", {}}},
        {"an empty script", "", LinksScript{}},
        {"a desktop line with neither target nor name still counts", "<Desktop>\r\n",
         LinksScript{{}, "", "", {}, true}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseLinksScript(c.text), c.expected) << c.name;
    }
}

}  // namespace
