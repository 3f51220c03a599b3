#include "backup_store.h"

#include <cctype>
#include <cmath>

#include "common/text_file.h"

namespace {

constexpr char kMonthTable[] = "--janfebmaraprmayjunjulaugsepoctnovdec";

// Bits Windows sets on ordinary folders by itself: indexing, archiving, encryption
// and cloud-file states. Hidden, system, read-only, reparse-point and temporary
// folders are still passed over.
constexpr std::uint32_t kOrdinaryFolderBits =
    attr::kDirectory | attr::kCompressed | attr::kEncrypted | attr::kNotContentIndexed |
    attr::kArchive | attr::kPinned | attr::kUnpinned | attr::kRecallOnOpen |
    attr::kRecallOnDataAccess | attr::kOffline;

// Characters first..first+count-1 (1-based), cut at the end of the text.
std::string Mid(const std::string& text, std::size_t first, std::size_t count) {
    if (first > text.size()) return {};
    return text.substr(first - 1, count);
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

bool IsNumeric(const std::string& text) {
    // Blanks around, a sign, digits with thousands separators, one decimal point,
    // an exponent.
    std::size_t i = 0;
    std::size_t n = text.size();
    while (i < n && text[i] == ' ') ++i;
    while (n > i && text[n - 1] == ' ') --n;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    bool digits = false;
    bool point = false;
    for (; i < n; ++i) {
        char c = text[i];
        if (IsDigit(c)) {
            digits = true;
        } else if (c == ',' && !point && digits) {
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        bool exponentDigits = false;
        while (i < n && IsDigit(text[i])) {
            ++i;
            exponentDigits = true;
        }
        if (!exponentDigits) return false;
    }
    return i == n;
}

std::vector<std::string> ScanBackupFolders(FileSystem& fs, const std::string& programFolder) {
    std::vector<std::string> names;
    auto entries = fs.Enumerate(programFolder + "\\");
    if (!entries) return names;
    // The enumeration gives each entry's attributes: asking again would cost a
    // call per entry.
    for (const auto& entry : *entries) {
        if (!(entry.attributes & attr::kDirectory) || (entry.attributes & ~kOrdinaryFolderBits)) {
            continue;
        }
        if (entry.name.size() != 12 || !IsNumeric(entry.name)) continue;
        names.push_back(entry.name);
    }
    return names;
}

bool HasAllBackupFiles(FileSystem& fs, const std::string& programFolder, const std::string& name) {
    // One attribute query per file, up to the first that is missing: the names
    // hold no wildcard, so this is the file-exists test at a fraction of its cost.
    std::string folder = programFolder + "\\" + name + "\\";
    for (const char* file : kBackupFiles) {
        auto attributes = fs.Attributes(folder + file);
        if (!attributes || (*attributes & attr::kDirectory)) return false;
    }
    return true;
}

bool HasBackupMonth(const std::string& name) {
    std::string month = Mid(name, 3, 2);
    if (month.size() != 2 || !IsDigit(month[0]) || !IsDigit(month[1])) return false;
    int number = (month[0] - '0') * 10 + (month[1] - '0');
    return number >= 1 && number <= 12;
}

BackupFolders ListBackupFolders(FileSystem& fs, const std::string& programFolder) {
    BackupFolders found{ScanBackupFolders(fs, programFolder), {}};
    found.complete.assign(found.names.size(), 0);
    return found;
}

void CheckBackupFolders(FileSystem& fs, const std::string& programFolder, BackupFolders& found,
                        std::atomic<std::size_t>& next) {
    // A few folders at a time: few turns of the counter, and no thread idles
    // while another has a long run left.
    constexpr std::size_t kBatch = 16;
    const std::size_t count = found.names.size();
    for (std::size_t first; (first = next.fetch_add(kBatch)) < count;) {
        for (std::size_t i = first; i < count && i < first + kBatch; ++i) {
            const std::string& name = found.names[i];
            found.complete[i] = HasBackupMonth(name) && HasAllBackupFiles(fs, programFolder, name);
        }
    }
}

BackupFolders FindBackupFolders(FileSystem& fs, const std::string& programFolder) {
    BackupFolders found = ListBackupFolders(fs, programFolder);
    std::atomic<std::size_t> next{0};
    CheckBackupFolders(fs, programFolder, found, next);
    return found;
}

std::string BackupLabel(const std::string& name, const MonthNames& months) {
    if (!HasBackupMonth(name)) return {};
    std::string month = Mid(name, 3, 2);
    int number = (month[0] - '0') * 10 + (month[1] - '0');
    return Mid(name, 5, 2) + " " + months.abbreviations[number - 1] + " " + Mid(name, 1, 2) +
           " at " + Mid(name, 7, 2) + ":" + Mid(name, 9, 2) + ":" + Mid(name, 11, 2);
}

std::string MonthNumber(const std::string& text) {
    std::string lower = Lower(text);
    std::size_t position = lower.empty() ? 1 : std::string(kMonthTable).find(lower);
    double p =
        position == std::string::npos ? 0 : static_cast<double>(lower.empty() ? 1 : position + 1);
    // The nearest whole number, halves to even.
    int month = static_cast<int>(std::nearbyint(p / 3));
    std::string digits = std::to_string(month);
    return digits.size() < 2 ? "0" + digits : digits;
}

std::string LabelToFolderName(const std::string& label, const MonthNames& months) {
    // "DD " then the month up to the next blank, then " YY at hh:mm:ss".
    auto firstBlank = label.find(' ');
    if (firstBlank == 2) {
        auto yearBlank = label.find(' ', 3);
        if (yearBlank != std::string::npos && label.size() == yearBlank + 15) {
            std::string month = label.substr(3, yearBlank - 3);
            for (std::size_t i = 0; i < months.abbreviations.size(); ++i) {
                if (!month.empty() && month == months.abbreviations[i]) {
                    std::string tail = label.substr(yearBlank);  // " YY at hh:mm:ss"
                    char number[3] = {static_cast<char>('0' + (i + 1) / 10),
                                      static_cast<char>('0' + (i + 1) % 10), 0};
                    return tail.substr(1, 2) + number + label.substr(0, 2) + tail.substr(7, 2) +
                           tail.substr(10, 2) + tail.substr(13, 2);
                }
            }
        }
    }
    return Mid(label, 8, 2) + MonthNumber(Mid(label, 4, 3)) + Mid(label, 1, 2) + Mid(label, 14, 2) +
           Mid(label, 17, 2) + Mid(label, 20, 2);
}

std::string ReadNote(FileSystem& fs, const std::string& programFolder,
                     const std::string& folderName) {
    auto text = fs.ReadFile(programFolder + "\\" + folderName + "\\" + kNoteFile);
    if (!text) return {};
    return FirstLine(*text);
}
