#include "bench_folders.h"

#include <cstdio>

#include "common/win/unique_handle.h"
#include "mirvane/backup_files.h"

namespace {

constexpr char kHeader[] = "*** DO NOT EDIT OR DELETE THIS INSTALLATION LOG FILE ***\r\n";
constexpr char kCaption[] = "Benchmark Program<Caption\r\n";
constexpr std::size_t kTrailerSize = 10;  // CR LF, "#", five digits, CR LF

std::string FileLine(int number) {
    char line[32];
    std::snprintf(line, sizeof line, "file%04d.txt<DeleteFile\r\n", number);
    return line;
}

// Appends the length trailer: the total length, trailer included, in five digits.
std::string Sealed(std::string log) {
    char trailer[16];
    std::snprintf(trailer, sizeof trailer, "\r\n#%05zu\r\n", log.size() + kTrailerSize);
    return log + trailer;
}

bool IsBackupName(const std::string& name) {
    if (name.size() != 12) return false;
    for (char c : name) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

std::string SmallInstallLog(int files) {
    std::string log = std::string(kHeader) + kCaption;
    for (int i = 1; i <= files; ++i) log += FileLine(i);
    return Sealed(log);
}

std::string LargeInstallLog() {
    constexpr std::size_t kBody = kLargestInstallLog - kTrailerSize;
    std::string log = std::string(kHeader) + kCaption;
    const std::size_t lineSize = FileLine(0).size();
    // Room is left for a filler line of at least CR LF, which no reader looks at.
    for (int i = 1; log.size() + lineSize + 2 <= kBody; ++i) log += FileLine(i);
    log += std::string(kBody - log.size() - 2, '-') + "\r\n";
    return Sealed(log);
}

void MakeCompleteBackup(const e2e::TempFolder& folder, const std::string& name) {
    folder.MakeFolder(name);
    for (const char* file : kBackupFiles) folder.Write(name + "\\" + file, "REGEDIT4\r\n");
    folder.Write(name + "\\FreeText.txt", "    Auto generated backup\r\n");
}

std::string WithValuesAdded(const std::string& exportBytes, const std::string& key, int count) {
    const bool wide = exportBytes.rfind("\xFF\xFE", 0) == 0;
    auto encoded = [wide](const std::string& text) {
        if (!wide) return text;
        std::string bytes;
        for (char c : text) {
            bytes += c;
            bytes += '\0';
        }
        return bytes;
    };
    std::string values;
    for (int i = 1; i <= count; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "\"BenchAdded%02d\"=\"value %d\"\r\n", i, i);
        values += line;
    }
    const std::string header = encoded("[" + key + "]\r\n");
    std::size_t at = exportBytes.find(header);
    if (at == std::string::npos) return exportBytes + encoded("\r\n[" + key + "]\r\n" + values);
    std::string bytes = exportBytes;
    bytes.insert(at + header.size(), encoded(values));
    return bytes;
}

bool HasCompleteBackup(const std::string& folder) {
    WIN32_FIND_DATAA data;
    UniqueFind find(FindFirstFileA((folder + "\\*").c_str(), &data));
    if (!find) return false;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !IsBackupName(data.cFileName)) {
            continue;
        }
        bool all = true;
        for (const char* file : kBackupFiles) {
            std::string path = folder + "\\" + data.cFileName + "\\" + file;
            if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) all = false;
        }
        if (all) return true;
    } while (FindNextFileA(find.get(), &data));
    return false;
}

std::string ManyBackupName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "2301%02d%02d%02d%02d", 15 + i / 86400, i / 3600 % 24,
                  i / 60 % 60, i % 60);
    return name;
}

void MakeManyBackups(const e2e::TempFolder& folder, int first, int count) {
    for (int i = first; i < first + count; ++i) {
        std::string name = ManyBackupName(i);
        if (GetFileAttributesA((folder / name + "\\FreeText.txt").c_str()) ==
            INVALID_FILE_ATTRIBUTES) {
            MakeCompleteBackup(folder, name);
        }
    }
}

void RemoveBackup(const std::string& folder) {
    WIN32_FIND_DATAA data;
    UniqueFind find(FindFirstFileA((folder + "\\*").c_str(), &data));
    if (find) {
        do {
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
                DeleteFileA((folder + "\\" + data.cFileName).c_str());
            }
        } while (FindNextFileA(find.get(), &data));
    }
    find.reset();
    RemoveDirectoryA(folder.c_str());
}
