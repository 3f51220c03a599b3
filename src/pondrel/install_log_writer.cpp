#include "install_log_writer.h"

#include <cstdio>

#include "common/install_log_format.h"
#include "common/text_file.h"

namespace pondrel {

namespace {

std::string Record(std::string_view value, std::string_view tag) {
    return std::string(value) + std::string(tag);
}

bool HasHeader(std::string_view log) {
    return FirstLine(log).find(install_log::kHeaderText) != std::string::npos;
}

// Writes what the log gains (everything after its current length) in one go.
LogWrite Seal(FileSystem& fs, const std::string& path, std::size_t length,
              const std::string& gain) {
    if (length + gain.size() > install_log::kLongestUnsealedLog) return LogWrite::TooLong;
    return fs.AppendFile(path, gain + LengthTrailer(length + gain.size())) ? LogWrite::Sealed
                                                                           : LogWrite::Failed;
}

}  // namespace

std::string ShortcutRecords(const InstallerState& state, const std::string& folderName,
                            bool desktopLink) {
    using namespace install_log;
    std::string block;
    for (const auto& link : state.links) {
        block +=
            Record(link.name + std::string(kLinkExtension), kStartMenuLink) + std::string(kCrLf);
    }
    if (desktopLink) {
        block += Record(state.desktopLinkName + std::string(kLinkExtension), kDeskTopLink) +
                 std::string(kCrLf);
        block += Record(state.desktopPath, kDeskTopPath) + std::string(kCrLf);
    }
    block += Record(folderName, kStartMenuFolder) + std::string(kCrLf);
    block += Record(state.programsPath, kStartMenuPath);
    return block;
}

std::string LengthTrailer(std::size_t lengthBeforeSealing) {
    char trailer[32];
    std::snprintf(trailer, sizeof trailer, "\r\n#%05zu\r\n",
                  lengthBeforeSealing + install_log::kTrailerLength);
    return trailer;
}

LogWrite SealInstallLog(FileSystem& fs, const std::string& path) {
    auto log = fs.ReadFile(path);
    if (!log || !HasHeader(*log)) return LogWrite::NoHeader;
    return Seal(fs, path, log->size(), "");
}

LogWrite AppendShortcutRecords(FileSystem& fs, const std::string& path,
                               const std::string& records) {
    const std::string block = records + std::string(kCrLf);
    auto log = fs.ReadFile(path);
    if (!log || !HasHeader(*log)) {
        // A missing log is made with the records alone.
        return fs.AppendFile(path, block) ? LogWrite::NoHeader : LogWrite::Failed;
    }
    return Seal(fs, path, log->size(), block);
}

}  // namespace pondrel
