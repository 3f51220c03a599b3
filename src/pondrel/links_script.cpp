/*
 * Parses the shortcut script into a LinksScript, one line at a time. Each line is tested
 * separately for each of the three tags, so one line can feed several fields. In each field, the
 * text before a tag is the target or folder name and the text after it is the link name.
 */
#include "links_script.h"

#include "common/text_file.h"

namespace pondrel {

std::optional<LinksScript> ParseLinksScript(std::string_view text) {
    LinksScript script;
    for (const std::string& line : SplitLines(text)) {
        if (auto at = line.find(kStartMenuTag); at != std::string::npos) {
            // A ninth Start Menu line marks the whole script as corrupt, and nothing parsed so far
            // is returned.
            if (script.links.size() == kMaxStartMenuLinks) return std::nullopt;
            script.links.push_back({line.substr(0, at), line.substr(at + kStartMenuTag.size())});
        }
        if (auto at = line.find(kDesktopTag); at != std::string::npos) {
            script.desktopLine = true;
            script.desktopTarget = line.substr(0, at);
            script.desktopLinkName = line.substr(at + kDesktopTag.size());
        }
        if (auto at = line.find(kFolderTag); at != std::string::npos) {
            script.folderNames.push_back(line.substr(0, at));
        }
    }
    return script;
}

}  // namespace pondrel
