// The install log decides what the uninstaller deletes. Whatever the log holds, a
// value the safety rules let through must stay inside the place it belongs to, as
// Windows itself would resolve the path.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "property.h"
#include "uninstal/install_log_reader.h"
#include "uninstal/removal_safety.h"

namespace {

constexpr std::string_view kProgramFolder = "C:\\Kit";

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// One name as Windows resolves it: trailing dots and blanks go. A name of dots and
// blanks only is counted as ".." when it holds two dots and as "." otherwise, the
// harsher reading where Windows versions differ.
std::string ResolvedName(std::string_view name) {
    if (name.find_first_not_of(". ") == std::string_view::npos) {
        return name.find("..") == std::string_view::npos ? "." : "..";
    }
    return std::string(name.substr(0, name.find_last_not_of(". ") + 1));
}

// The parts of an absolute path after Windows' normalisation: "/" read as "\",
// empty and "." parts dropped, ".." taking the part before it (never the drive).
// nullopt for a ":" after the drive, which names another drive or a stream.
std::optional<std::vector<std::string>> Normalised(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && !IsSeparator(path[i])) continue;
        std::string_view raw = path.substr(start, i - start);
        start = i + 1;
        if (parts.empty()) {
            parts.emplace_back(raw);  // the drive
            continue;
        }
        if (raw.find(':') != std::string_view::npos) return std::nullopt;
        std::string name = ResolvedName(raw);
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            if (parts.size() > 1) parts.pop_back();
            continue;
        }
        parts.push_back(name);
    }
    return parts;
}

// Strictly inside: the folder itself is not a file of it.
bool StaysInside(std::string_view value) {
    auto folder = Normalised(kProgramFolder);
    auto path = Normalised(std::string(kProgramFolder) + "\\" + std::string(value));
    if (!folder || !path || path->size() <= folder->size()) return false;
    for (std::size_t i = 0; i < folder->size(); ++i) {
        if ((*path)[i] != (*folder)[i]) return false;
    }
    return true;
}

// A link or folder name is one name in its folder: no separator, no wildcard, no
// drive or stream, and it does not resolve to the folder or its parent.
bool IsOneName(std::string_view value) {
    if (value.find_first_of("\\/*?:") != std::string_view::npos) return false;
    std::string name = ResolvedName(value);
    return !name.empty() && name != "." && name != "..";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    uninstal::InstallLog log = uninstal::ReadInstallLog(bytes);

    for (const std::string& file : log.deleteFiles) {
        if (uninstal::IsSafeDeleteFile(file)) {
            Require(StaysInside(file), "an accepted <DeleteFile value stays in the program folder");
        }
    }
    for (const std::string& link : log.startMenuLinks) {
        if (uninstal::IsSafeLinkName(link)) {
            Require(IsOneName(link), "an accepted <StartMenuLink value is one name");
        }
    }
    if (uninstal::IsSafeLinkName(log.desktopLink)) {
        Require(IsOneName(log.desktopLink), "an accepted <DeskTopLink value is one name");
    }
    if (uninstal::IsSafeFolderName(log.startMenuFolder)) {
        Require(IsOneName(log.startMenuFolder), "an accepted <StartMenuFolder value is one name");
    }
    return 0;
}
