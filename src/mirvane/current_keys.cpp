/*
 * Reads a key and every key below it depth-first, with a stack of pending paths in place of
 * recursion. Each key is read once and appended with its values, so the result has the export's
 * order, with a parent before its children.
 */
#include "current_keys.h"

#include <vector>

KeyReading ReadKeyTree(Registry& registry, const std::string& path) {
    KeyReading reading;
    std::vector<std::string> pending{path};
    while (!pending.empty()) {
        std::string key = std::move(pending.back());
        pending.pop_back();
        RegistryKeyContent content;
        ErrorCode code = registry.ReadKey(key, content);
        // Only the starting key's absence makes the reading Absent; a vanished subkey is skipped.
        if (code == error_code::kFileNotFound) {
            if (key != path) continue;  // removed meanwhile by another program
            reading.state = KeyReading::State::Absent;
            return reading;
        }
        if (code) {
            reading.failedKey = key;
            reading.error = code;
            return reading;
        }
        reading.content.keys.push_back({key, false, 0, std::move(content.values)});
        // Pushed in reverse so the stack pops subkeys in the order the registry listed them.
        for (auto subkey = content.subkeys.rbegin(); subkey != content.subkeys.rend(); ++subkey) {
            pending.push_back(key + "\\" + *subkey);
        }
    }
    reading.state = KeyReading::State::Present;
    return reading;
}
