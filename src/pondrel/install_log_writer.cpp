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

// The log's bytes with text added: in the log's own form, appended; or, when an
// ANSI log cannot hold the text, the whole log anew in UTF-8 after the mark.
struct Grown {
    std::string bytes;
    bool rewrite = false;
    std::size_t Length(std::string_view log) const {
        return rewrite ? bytes.size() : log.size() + bytes.size();
    }
};

Grown Grow(std::string_view log, std::string_view text, const CodePage& ansi) {
    if (auto gain = EncodeKitTextLike(log, text, ansi)) return {std::move(*gain), false};
    std::string whole(kUtf8Bom);
    whole += DecodeKitText(log, ansi);
    whole += text;
    return {std::move(whole), true};
}

// A write that fails half way would leave the packer's lines cut off: the old
// bytes go back. The reason given is the failed write's.
ErrorCode Rewrite(FileSystem& fs, const std::string& path, const std::string& old,
                  const std::string& bytes) {
    const ErrorCode error = fs.TryWrite(path, bytes);
    if (!error) return error_code::kNone;
    std::string now;
    if (fs.TryRead(path, now) || now != old) fs.TryWrite(path, old);
    return error;
}

// The outcome a write was for, or Failed with the write's reason.
LogWriteResult Written(ErrorCode error, LogWrite done) {
    return {error ? LogWrite::Failed : done, error};
}

// Writes what the log gains and its trailer in one go.
LogWriteResult Seal(FileSystem& fs, const std::string& path, const std::string& log,
                    const Grown& grown) {
    const std::size_t length = grown.Length(log);
    if (length > install_log::kLongestUnsealedLog) return {LogWrite::TooLong};
    const std::string trailer = LengthTrailer(length);
    return Written(grown.rewrite ? Rewrite(fs, path, log, grown.bytes + trailer)
                                 : fs.TryAppend(path, grown.bytes + trailer),
                   LogWrite::Sealed);
}

// The block of records; madeOnly leaves out the shortcuts not made, and each name
// is taken growth characters longer than it is.
std::string Records(const InstallerState& state, const std::string& folderName, bool desktopLink,
                    bool madeOnly, std::size_t growth) {
    using namespace install_log;
    auto link = [&](const std::string& name, std::string_view tag) {
        return Record(name + std::string(growth, ' ') + std::string(kLinkExtension), tag) +
               std::string(kCrLf);
    };
    std::string block;
    for (const auto& shortcut : state.links) {
        if (shortcut.created || !madeOnly) block += link(shortcut.name, kStartMenuLink);
    }
    if (desktopLink) {
        block += link(state.desktopLinkName, kDeskTopLink);
        block += Record(state.desktopPath, kDeskTopPath) + std::string(kCrLf);
    }
    block += Record(folderName, kStartMenuFolder) + std::string(kCrLf);
    block += Record(state.programsPath, kStartMenuPath);
    return block;
}

}  // namespace

std::string ShortcutRecords(const InstallerState& state, const std::string& folderName,
                            bool desktopLink) {
    return Records(state, folderName, desktopLink, false, 0);
}

std::string MadeShortcutRecords(const InstallerState& state, const std::string& folderName,
                                bool desktopMade) {
    return Records(state, folderName, desktopMade, true, 0);
}

std::string LongestShortcutRecords(const InstallerState& state, const std::string& folderName) {
    return Records(state, folderName, true, false, kLongestFreeNameSuffix);
}

bool IsSealedLog(std::string_view log) {
    using install_log::kTrailerLength;
    if (log.size() < kTrailerLength) return false;
    std::string_view trailer = log.substr(log.size() - kTrailerLength);
    if (trailer.substr(0, 3) != "\r\n#" || trailer.substr(8) != kCrLf) return false;
    std::size_t number = 0;
    for (char digit : trailer.substr(3, 5)) {
        if (digit < '0' || digit > '9') return false;
        number = number * 10 + static_cast<std::size_t>(digit - '0');
    }
    return number == log.size();
}

LogWriteResult CheckLogSealable(FileSystem& fs, const std::string& path, const std::string& records,
                                const CodePage& ansi) {
    std::string log;
    if (fs.TryRead(path, log) || !HasHeader(log)) return {LogWrite::NoHeader};
    if (IsSealedLog(log)) return {LogWrite::AlreadySealed};
    const std::string block = records + std::string(kCrLf);
    if (Grow(log, block, ansi).Length(log) > install_log::kLongestUnsealedLog) {
        return {LogWrite::TooLong};
    }
    // A log that reads but takes no write (read-only, on read-only media, or no
    // rights) would leave shortcuts no log names: opened for writing, nothing added.
    return Written(fs.TryAppend(path, ""), LogWrite::Sealed);
}

std::string LengthTrailer(std::size_t lengthBeforeSealing) {
    char trailer[32];
    std::snprintf(trailer, sizeof trailer, "\r\n#%05zu\r\n",
                  lengthBeforeSealing + install_log::kTrailerLength);
    return trailer;
}

LogWriteResult SealInstallLog(FileSystem& fs, const std::string& path) {
    std::string log;
    if (fs.TryRead(path, log) || !HasHeader(log)) return {LogWrite::NoHeader};
    if (IsSealedLog(log)) return {LogWrite::AlreadySealed};
    // The trailer is ASCII, the same bytes in either form.
    return Seal(fs, path, log, Grown{});
}

LogWriteResult AppendShortcutRecords(FileSystem& fs, const std::string& path,
                                     const std::string& records, const CodePage& ansi) {
    const std::string block = records + std::string(kCrLf);
    std::string log;
    if (ErrorCode error = fs.TryRead(path, log)) {
        // A log that is there but cannot be read is not added to blindly.
        if (error != error_code::kFileNotFound) return {LogWrite::Failed, error};
        // A missing log is made with the records alone.
        return Written(fs.TryAppend(path, EncodeKitText(block, ansi)), LogWrite::NoHeader);
    }
    const Grown grown = Grow(log, block, ansi);
    if (!HasHeader(log)) {
        return Written(
            grown.rewrite ? Rewrite(fs, path, log, grown.bytes) : fs.TryAppend(path, grown.bytes),
            LogWrite::NoHeader);
    }
    if (IsSealedLog(log)) return {LogWrite::AlreadySealed};
    return Seal(fs, path, log, grown);
}

}  // namespace pondrel
