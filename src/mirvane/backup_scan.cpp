#include "backup_scan.h"

namespace {

// Bits Windows sets on ordinary folders by itself: indexing, archiving, encryption
// and cloud-file states. Hidden, system, read-only, reparse-point and temporary
// folders are still passed over.
constexpr std::uint32_t kOrdinaryFolderBits =
    attr::kDirectory | attr::kCompressed | attr::kEncrypted | attr::kNotContentIndexed |
    attr::kArchive | attr::kPinned | attr::kUnpinned | attr::kRecallOnOpen |
    attr::kRecallOnDataAccess | attr::kOffline;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

bool IsBackupFolderName(const std::string& name) {
    if (name.size() != 12) return false;
    for (char c : name) {
        if (!IsDigit(c)) return false;
    }
    return true;
}

bool IsCandidate(const DirEntry& entry) {
    return (entry.attributes & attr::kDirectory) && !(entry.attributes & ~kOrdinaryFolderBits) &&
           IsBackupFolderName(entry.name);
}

std::vector<std::string> ScanBackupFolders(FileSystem& fs, const std::string& programFolder) {
    std::vector<std::string> names;
    std::vector<DirEntry> entries;
    if (fs.TryList(programFolder + "\\", entries)) return names;
    // The enumeration gives each entry's attributes: asking again would cost a
    // call per entry.
    for (const auto& entry : entries) {
        if (IsCandidate(entry)) names.push_back(entry.name);
    }
    return names;
}

bool HasAllBackupFiles(FileSystem& fs, const std::string& programFolder, const std::string& name) {
    // One attribute query per file, up to the first that is missing: the names
    // hold no wildcard, so this is the file-exists test at a fraction of its cost.
    std::string folder = programFolder + "\\" + name + "\\";
    for (const char* file : kBackupFiles) {
        std::uint32_t attributes = 0;
        if (fs.TryAttributes(folder + file, attributes) || (attributes & attr::kDirectory))
            return false;
    }
    return true;
}

bool HasBackupMonth(const std::string& name) {
    if (name.size() < 4) return false;
    std::string month = name.substr(2, 2);
    if (!IsDigit(month[0]) || !IsDigit(month[1])) return false;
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
