#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/kit_text.h"

// The registry editor's export files, read line by line as the editor reads them
// when it imports one, into keys and values that two exports can be compared by.
// The reader takes only what an editor writes: every line it cannot read the way
// the editor does is a fault, so nothing in a file it accepts acts unseen.

enum class ExportForm {
    kAnsi,     // "REGEDIT4", text in the ANSI code page
    kUnicode,  // "Windows Registry Editor Version 5.00", UTF-16LE after its byte-order mark
};

inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegExpandSz = 2;
inline constexpr std::uint32_t kRegBinary = 3;
inline constexpr std::uint32_t kRegDword = 4;
inline constexpr std::uint32_t kRegMultiSz = 7;

struct RegistryValue {
    std::string name;  // UTF-8; empty for the default value "@"
    bool deleted = false;
    std::uint32_t type = 0;
    std::string data;  // the bytes the registry holds once the line is imported
    std::size_t line = 0;
};

struct RegistryKey {
    std::string path;  // UTF-8, as written, without brackets and a deletion's "-"
    bool deleted = false;
    std::size_t line = 0;
    std::vector<RegistryValue> values;  // in file order
};

struct RegistryExport {
    ExportForm form = ExportForm::kAnsi;
    std::vector<RegistryKey> keys;  // in file order
};

// The most keys and values one export may hold, far beyond what the five keys
// hold on any machine.
inline constexpr std::size_t kMostExportEntries = 1'000'000;
inline constexpr char kMostExportEntriesText[] = "1,000,000";

struct ExportFault {
    std::size_t line = 0;  // 1-based; 0 when the file was read whole
    std::string problem;   // follows "line N "
    explicit operator bool() const { return line != 0; }
};

struct ExportReading {
    RegistryExport content;
    ExportFault fault;
};

// Reads a whole export, the header first: a file without it is read no further.
// Lines are read one at a time, so that what it takes is the keys and values it
// holds, not a record of every line. The editor ends every key with an empty line;
// a file that does not (as when the disk filled while it was written) is cut short.
// `ansi`: the system's code page, which a "REGEDIT4" file is written in; without
// one, each byte becomes the character of the same number.
ExportReading ReadRegistryExport(std::string_view bytes, const CodePage* ansi = nullptr);

// True when the path is the key or lies below it, in any letter case.
bool KeyWithin(std::string_view path, std::string_view key);

// The first key line, deletions included, that lies within none of the keys given.
const RegistryKey* FirstKeyOutside(const RegistryExport& content,
                                   const std::vector<std::string_view>& keys);
