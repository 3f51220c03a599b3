// cmd runs the self-removal batches line by line and expands "%" everywhere, so
// for any folder names the callers let through, each batch keeps its lines, every
// "%" reaches cmd doubled and every path stands whole between double quotes.
// Input: a flag byte, then the program folder and the temporary folder split at
// the first LF.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/self_removal.h"
#include "property.h"

namespace {

// What the callers pass: BreaksBatchLine refuses these before a batch is made.
std::string WithoutLineBreakers(std::string_view path) {
    std::string kept;
    for (char c : path) {
        if (c != '"' && c != '\r' && c != '\n') kept += c;
    }
    return kept;
}

std::string Doubled(std::string_view path) {
    std::string text;
    for (char c : path) {
        text += c;
        if (c == '%') text += '%';
    }
    return text;
}

// The lines of a batch; false when it does not end with CR LF or holds a CR or an
// LF outside a CR LF pair.
bool SplitCrLf(std::string_view text, std::vector<std::string_view>& lines) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string_view::npos) return false;
        std::string_view line = text.substr(start, end - start);
        if (line.find_first_of("\r\n") != std::string_view::npos) return false;
        lines.push_back(line);
        start = end + 2;
    }
    return true;
}

// The batch's own variables aside, which cmd is meant to expand.
bool PercentRunsEven(std::string_view batch) {
    std::string text(batch);
    for (std::string_view own : {"%tries%", "%SystemRoot%"}) {
        for (auto at = text.find(own); at != std::string::npos; at = text.find(own)) {
            text.erase(at, own.size());
        }
    }
    std::size_t run = 0;
    for (char c : text) {
        if (c == '%') {
            ++run;
        } else if (run % 2) {
            return false;
        } else {
            run = 0;
        }
    }
    return run % 2 == 0;
}

void CheckBatch(std::string_view batch, std::size_t lineCount,
                const std::vector<std::string>& paths) {
    std::vector<std::string_view> lines;
    Require(SplitCrLf(batch, lines), "the batch is CR LF lines only");
    Require(lines.size() == lineCount, "the batch has its number of lines");
    Require(PercentRunsEven(batch), "every \"%\" is doubled");
    for (std::string_view line : lines) {
        std::size_t quotes = 0;
        for (char c : line) quotes += c == '"';
        Require(quotes % 2 == 0, "every line closes its quotes");
    }
    for (const std::string& path : paths) {
        Require(batch.find("\"" + Doubled(path) + "\"") != std::string_view::npos,
                "each path stands between double quotes");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool bareLibrary = data[0] & 1;
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::size_t split = rest.find('\n');
    const std::string folder = WithoutLineBreakers(rest.substr(0, split));
    const std::string temp = split == std::string_view::npos
                                 ? std::string()
                                 : WithoutLineBreakers(rest.substr(split + 1));
    const std::string self = temp + "\\" + std::string(kEraseMeBatchName);

    // The loop's eight lines, del of the library, :Done, del of itself, an empty line.
    CheckBatch(
        EraseMeBatch(bareLibrary ? EraseMe::InstallerBareLibrary : EraseMe::Installer, folder, temp,
                     kGiveUpAfterTwoMinutes),
        12,
        {folder + "\\Pondrel.exe", folder + (bareLibrary ? "\\Stkit432" : "\\Stkit432.dll"), self});
    // The same eight, cd, rd of the folder, :Done, del of itself, two empty lines.
    CheckBatch(EraseMeBatch(EraseMe::Uninstaller, folder, temp, kGiveUpAfterTwoMinutes), 14,
               {folder + "\\Uninstal.exe", folder, self});
    return 0;
}
