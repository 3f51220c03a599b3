#pragma once
#include <string_view>

// Instal.log as the installer writes it and the uninstaller reads it. A record is
// its value followed directly by its tag; the value is never trimmed.
namespace install_log {

inline constexpr std::string_view kFileName = "Instal.log";

// The text that marks a file as an install log.
inline constexpr std::string_view kHeaderText =
    "*** DO NOT EDIT OR DELETE THIS INSTALLATION LOG FILE ***";

inline constexpr std::string_view kDeskTopPath = "<DeskTopPath";
inline constexpr std::string_view kStartMenuPath = "<StartMenuPath";
inline constexpr std::string_view kCaption = "<Caption";
inline constexpr std::string_view kDeleteFile = "<DeleteFile";
inline constexpr std::string_view kStartMenuLink = "<StartMenuLink";
inline constexpr std::string_view kDeskTopLink = "<DeskTopLink";
inline constexpr std::string_view kStartMenuFolder = "<StartMenuFolder";

// Shortcut records carry the shortcut file's name: the link name and this.
inline constexpr std::string_view kLinkExtension = ".lnk";

// The trailer: CR LF, "#", the sealed file's length in five digits, CR LF. A
// longer file would need six digits, which the reader's length check refuses.
inline constexpr std::size_t kTrailerLength = 10;
inline constexpr std::size_t kLongestSealedLog = 99999;
inline constexpr std::size_t kLongestUnsealedLog = kLongestSealedLog - kTrailerLength;

}  // namespace install_log
