#pragma once
#include <optional>
#include <string>
#include <vector>

// What the packer's tool makes of its command line: the files of a drag-and-drop
// kit, its shortcut script and its install log, or the reason it cannot be made.
namespace kitpack {

struct LinkSpec {
    std::string target;  // relative to the program folder
    std::string name;    // without ".lnk"
    bool operator==(const LinkSpec&) const = default;
};

struct Options {
    bool help = false;
    bool version = false;
    std::string check;  // --check DIR: only read what is there
    std::string from;
    std::string kit;  // the kit's own files; empty: beside the tool
    std::string name;
    std::optional<std::string> folder;
    std::vector<LinkSpec> links;
    std::optional<LinkSpec> desktop;
    std::string out;
    std::string zip;
};

// The files every kit carries, beside whatever --from adds.
inline const std::vector<std::string> kKitFiles = {"Mirvane.exe",      "Pondrel.exe",
                                                   "Uninstal.exe",     "Stkit432.dll",
                                                   "Mirvane Help.hlp", "Uninstall.txt"};

// kitpack's exit codes, as --help and the README give them.
inline constexpr int kExitDone = 0;
inline constexpr int kExitRefused = 1;  // refused or failed; nothing of the pack is left
inline constexpr int kExitUsage = 2;    // the command line cannot be used

// nullopt with the reason in `error` when the command line cannot be used.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

std::string Usage();

// The Start Menu folder the installer will propose: --folder, or the name.
std::string FolderName(const Options& options);

// The bytes of a kit's text file: as they are when every value is ASCII, which
// every ANSI code page reads alike; otherwise UTF-8 after a byte-order mark, as
// kitpack cannot know the code page of the user who installs.
std::string KitFileBytes(const std::string& text);

// Links.lst: the Start Menu shortcuts, the desktop one and the folder, CR LF
// each, as the file's bytes.
std::string LinksScriptText(const Options& options);

// Instal.log as the installer expects it from the packer: the header line, the
// display name and a delete line for every file shipped, as the file's bytes.
std::string InstallLogText(const std::string& displayName, const std::vector<std::string>& files);

// Why the programs would refuse or mishandle this kit later; empty when they
// will not. `files` are the names of every file shipped.
std::string RefusalOf(const Options& options, const std::vector<std::string>& files);

}  // namespace kitpack
