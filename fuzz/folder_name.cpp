// The Start Menu folder name is typed by the user and becomes part of a path: the
// check must see every character that may not be in it, and stripping blanks must
// settle in one step.
#include "pondrel/folder_name.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "property.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view typed(reinterpret_cast<const char*>(data), size);

    const std::string stripped = pondrel::StripLeadingSpaces(typed);
    Require(stripped.empty() || stripped.front() != ' ', "no leading blank is left");
    Require(pondrel::StripLeadingSpaces(stripped) == stripped, "stripping twice changes nothing");
    Require(typed.size() >= stripped.size() &&
                typed.substr(typed.size() - stripped.size()) == stripped &&
                typed.substr(0, typed.size() - stripped.size()).find_first_not_of(' ') ==
                    std::string_view::npos,
            "only blanks are taken, and only from the front");

    const bool anyIllegal =
        std::any_of(typed.begin(), typed.end(), pondrel::IsIllegalFolderCharacter);
    Require(pondrel::HasIllegalFolderCharacter(typed) == anyIllegal,
            "the name check sees every illegal character");
    Require(pondrel::HasIllegalFolderCharacter(stripped) == anyIllegal,
            "stripping blanks neither adds nor removes an illegal character");
    return 0;
}
