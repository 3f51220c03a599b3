/*
 * Records what a fault must leave as it was, and makes the faults. Snapshot and Get walk a folder
 * recursively through Collect, which keys every entry by its relative path and passes its content
 * through Shown. MirvaneKeys flattens five registry trees into one text through DumpKey, so a
 * before and an after compare as plain strings. Immutable sets the Unix immutable flag with chattr
 * and, since that process is not waited for, polls the effect with the probe chosen at
 * construction until it takes hold, and on destruction until it is gone.
 */
#include "what_stays.h"

#include <cstdint>
#include <vector>

#include "common/win/unique_handle.h"
#include "common/win/wide_text.h"
#include "e2e/driver.h"

namespace e2e {

namespace {

// Content up to 256 bytes is kept as it is; longer content becomes its size and 32-bit FNV-1a
// hash, e.g. a 300-byte file reads "300 bytes, FNV-1a " and then the hash, so equal files still
// compare equal.
std::string Shown(const std::string& bytes) {
    if (bytes.size() <= 256) return bytes;
    std::uint32_t hash = 2166136261u;
    for (char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return std::to_string(bytes.size()) + " bytes, FNV-1a " + std::to_string(hash);
}

void Collect(const std::string& folder, const std::string& prefix, Files& files) {
    WIN32_FIND_DATAW data;
    UniqueFind find(FindFirstFileW(Wide(folder + "\\*").c_str(), &data));
    if (!find) return;
    do {
        std::string name = Utf8(data.cFileName);
        if (name == "." || name == "..") continue;
        // A folder is recorded as "name\" with empty content before its entries, so an empty
        // folder still shows, and "sub\a.txt" follows "sub\" in the map.
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            files[prefix + name + "\\"] = "";
            Collect(folder + "\\" + name, prefix + name + "\\", files);
            continue;
        }
        // Opened with every share mode so that files other processes hold open can still be read.
        UniqueFile file(CreateFileW(Wide(folder + "\\" + name).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
        std::string bytes(data.nFileSizeLow, '\0');
        DWORD read = 0;
        if (!file ||
            (!bytes.empty() && !ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()),
                                         &read, nullptr))) {
            // A file that cannot be opened or read is kept as "(unreadable)" rather than left out,
            // so that its presence still counts.
            bytes = "(unreadable)";
        }
        files[prefix + name] = Shown(bytes);
    } while (FindNextFileW(find.get(), &data));
}

// A key with its values and subkeys as text; "(absent)" only when Windows says so.
void DumpKey(HKEY root, const std::string& path, std::string& out) {
    HKEY key = nullptr;
    LONG status = RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key);
    if (status != ERROR_SUCCESS) {
        out += "[" + path + "] " +
               (status == ERROR_FILE_NOT_FOUND ? "(absent)"
                                               : "(error " + std::to_string(status) + ")") +
               "\n";
        return;
    }
    UniqueKey owned(key);
    out += "[" + path + "]\n";
    // Each value becomes "name=type:raw data bytes" with the type as its number; enumeration stops
    // at the first index that does not succeed.
    std::vector<char> name(16384);
    std::vector<BYTE> data(65536);
    for (DWORD i = 0;; ++i) {
        DWORD nameSize = static_cast<DWORD>(name.size());
        DWORD dataSize = static_cast<DWORD>(data.size());
        DWORD type = 0;
        if (RegEnumValueA(key, i, name.data(), &nameSize, nullptr, &type, data.data(), &dataSize) !=
            ERROR_SUCCESS) {
            break;
        }
        out += std::string(name.data(), nameSize) + "=" + std::to_string(type) + ":" +
               std::string(reinterpret_cast<char*>(data.data()), dataSize) + "\n";
    }
    // Subkey names are gathered first, then each is dumped depth-first by its full path from the
    // same root, so a parent always comes before its children.
    std::vector<std::string> subKeys;
    for (DWORD i = 0;; ++i) {
        char name[256];
        DWORD nameSize = sizeof name;
        if (RegEnumKeyExA(key, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS) {
            break;
        }
        subKeys.emplace_back(name, nameSize);
    }
    for (const auto& sub : subKeys) DumpKey(root, path + "\\" + sub, out);
}

}  // namespace

Files Snapshot(const std::string& folder) {
    Files files;
    Collect(folder, "", files);
    return files;
}

std::string MirvaneKeys() {
    std::string out;
    DumpKey(HKEY_CURRENT_USER, "Software\\Microsoft\\Internet Explorer", out);
    DumpKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Internet Explorer", out);
    DumpKey(HKEY_USERS, ".DEFAULT\\Software\\Microsoft\\Internet Explorer", out);
    DumpKey(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings",
            out);
    DumpKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Internet Settings",
            out);
    return out;
}

std::string Get(const std::string& path) {
    Files one;
    // The containing folder is collected whole and the last part looked up among its top-level
    // entries, e.g. "C:\k\a.txt" reads folder "C:\k" and key "a.txt".
    auto slash = path.find_last_of('\\');
    Collect(path.substr(0, slash), "", one);
    auto it = one.find(path.substr(slash + 1));
    return it == one.end() ? "(missing)" : it->second;
}

bool RefusesNewFiles(const std::string& folder) {
    // The probe is made only if absent and is deleted when its handle closes, so a writable folder
    // is left as it was; a probe that already exists also reads as a refusal.
    const std::string probe = folder + "\\fault-probe.tmp";
    UniqueFile file(CreateFileW(Wide(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    return !file;
}

bool RefusesChanges(const std::string& file) {
    const std::wstring path = Wide(file);
    // Writes the attributes back unchanged, so a change is attempted without being made; a failed
    // write means the file refuses changes.
    return !SetFileAttributesW(path.c_str(), GetFileAttributesW(path.c_str()));
}

Immutable::Immutable(const std::string& path, bool folder)
    : refused_(folder ? [](const std::string& p) { return RefusesNewFiles(p); }
                      : [](const std::string& p) { return RefusesChanges(p); }),
      path_(path) {
    using UnixName = char*(CDECL*)(LPCWSTR);
    // Outside Wine kernel32 lacks this export, and the constructor returns with set and started_
    // both false, so the destructor does nothing.
    auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixName) return;
    char* name = unixName(Wide(path).c_str());
    if (!name) return;
    unix_ = name;
    HeapFree(GetProcessHeap(), 0, name);
    // started_ only means chattr was launched; set becomes true once the probe chosen by folder
    // shows the flag took effect.
    started_ = Chattr("+i");
    set = started_ && WaitFor([&] { return refused_(path_); });
}

Immutable::~Immutable() {
    // The flag is cleared only if it was set here, and the wait lets later steps find the entry
    // writable again.
    if (started_ && Chattr("-i")) WaitFor([&] { return !refused_(path_); });
}

bool Immutable::Chattr(const char* flag) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // The Unix name is UTF-8, as Wine gives the command line to Unix.
    std::wstring line = Wide(std::string("/usr/bin/chattr ") + flag + " \"" + unix_ + "\"");
    // True means only that the process started; both handles close at return without waiting for
    // chattr.
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &info)) {
        return false;
    }
    UniqueHandle process(info.hProcess);
    UniqueHandle thread(info.hThread);
    return true;
}

MovedAside::MovedAside(std::string path) : path_(std::move(path)) {
    // Renamed to the same name plus ".away"; moved records success so that the destructor renames
    // back only what it moved.
    moved = MoveFileW(Wide(path_).c_str(), Wide(path_ + ".away").c_str());
}

MovedAside::~MovedAside() {
    if (moved) MoveFileW(Wide(path_ + ".away").c_str(), Wide(path_).c_str());
}

}  // namespace e2e
