/*
 * Turns the tool's command line into Options, produces the two text files a kit carries, and
 * decides whether a kit would be refused. ParseOptions fills Options. LinksScriptText and
 * InstallLogText build Links.lst and Instal.log, both through KitFileBytes, so ASCII text stays as
 * it is and any other text gets a UTF-8 byte-order mark. RefusalOf checks the options and shipped
 * file names in a fixed order and returns the first reason as a message. Its last check bounds the
 * size the install log can reach once the installer has appended its records, and compares that
 * bound with the sealed limit.
 */
#include "kit_plan.h"

#include <algorithm>
#include <iterator>

#include "common/install_log_format.h"
#include "common/kit_text.h"
#include "common/text_file.h"
#include "folder_name.h"
#include "installer_state.h"
#include "links_script.h"
#include "name_case.h"
#include "removal_safety.h"
#include "windows_names.h"

namespace kitpack {

namespace {

// The longest path a shell folder value can hold, in UTF-16 units, and the most
// bytes it takes as the installer records it: three a unit in UTF-8.
constexpr std::size_t kLongestShellPath = 260;
// 260 units times 3 is 780 bytes. A single UTF-16 unit takes at most three UTF-8 bytes, and a
// surrogate pair (two units) takes four, so three a unit bounds every path.
constexpr std::size_t kLongestShellPathBytes = 3 * kLongestShellPath;

std::optional<LinkSpec> SplitLink(const std::string& value) {
    auto equals = value.find('=');
    // The split is at the first '=', so "a=b=c" gives target "a" and name "b=c". No '=', an empty
    // target ("=x") or an empty name ("x=") gives nullopt, which ParseOptions reports as a bad
    // value.
    if (equals == std::string::npos || equals == 0 || equals + 1 == value.size())
        return std::nullopt;
    return LinkSpec{value.substr(0, equals), value.substr(equals + 1)};
}

// A value as a message shows it: control characters as "\xNN", so the line
// stays one line.
std::string Quoted(const std::string& value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string shown = "\"";
    for (unsigned char c : value) {
        // Bytes below 0x20 and DEL become escapes, so a tab shows as "\x09". Bytes of 0x80 and up
        // pass unchanged, so UTF-8 letters stay readable.
        if (c < 0x20 || c == 0x7F) {
            shown += "\\x";
            shown += kHex[c >> 4];
            shown += kHex[c & 0xF];
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown + "\"";
}

bool HasLineBreak(const std::string& value) {
    return value.find_first_of("\r\n") != std::string::npos;
}

// The most the installer can append: every record with the longest shell paths,
// then the trailer.
std::size_t LongestRecords(const Options& options) {
    using namespace install_log;
    std::size_t size = 0;
    for (const auto& link : options.links) {
        // Each record counts its value, its extension and tag, and 2 bytes more.
        size += link.name.size() + kLinkExtension.size() + kStartMenuLink.size() + 2;
    }
    if (options.desktop) {
        size += options.desktop->name.size() + kLinkExtension.size() + kDeskTopLink.size() + 2;
        // The desktop and Start Menu paths are known only at install time, so each counts at the
        // 780-byte bound.
        size += kLongestShellPathBytes + kDeskTopPath.size() + 2;
    }
    size += FolderName(options).size() + kStartMenuFolder.size() + 2;
    size += kLongestShellPathBytes + kStartMenuPath.size() + 2;
    return size + kTrailerLength;
}

}  // namespace

std::string Usage() {
    return "Usage: kitpack --from DIR --name \"Display Name\" [--folder \"Start Menu Folder\"]\n"
           "               [--link TARGET=NAME]... [--desktop TARGET=NAME] --out DIR\n"
           "               [--zip FILE] [--kit DIR]\n"
           "       kitpack --check DIR\n"
           "       kitpack --help | --version\n"
           "\n"
           "Packs a drag-and-drop kit: the kit's programs and notes, every file of --from,\n"
           "the shortcut script Links.lst and the install log Instal.log.\n"
           "\n"
           "  --from DIR        the program's own files (one flat folder)\n"
           "  --name TEXT       the program's display name, shown by the uninstaller\n"
           "  --folder TEXT     the Start Menu folder to propose (default: the name)\n"
           "  --link T=N        a Start Menu shortcut N to the shipped file T (up to 8)\n"
           "  --desktop T=N     the desktop shortcut N to the shipped file T\n"
           "  --out DIR         where the kit is made (new or empty)\n"
           "  --zip FILE        also pack the kit into a zip file (a new one)\n"
           "  --kit DIR         where the kit's own files are (default: beside kitpack)\n"
           "  --check DIR       read a packed or installed kit and say what an uninstall\n"
           "                    would remove\n"
           "  --help            this text\n"
           "  --version         kitpack's version\n"
           "\n"
           "The zip deflates each file (a file that does not shrink is stored), keeps its\n"
           "modification time, and takes Zip64 records where a size or offset passes 4 GB.\n"
           "Progress and refusals go to standard error.\n"
           "\n"
           "Exit codes:\n"
           "  0  the kit (and the zip) are in place, or --check read the kit\n"
           "  1  refused or failed, with the reason; nothing of the pack is left behind\n"
           "  2  the command line cannot be used\n";
}

// Arguments are read left to right. A repeated single-valued option keeps its last value, each
// --link appends, and --desktop keeps the last one. The next argument is always taken as the
// value, even when it looks like an option: "--name --out" sets the name to "--out".
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        if (arg == "--version") {
            options.version = true;
            continue;
        }
        static const char* const withValue[] = {"--from", "--kit",   "--name", "--folder", "--out",
                                                "--zip",  "--check", "--link", "--desktop"};
        if (std::find(std::begin(withValue), std::end(withValue), arg) == std::end(withValue)) {
            // A leading '-' decides between "unknown option" and "unknown argument".
            error = arg.rfind("-", 0) == 0 ? "unknown option " + arg : "unknown argument " + arg;
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return std::nullopt;
        }
        const std::string& value = args[++i];
        if (arg == "--from") {
            options.from = value;
        } else if (arg == "--kit") {
            options.kit = value;
        } else if (arg == "--name") {
            options.name = value;
        } else if (arg == "--folder") {
            options.folder = value;
        } else if (arg == "--out") {
            options.out = value;
        } else if (arg == "--zip") {
            options.zip = value;
        } else if (arg == "--check") {
            options.check = value;
        } else if (arg == "--link" || arg == "--desktop") {
            auto link = SplitLink(value);
            if (!link) {
                error = arg + " takes TARGET=NAME, not \"" + value + "\"";
                return std::nullopt;
            }
            if (arg == "--link") {
                options.links.push_back(*link);
            } else {
                options.desktop = link;
            }
        }
    }
    // Help, version or check needs none of the packing options, so "--check DIR" alone is
    // complete. main then acts on help first, then version, then check.
    if (options.help || options.version || !options.check.empty()) return options;
    if (options.from.empty() || options.name.empty() || options.out.empty()) {
        error = "--from, --name and --out are needed (see --help)";
        return std::nullopt;
    }
    return options;
}

std::string FolderName(const Options& options) {
    // An explicit --folder "" stays empty rather than falling back to the name, and RefusalOf then
    // refuses it.
    return options.folder.value_or(options.name);
}

std::string KitFileBytes(const std::string& text) {
    // "Tool" is returned unchanged, while "Café" gets the byte-order mark in front.
    return IsAscii(text) ? text : std::string(kUtf8Bom) + text;
}

std::string LinksScriptText(const Options& options) {
    std::vector<std::string> lines;
    for (const auto& link : options.links) {
        lines.push_back(link.target + std::string(pondrel::kStartMenuTag) + link.name);
    }
    if (options.desktop) {
        lines.push_back(options.desktop->target + std::string(pondrel::kDesktopTag) +
                        options.desktop->name);
    }
    // The folder line always comes last, after the Start Menu and desktop lines.
    lines.push_back(FolderName(options) + std::string(pondrel::kFolderTag));
    return KitFileBytes(JoinLines(lines));
}

std::string InstallLogText(const std::string& displayName, const std::vector<std::string>& files) {
    std::vector<std::string> lines = {std::string(install_log::kHeaderText),
                                      displayName + std::string(install_log::kCaption)};
    for (const auto& file : files) lines.push_back(file + std::string(install_log::kDeleteFile));
    return KitFileBytes(JoinLines(lines));
}

std::string RefusalOf(const Options& options, const std::vector<std::string>& files) {
    // The count is checked before any value. This also bounds the pairwise comparison below.
    if (options.links.size() > pondrel::kMaxStartMenuLinks) {
        return "at most 8 Start Menu shortcuts can be made; " +
               std::to_string(options.links.size()) + " were given";
    }
    std::vector<std::pair<std::string, std::string>> values = {{"the name", options.name},
                                                               {"the folder", FolderName(options)}};
    std::vector<LinkSpec> links = options.links;
    // The desktop shortcut joins the character and target checks, but the duplicate check below
    // covers only Start Menu names, which share one folder.
    if (options.desktop) links.push_back(*options.desktop);
    for (const auto& link : links) {
        values.push_back({"the shortcut name " + Quoted(link.name), link.name});
        values.push_back({"the shortcut target " + Quoted(link.target), link.target});
    }
    for (const auto& file : files) values.push_back({"the file name " + Quoted(file), file});
    // Values are checked in list order (name, folder, shortcuts, files), and for each value: '<',
    // then line breaks, then other control characters, then UTF-8. The first failure gives the
    // message, so a CR or LF gets the line-break message, not a control-character one.
    for (const auto& [what, value] : values) {
        if (value.find('<') != std::string::npos)
            return what + " holds a \"<\", which ends a value";
        if (HasLineBreak(value)) return what + " holds a line break";
        if (auto code = ControlCharacterIn(value)) {
            return what + " holds a control character (code " + std::to_string(*code) + ")";
        }
        if (!IsUtf8(value)) return what + " is not UTF-8 text";
    }
    const std::string folder = FolderName(options);
    // Comparing with StripLeadingSpaces catches a leading blank, as in " Tools".
    if (folder.empty() || pondrel::HasIllegalFolderCharacter(folder) ||
        !uninstal::IsSafeFolderName(folder) || pondrel::StripLeadingSpaces(folder) != folder) {
        return "the Start Menu folder \"" + folder +
               "\" is not a name the installer accepts (no \\ / * ? # : < > | ; , \" and no "
               "leading blank); give another with --folder";
    }
    if (IsDeviceName(folder)) {
        return "the Start Menu folder \"" + folder +
               "\" is a name Windows keeps for a device; give another with --folder";
    }
    if (EndsInDotOrBlank(folder)) {
        return "the Start Menu folder \"" + folder +
               "\" ends in a dot or a blank, which Windows drops from a name; give another "
               "with --folder";
    }
    for (const auto& link : links) {
        if (pondrel::HasIllegalFolderCharacter(link.name) ||
            !uninstal::IsSafeLinkName(link.name + std::string(install_log::kLinkExtension))) {
            return "the shortcut name \"" + link.name +
                   "\" holds a character a shortcut name cannot";
        }
        if (IsDeviceName(link.name)) {
            return "the shortcut name \"" + link.name + "\" is a name Windows keeps for a device";
        }
        bool shipped = false;
        // A target must equal a shipped name byte for byte, so "tool.exe" is refused when
        // "Tool.exe" is shipped.
        for (const auto& file : files) shipped = shipped || file == link.target;
        if (!shipped) return "the shortcut target \"" + link.target + "\" is not a file of the kit";
    }
    // The Start Menu shortcuts share one folder.
    for (std::size_t i = 0; i < options.links.size(); ++i) {
        // j below i compares each pair once, in given order, so the earlier name is reported
        // first.
        for (std::size_t j = 0; j < i; ++j) {
            const std::string& first = options.links[j].name;
            const std::string& second = options.links[i].name;
            // Compared as the files they make: "Tool." is "Tool..lnk", not "Tool.lnk".
            const std::string_view lnk = install_log::kLinkExtension;
            // With the extension appended, "Tool." makes "Tool..lnk" and is kept apart from
            // "Tool", while "tool" and "TOOL" share a key and reach HowNamesMeet.
            if (!SameWindowsName(first + std::string(lnk), second + std::string(lnk))) continue;
            // Byte-identical names are reported as a repeat rather than through HowNamesMeet.
            if (first == second) return "the shortcut name " + Quoted(first) + " is given twice";
            return "the shortcut names " + Quoted(first) + " and " + Quoted(second) +
                   HowNamesMeet(first, second);
        }
    }
    for (const auto& file : files) {
        // The uninstaller deletes exactly the name its log gives: it has to be one
        // Windows can hold, or the file would go under another name, or a wildcard
        // would match the user's own files.
        if (const char c = CharacterWindowsRefuses(file)) {
            return "the file name " + Quoted(file) + " holds \"" + c +
                   "\", which Windows does not allow in a file name";
        }
        // For example, "readme." would be stored as "readme", which the log would not name.
        if (EndsInDotOrBlank(file)) {
            return "the file name " + Quoted(file) +
                   " ends in a dot or a blank, which Windows drops from a file name";
        }
        if (!uninstal::IsSafeDeleteFile(file)) {
            return "the file name \"" + file + "\" is not one the uninstaller would delete";
        }
        if (IsDeviceName(file)) {
            return "the file name \"" + file + "\" is a name Windows keeps for a device";
        }
    }
    // Shell paths outside the user's code page make the installer rewrite an ASCII
    // log in UTF-8, behind a byte-order mark.
    const std::string log = InstallLogText(options.name, files);
    // An ASCII log may be rewritten by the installer behind a byte-order mark, so its three bytes
    // are added. A non-ASCII log already carries them from KitFileBytes.
    std::size_t longest =
        log.size() + LongestRecords(options) + (IsAscii(log) ? kUtf8Bom.size() : 0);
    if (longest > install_log::kLongestSealedLog) {
        return "the install log could grow to " + std::to_string(longest) +
               " bytes once the installer has sealed it; it may hold at most " +
               std::to_string(install_log::kLongestSealedLog);
    }
    // An empty string means no refusal.
    return {};
}

}  // namespace kitpack
