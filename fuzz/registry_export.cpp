// A restore lets the registry editor import what the reader accepts. Whatever the
// file holds, every line the editor takes for a key must be a key of the reader's
// model, at the same line, so that no key escapes the check of where keys lie.
#include "mirvane/export_comparison.h"
#include "mirvane/export_reader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "mirvane/backup_files.h"
#include "property.h"

namespace {

struct KeyLine {
    std::size_t line;
    std::u16string name;  // as the editor takes it: after "[" or "[-", up to the last "]"
};

// The editor's own view of a file: lines end at CR LF, CR or LF; a line starting
// with ";" or "#" is skipped; blanks and tabs before "[" are passed over.
std::vector<KeyLine> EditorKeyLines(std::string_view bytes) {
    std::u16string text;
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                          static_cast<unsigned char>(bytes[i + 1]) << 8);
        }
    } else {
        for (char c : bytes) text += static_cast<char16_t>(static_cast<unsigned char>(c));
    }
    std::vector<KeyLine> keys;
    std::size_t number = 1;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of(u"\r\n", start);
        if (end == std::u16string::npos) end = text.size();
        std::u16string_view line(text.data() + start, end - start);
        if (number > 1 && !line.empty() && line.front() != u';' && line.front() != u'#') {
            std::size_t first = line.find_first_not_of(u" \t");
            if (first != std::u16string_view::npos && line[first] == u'[') {
                std::u16string_view rest = line.substr(first + 1);
                if (!rest.empty() && rest.front() == u'-') rest.remove_prefix(1);
                std::size_t close = rest.rfind(u']');
                keys.push_back({number, std::u16string(rest.substr(0, close))});
            }
        }
        ++number;
        start =
            end + (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n' ? 2 : 1);
    }
    return keys;
}

bool AsciiWithin(const std::u16string& name, std::string_view key) {
    if (name.size() < key.size()) return false;
    for (std::size_t i = 0; i < key.size(); ++i) {
        char16_t c = name[i];
        if (c >= u'A' && c <= u'Z') c += 32;
        char k = key[i];
        if (k >= 'A' && k <= 'Z') k += 32;
        if (c != static_cast<unsigned char>(k)) return false;
    }
    return name.size() == key.size() || name[key.size()] == u'\\';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ExportReading reading = ReadRegistryExport(bytes);
    if (reading.fault) {
        Require(!reading.fault.problem.empty(), "a fault says what is wrong");
        Require(reading.fault.line <= size + 1, "a fault names a line of the file");
        return 0;
    }

    const auto& keys = reading.content.keys;
    std::vector<KeyLine> editor = EditorKeyLines(bytes);
    Require(editor.size() == keys.size(), "every line the editor takes for a key is a key");
    std::vector<std::string_view> five;
    for (const auto& file : kBackupFileTable) {
        if (*file.key) five.push_back(file.key);
    }
    bool allWithin = true;
    for (std::size_t i = 0; i < editor.size() && i < keys.size(); ++i) {
        Require(editor[i].line == keys[i].line, "each key is read at its own line");
        bool within = false;
        for (std::string_view key : five) within = within || AsciiWithin(editor[i].name, key);
        allWithin = allWithin && within;
    }
    if (!FirstKeyOutside(reading.content, five)) {
        Require(allWithin, "no key the editor obeys lies outside the five keys unseen");
    }

    // Whatever a restore's check could find wrong with what the file holds is told.
    using Kind = ExportDifference::Kind;
    for (const ImportedKey& key : ImportedKeys(reading.content)) {
        Require(!DescribeDifference({Kind::kKeyMissing, key.path, {}, {}, {}}).empty(),
                "a difference is described");
        for (const RegistryValue* value : key.values) {
            const std::string data = ExportDataText(*value);
            Require(!DescribeDifference({Kind::kValueChanged, key.path, value->name, data, data})
                         .empty(),
                    "a difference is described");
        }
    }
    return 0;
}
