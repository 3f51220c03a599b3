// The shortcut script comes with the kit and is read before anything is made: it
// never yields more shortcuts than there are places, and each one is a line of the
// script cut at its tag, nothing added or lost.
#include "pondrel/links_script.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "property.h"

namespace {

// Lines as the installer reads them, counted here on their own: a line ends at a
// CR, and an LF right after it belongs to that end.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t cr = text.find('\r', start);
        if (cr == std::string_view::npos) cr = text.size();
        lines.push_back(text.substr(start, cr - start));
        start = cr + 1;
        if (start < text.size() && text[start] == '\n') ++start;
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> linkLines;
    std::string_view lastDesktopLine;
    for (std::string_view line : Lines(text)) {
        if (line.find(pondrel::kStartMenuTag) != std::string_view::npos) linkLines.push_back(line);
        if (line.find(pondrel::kDesktopTag) != std::string_view::npos) lastDesktopLine = line;
    }

    auto script = pondrel::ParseLinksScript(text);
    Require(script.has_value() == (linkLines.size() <= pondrel::kMaxStartMenuLinks),
            "a script is refused exactly when it has more Start Menu lines than places");
    if (!script) return 0;

    Require(script->links.size() == linkLines.size(), "one shortcut per Start Menu line");
    for (std::size_t i = 0; i < linkLines.size(); ++i) {
        const pondrel::Shortcut& link = script->links[i];
        Require(link.target + std::string(pondrel::kStartMenuTag) + link.name == linkLines[i],
                "target, tag and name give back the shortcut's line");
        Require(link.target.find(pondrel::kStartMenuTag) == std::string::npos,
                "the target ends at the first tag");
    }
    Require(script->desktopTarget + std::string(pondrel::kDesktopTag) + script->desktopLinkName ==
                (lastDesktopLine.empty() ? pondrel::kDesktopTag : lastDesktopLine),
            "the desktop shortcut is the last desktop line cut at its tag, or none");
    return 0;
}
