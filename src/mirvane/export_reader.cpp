#include "export_reader.h"

#include <algorithm>
#include <optional>

#include "letter_case.h"
#include "utf16_text.h"

namespace {

using Text = std::u16string_view;

constexpr char16_t kAnsiHeader[] = u"REGEDIT4";
constexpr char16_t kUnicodeHeader[] = u"Windows Registry Editor Version 5.00";
// The roots the editor knows, by their full names only.
constexpr std::string_view kRoots[] = {"HKEY_LOCAL_MACHINE", "HKEY_USERS",
                                       "HKEY_CLASSES_ROOT",  "HKEY_CURRENT_CONFIG",
                                       "HKEY_CURRENT_USER",  "HKEY_DYN_DATA"};

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}

bool IsHexDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

unsigned HexValue(char16_t c) {
    if (c <= u'9') return c - u'0';
    return (c | 0x20) - u'a' + 10;
}

Text SkipBlanks(Text text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    return text.substr(i);
}

// What may end a line after its data: nothing but blanks and a comment.
bool OnlyComment(Text rest) {
    rest = SkipBlanks(rest);
    return rest.empty() || rest.front() == u';';
}

struct Line {
    Text text;
    std::size_t number;
};

// Whether the file's first line is the header of its form, looked at in place.
bool StartsWithHeader(std::string_view text, bool unicode) {
    const std::u16string_view header = unicode ? kUnicodeHeader : kAnsiHeader;
    const std::size_t width = unicode ? 2 : 1;
    auto unit = [&](std::size_t i) -> char16_t {
        auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
        return unicode ? static_cast<char16_t>(byte(2 * i) | byte(2 * i + 1) << 8) : byte(i);
    };
    const std::size_t units = text.size() / width;
    if (units < header.size()) return false;
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (unit(i) != header[i]) return false;
    }
    return units == header.size() || unit(header.size()) == u'\r' || unit(header.size()) == u'\n';
}

// ANSI text in UTF-16 as the editor converts it, through the system's code page;
// without one, each byte becomes the character of the same number.
std::u16string AnsiToUtf16(std::string_view bytes, const CodePage* ansi) {
    bool ascii = true;
    for (char c : bytes) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ansi && !ascii) return Utf16Of(ansi->ToUtf8(bytes));
    std::u16string text(bytes.size(), u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]));
    return text;
}

// The lines of a file one at a time, each made UTF-16 only when it is read: no
// record is kept of the lines before, and the file is never copied whole. The
// editor ends a line at CR LF, a lone CR or a lone LF.
class LineCursor {
  public:
    // `bytes`: the text after any byte-order mark, two bytes a character in the
    // Unicode form (a last odd byte is left out).
    LineCursor(std::string_view bytes, ExportForm form, const CodePage* ansi)
        : bytes_(bytes),
          wide_(form == ExportForm::kUnicode),
          ansi_(ansi),
          size_(wide_ ? bytes.size() / 2 : bytes.size()) {}

    // The next line into `line`; false at the end of the file.
    bool Next(std::u16string& line) {
        const std::size_t from = at_;
        if (!Skip()) return false;
        Take(from, lineEnd_, line);
        return true;
    }
    // Passes over the next line; false at the end of the file.
    bool Skip() {
        if (at_ >= size_) return false;
        std::size_t end = at_;
        while (end < size_ && Unit(end) != u'\r' && Unit(end) != u'\n') ++end;
        lineEnd_ = end;
        ++number_;
        endsWithBreak_ = end != size_;
        if (end != size_) {
            end += Unit(end) == u'\r' && end + 1 < size_ && Unit(end + 1) == u'\n' ? 2 : 1;
        }
        at_ = end;
        return true;
    }
    std::size_t number() const { return number_; }  // of the line read last
    bool endsWithBreak() const { return endsWithBreak_; }

  private:
    char16_t Unit(std::size_t i) const {
        if (!wide_) return static_cast<unsigned char>(bytes_[i]);
        return static_cast<char16_t>(static_cast<unsigned char>(bytes_[2 * i]) |
                                     static_cast<unsigned char>(bytes_[2 * i + 1]) << 8);
    }

    void Take(std::size_t from, std::size_t to, std::u16string& line) const {
        if (wide_) {
            line.resize(to - from);
            for (std::size_t i = from; i < to; ++i) line[i - from] = Unit(i);
            return;
        }
        line = AnsiToUtf16(bytes_.substr(from, to - from), ansi_);
    }

    std::string_view bytes_;
    bool wide_;
    const CodePage* ansi_;
    std::size_t size_;
    std::size_t at_ = 0;
    std::size_t lineEnd_ = 0;
    std::size_t number_ = 0;
    bool endsWithBreak_ = false;
};

// A string in double quotation marks, its escapes undone as the editor undoes them.
// Gives the rest of the line after the closing mark, or nullopt with the problem set.
std::optional<Text> Unescape(Text text, std::u16string& out, const char*& problem) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c == u'"') return text.substr(i + 1);
        if (c != u'\\') {
            out += c;
            continue;
        }
        if (++i == text.size()) break;
        switch (text[i]) {
            case u'\\':
            case u'"':
                out += text[i];
                break;
            case u'n':
                out += u'\n';
                break;
            case u'r':
                out += u'\r';
                break;
            default:
                problem = "has an escape the registry editor does not know";
                return std::nullopt;
        }
    }
    problem = "has a text without its closing quotation mark";
    return std::nullopt;
}

enum class HexRun { kDone, kContinued, kFault };

// Bytes written as one or two hex digits each, separated by commas; a backslash
// after the last comma continues them on the next line.
HexRun ReadHexBytes(Text text, std::string& bytes) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (IsHexDigit(text[i])) {
            std::size_t digits = 0;
            unsigned value = 0;
            while (i < text.size() && IsHexDigit(text[i])) {
                value = value * 16 + HexValue(text[i++]);
                if (++digits > 2) return HexRun::kFault;
            }
            bytes += static_cast<char>(value);
            if (i < text.size() && text[i] == u',') {
                ++i;
                continue;
            }
            return OnlyComment(text.substr(i)) ? HexRun::kDone : HexRun::kFault;
        }
        Text rest = SkipBlanks(text.substr(i));
        if (!rest.empty() && rest.front() == u'\\') {
            return OnlyComment(rest.substr(1)) ? HexRun::kContinued : HexRun::kFault;
        }
        return !rest.empty() && rest.front() == u';' ? HexRun::kDone : HexRun::kFault;
    }
    return HexRun::kDone;
}

bool IsTextKind(std::uint32_t type) {
    return type == kRegSz || type == kRegExpandSz || type == kRegMultiSz;
}

class Reader {
  public:
    Reader(ExportForm form, const CodePage* ansi) : ansi_(ansi) { result_.content.form = form; }

    // The header is known to be there: the lines after it.
    ExportReading Read(LineCursor& lines) {
        std::u16string line;
        bool lastEmpty = true;
        while (!result_.fault && lines.Next(line)) {
            ReadLine({line, lines.number()});
            lastEmpty = line.empty();
        }
        if (result_.fault) return std::move(result_);
        if (continued_) return Fail(lines.number(), "ends inside a value that goes on");
        // Every key the editor writes is followed by an empty line.
        bool closed = lines.endsWithBreak() && (result_.content.keys.empty() || lastEmpty);
        if (!closed) return Fail(lines.number(), "ends before its last key does: cut short");
        return std::move(result_);
    }

  private:
    ExportReading Fail(std::size_t line, std::string problem) {
        result_.fault = {line, std::move(problem)};
        return std::move(result_);
    }

    void Fault(const Line& line, std::string problem) {
        result_.fault = {line.number, std::move(problem)};
    }

    void ReadLine(const Line& line) {
        for (char16_t c : line.text) {
            if (c == 0) return Fault(line, "holds a NUL character");
        }
        // Comment lines, which the editor skips even between the lines of one value.
        if (!line.text.empty() && (line.text.front() == u';' || line.text.front() == u'#')) return;
        Text text = SkipBlanks(line.text);
        if (continued_) {
            if (text.empty() || text.front() == u';') return;
            if (!IsHexDigit(text.front())) {
                return Fault(line, "breaks off a value that goes on from the line before");
            }
            return ReadHex(line, text);
        }
        if (text.empty() || text.front() == u';') return;
        if (text.front() == u'[') return ReadKey(line, text.substr(1));
        if (text.front() == u'@') return ReadValue(line, {}, text.substr(1));
        if (text.front() == u'"') {
            std::u16string name;
            const char* problem = nullptr;
            auto rest = Unescape(text.substr(1), name, problem);
            if (!rest) return Fault(line, problem);
            return ReadValue(line, name, *rest);
        }
        Fault(line, "is not a key, a value or a comment");
    }

    void ReadKey(const Line& line, Text text) {
        RegistryKey key;
        key.line = line.number;
        if (!text.empty() && text.front() == u'-') {
            key.deleted = true;
            text.remove_prefix(1);
        }
        // The editor takes the name up to the last "]" and passes over a line whose
        // name starts with a blank; it would obey a name after text it did not read.
        std::size_t end = text.rfind(u']');
        if (end == Text::npos) return Fault(line, "has a key without its closing \"]\"");
        if (!OnlyBlanksAfter(text.substr(end + 1))) {
            return Fault(line, "has text after the key's closing \"]\"");
        }
        Text name = text.substr(0, end);
        if (name.empty() || IsBlank(name.front())) {
            return Fault(line, "has a key name the registry editor passes over");
        }
        key.path = Utf8Of(name);
        std::string_view path = key.path;
        bool rooted = false;
        for (std::string_view root : kRoots) rooted = rooted || KeyWithin(path, root);
        if (!rooted) return Fault(line, "has a key outside the registry's root keys");
        if (path.back() == '\\' || path.find("\\\\") != std::string_view::npos) {
            return Fault(line, "has a key name with an empty part");
        }
        if (!Counted(line)) return;
        result_.content.keys.push_back(std::move(key));
    }

    // Each key and value costs a record many times the bytes of its line: past
    // this many, a file is no export of the five keys, and reading it further
    // would take memory out of all proportion to its size.
    bool Counted(const Line& line) {
        if (++entries_ <= kMostExportEntries) return true;
        Fault(line, "goes past the " + std::string(kMostExportEntriesText) +
                        " keys and values that a backup's export may hold");
        return false;
    }

    static bool OnlyBlanksAfter(Text rest) { return SkipBlanks(rest).empty(); }

    void ReadValue(const Line& line, Text name, Text rest) {
        auto& keys = result_.content.keys;
        if (keys.empty()) return Fault(line, "has a value before any key");
        if (!Counted(line)) return;
        if (keys.back().deleted) return Fault(line, "has a value under a key it deletes");
        rest = SkipBlanks(rest);
        if (rest.empty() || rest.front() != u'=') return Fault(line, "has a value without \"=\"");
        rest = SkipBlanks(rest.substr(1));

        value_ = {};
        value_.name = Utf8Of(name);
        value_.line = line.number;
        if (!rest.empty() && rest.front() == u'-') {
            if (!OnlyComment(rest.substr(1))) return Fault(line, "has text after a deletion");
            value_.deleted = true;
            return Store();
        }
        if (!rest.empty() && rest.front() == u'"') {
            std::u16string text;
            const char* problem = nullptr;
            auto after = Unescape(rest.substr(1), text, problem);
            if (!after) return Fault(line, problem);
            if (!OnlyComment(*after)) return Fault(line, "has text after the value");
            value_.type = kRegSz;
            AppendUtf16Le(value_.data, text);
            value_.data.append(2, '\0');
            return Store();
        }
        if (rest.starts_with(u"dword:")) return ReadDword(line, rest.substr(6));
        if (rest.starts_with(u"hex:")) {
            value_.type = kRegBinary;
            return ReadHex(line, rest.substr(4));
        }
        if (rest.starts_with(u"hex(")) {
            rest.remove_prefix(4);
            std::size_t digits = 0;
            std::uint32_t type = 0;
            while (digits < rest.size() && IsHexDigit(rest[digits])) {
                type = type * 16 + HexValue(rest[digits]);
                if (++digits > 8) return Fault(line, "has a value kind of more than 8 hex digits");
            }
            if (digits == 0 || !rest.substr(digits).starts_with(u"):")) {
                return Fault(line, "has a value kind the registry editor does not read");
            }
            value_.type = type;
            return ReadHex(line, rest.substr(digits + 2));
        }
        Fault(line, "has a value the registry editor does not read");
    }

    void ReadDword(const Line& line, Text text) {
        text = SkipBlanks(text);
        std::size_t digits = 0;
        std::uint32_t number = 0;
        while (digits < text.size() && IsHexDigit(text[digits])) {
            number = number * 16 + HexValue(text[digits]);
            if (++digits > 8) break;
        }
        if (digits == 0 || digits > 8 || !OnlyComment(text.substr(digits))) {
            return Fault(line, "has a dword that is not 1 to 8 hex digits");
        }
        value_.type = kRegDword;
        for (int i = 0; i < 4; ++i) value_.data += static_cast<char>(number >> (8 * i) & 0xFF);
        Store();
    }

    void ReadHex(const Line& line, Text text) {
        switch (ReadHexBytes(text, value_.data)) {
            case HexRun::kFault:
                continued_ = false;
                return Fault(line, "has bytes that are not hex pairs separated by commas");
            case HexRun::kContinued:
                continued_ = true;
                return;
            case HexRun::kDone:
                continued_ = false;
                break;
        }
        if (IsTextKind(value_.type)) FinishText();
        Store();
    }

    // Text kinds written as bytes get the ending the editor adds, and ANSI bytes
    // become UTF-16 as the editor converts them.
    void FinishText() {
        std::string& data = value_.data;
        if (result_.content.form == ExportForm::kUnicode) {
            if (data.size() >= 2 && data.size() % 2 == 0 &&
                (data[data.size() - 2] != 0 || data[data.size() - 1] != 0)) {
                data.append(2, '\0');
            }
            return;
        }
        if (data.empty()) return;
        if (data.back() != 0) data += '\0';
        std::u16string wide = AnsiToUtf16(data, ansi_);
        data.clear();
        AppendUtf16Le(data, wide);
    }

    void Store() { result_.content.keys.back().values.push_back(std::move(value_)); }

    const CodePage* ansi_;
    ExportReading result_;
    RegistryValue value_;
    std::size_t entries_ = 0;
    bool continued_ = false;
};

}  // namespace

ExportReading ReadRegistryExport(std::string_view bytes, const CodePage* ansi) {
    // The header first: a file that is no export is not read any further.
    const bool unicode = bytes.starts_with("\xFF\xFE");
    const ExportForm form = unicode ? ExportForm::kUnicode : ExportForm::kAnsi;
    const std::string_view text = unicode ? bytes.substr(2) : bytes;
    LineCursor lines(text, form, ansi);
    ExportReading reading;
    if (unicode && bytes.size() % 2) {
        // Counted, not read: the file was cut wherever its header or lines stand.
        while (lines.Skip()) {
        }
        reading.fault = {std::max<std::size_t>(lines.number(), 1),
                         "ends in the middle of a character: cut short"};
        return reading;
    }
    if (!StartsWithHeader(text, unicode)) {
        reading.fault = {1, "is not the header of the registry editor's export"};
        return reading;
    }
    std::u16string header;
    lines.Next(header);
    return Reader(form, ansi).Read(lines);
}

bool KeyWithin(std::string_view path, std::string_view key) {
    return path.size() >= key.size() && SameFolded(path.substr(0, key.size()), key) &&
           (path.size() == key.size() || path[key.size()] == '\\');
}

const RegistryKey* FirstKeyOutside(const RegistryExport& content,
                                   const std::vector<std::string_view>& keys) {
    for (const RegistryKey& key : content.keys) {
        bool within = false;
        for (std::string_view allowed : keys) within = within || KeyWithin(key.path, allowed);
        if (!within) return &key;
    }
    return nullptr;
}
