#include "backup_check.h"

#include <cctype>
#include <optional>
#include <vector>

#include "backup_texts.h"
#include "common/text_file.h"

namespace {

constexpr char kAnsiHeader[] = "REGEDIT4";
constexpr char kUnicodeHeader[] = "Windows Registry Editor Version 5.00";

bool SameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// The lines of an export: ANSI as it is, UTF-16 (little-endian with its mark)
// narrowed, with every character beyond ASCII as '?' since key paths are ASCII.
// nullopt when the header is not the one of its encoding.
std::optional<std::vector<std::string>> ExportLines(const std::string& bytes) {
    std::string text = bytes;
    const char* header = kAnsiHeader;
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
        if (bytes.size() % 2) return std::nullopt;
        text.clear();
        for (std::size_t i = 2; i < bytes.size(); i += 2) {
            unsigned code = static_cast<unsigned char>(bytes[i]) |
                            static_cast<unsigned char>(bytes[i + 1]) << 8;
            text += code < 0x80 ? static_cast<char>(code) : '?';
        }
        header = kUnicodeHeader;
    }
    auto lines = SplitLines(text);
    if (lines.empty() || lines.front() != header) return std::nullopt;
    lines.erase(lines.begin());
    return lines;
}

}  // namespace

std::string ExportProblem(const std::string& bytes, const std::string& key) {
    auto lines = ExportLines(bytes);
    if (!lines) return "is not an export of the registry editor";
    bool holdsKey = false;
    bool holdsAnything = false;
    for (const auto& line : *lines) {
        if (line.empty()) continue;
        holdsAnything = true;
        if (line.front() != '[') continue;
        std::string name = line.size() >= 2 && line.back() == ']' ? line.substr(1, line.size() - 2)
                                                                  : line.substr(1);
        if (SameText(name, key)) {
            holdsKey = true;
        } else if (!(name.size() > key.size() && name[key.size()] == '\\' &&
                     SameText(name.substr(0, key.size()), key))) {
            return "holds the key \"" + name + "\", which is not part of \"" + key + "\"";
        }
    }
    // Nothing but the header: the key was absent when the backup was made.
    if (!holdsAnything || holdsKey) return {};
    return "does not hold the key \"" + key + "\"";
}

BackupFault CheckBackupFiles(FileSystem& fs, const std::string& programFolder,
                             const std::string& name) {
    std::string folder = programFolder + "\\" + name + "\\";
    for (const char* file : kImports) {
        auto bytes = fs.ReadFile(folder + file);
        if (!bytes) return {file, "cannot be read"};
        if (std::string(file) == kResetFile) {
            if (*bytes != CleanIeText()) return {file, "is not the reset file Mirvane writes"};
            continue;
        }
        for (const auto& exported : kExports) {
            if (std::string(file) != exported.name) continue;
            std::string problem = ExportProblem(*bytes, exported.key);
            if (!problem.empty()) return {file, problem};
        }
    }
    return {};
}
