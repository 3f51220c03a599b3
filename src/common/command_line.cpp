/*
 * Turns a Windows command line into arguments. Split skips the program's name and breaks the rest
 * into words by the C runtime's quoting rules. ParseCommandLine then makes each word a
 * CommandArgument and finds switches with their names and values. A fault from either step leaves
 * no arguments.
 */
#include "command_line.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Splits `line` as the C runtime splits argv. False when a quote is left open.
bool Split(std::string_view line, std::vector<std::string>& words) {
    size_t i = 0;
    // The program's name: to the next blank, or within quotes, with no escapes.
    if (i < line.size() && line[i] == '"') {
        // A quote around the name that is never closed runs to the end of the line, which gives no
        // arguments and no fault.
        size_t close = line.find('"', 1);
        i = close == std::string_view::npos ? line.size() : close + 1;
    }
    while (i < line.size() && !IsBlank(line[i])) ++i;
    bool closed = true;
    for (;;) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        if (i >= line.size()) break;
        std::string word;
        bool inQuotes = false;
        while (i < line.size() && (inQuotes || !IsBlank(line[i]))) {
            size_t slashes = 0;
            while (i < line.size() && line[i] == '\\') ++slashes, ++i;
            // Backslashes count only before a quote. With 2n of them the quote gives n backslashes
            // and opens or closes quoting. With 2n+1 it gives n backslashes and a literal quote,
            // so a\\\"b gives a\"b.
            if (i < line.size() && line[i] == '"') {
                word.append(slashes / 2, '\\');
                if (slashes % 2) {
                    word += '"';
                } else if (inQuotes && i + 1 < line.size() && line[i + 1] == '"') {
                    word += '"';
                    ++i;
                } else {
                    inQuotes = !inQuotes;
                }
                ++i;
            } else {
                word.append(slashes, '\\');
                if (i < line.size() && (inQuotes || !IsBlank(line[i]))) word += line[i++];
            }
        }
        // A word still open at the end of the line is kept, but the whole split then reports
        // failure.
        if (inQuotes) closed = false;
        words.push_back(std::move(word));
    }
    return closed;
}

}  // namespace

CommandLine ParseCommandLine(std::string_view line) {
    CommandLine result;
    std::vector<std::string> words;
    if (!Split(line, words)) {
        result.fault = "A quotation mark in the command line is not closed.";
        return result;
    }
    for (size_t n = 0; n < words.size(); ++n) {
        CommandArgument argument;
        argument.text = std::move(words[n]);
        if (argument.text.size() > kLongestArgument) {
            result.fault = "An argument of the command line is longer than " +
                           std::to_string(kLongestArgument) + " characters.";
            // Arguments parsed so far are dropped, so a fault never comes with a partial list.
            result.arguments.clear();
            return result;
        }
        const std::string& text = argument.text;
        // As a program that reads argv sees it: tools that quote each argument
        // whole ("/FOLDER=My Tools") give switches too.
        argument.isSwitch = text.size() > 1 && (text[0] == '/' || text[0] == '-');
        if (argument.isSwitch) {
            size_t equals = text.find('=');
            // The name stops at the first "=". So "/log=a=b" gives LOG with the value "a=b", and
            // "/=x" gives an empty name that has a value.
            for (size_t c = 1; c < text.size() && c < equals; ++c) argument.name += Upper(text[c]);
            if (equals != std::string::npos) {
                argument.hasValue = true;
                argument.value = text.substr(equals + 1);
            }
        }
        result.arguments.push_back(std::move(argument));
    }
    return result;
}

bool AsksForUsage(const CommandLine& line) {
    for (const CommandArgument& argument : line.arguments)
        if (argument.isSwitch && argument.name == "?" && !argument.hasValue) return true;
    return false;
}

std::string UnknownSwitchFault(const CommandArgument& argument) {
    return "Unknown switch: " + argument.text + ". Use /? to list the switches.";
}
