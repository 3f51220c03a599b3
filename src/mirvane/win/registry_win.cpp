#include "registry_win.h"

#include <windows.h>

#include <algorithm>

#include "common/win/unique_handle.h"
#include "common/win/wide_text.h"

namespace mirvane {

namespace {

// The roots a path may start with, by their full names only, as the registry
// editor names them. Not a function-local static: keys are read on a side thread
// too, and the programs are built without thread-safe statics.
const struct {
    const wchar_t* name;
    HKEY key;
} kRoots[] = {{L"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
              {L"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
              {L"HKEY_USERS", HKEY_USERS},
              {L"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT}};

HKEY RootOf(const std::string& name) {
    const std::wstring wide = Wide(name);
    for (const auto& root : kRoots) {
        if (CompareStringOrdinal(wide.c_str(), -1, root.name, -1, TRUE) == CSTR_EQUAL) {
            return root.key;
        }
    }
    return nullptr;
}

// Subkeys and values up to the counts the key gave: each answer of the registry
// costs a trip to it, so none is asked for past the end. What is added meanwhile
// may be missed, as by any reading that is not at one instant.
ErrorCode ReadOpenKey(HKEY key, RegistryKeyContent& content) {
    DWORD subkeys = 0, longestSubkey = 0, values = 0, longestName = 0, longestData = 0;
    if (LONG error =
            RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, &longestSubkey, nullptr,
                             &values, &longestName, &longestData, nullptr, nullptr)) {
        return static_cast<ErrorCode>(error);
    }
    content.subkeys.reserve(subkeys);
    content.values.reserve(values);
    std::wstring name(std::max(longestSubkey, longestName) + 1, L'\0');
    for (DWORD i = 0; i < subkeys; ++i) {
        DWORD length = static_cast<DWORD>(name.size());
        LONG error =
            RegEnumKeyExW(key, i, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
        if (error == ERROR_NO_MORE_ITEMS) break;  // fewer meanwhile
        if (error == ERROR_MORE_DATA) {           // a longer name came meanwhile
            name.resize(name.size() * 2);
            --i;
            continue;
        }
        if (error) return static_cast<ErrorCode>(error);
        content.subkeys.push_back(Utf8({name.data(), length}));
    }
    std::string data(longestData, '\0');
    for (DWORD i = 0; i < values; ++i) {
        DWORD length = static_cast<DWORD>(name.size());
        DWORD type = 0;
        DWORD size = static_cast<DWORD>(data.size());
        LONG error = RegEnumValueW(key, i, name.data(), &length, nullptr, &type,
                                   reinterpret_cast<BYTE*>(data.data()), &size);
        if (error == ERROR_NO_MORE_ITEMS) break;  // fewer meanwhile
        if (error == ERROR_MORE_DATA) {           // written meanwhile: sizes asked again
            name.resize(name.size() * 2);
            data.resize(std::max<std::size_t>(data.size() * 2, size));
            --i;
            continue;
        }
        if (error) return static_cast<ErrorCode>(error);
        RegistryValue value;
        value.name = Utf8({name.data(), length});
        value.type = type;
        value.data.assign(data.data(), size);
        content.values.push_back(std::move(value));
    }
    return 0;
}

}  // namespace

ErrorCode RegistryWin::ReadKey(const std::string& path, RegistryKeyContent& content) {
    content = {};
    const std::size_t slash = path.find('\\');
    HKEY root = RootOf(path.substr(0, slash));
    if (!root) return ERROR_INVALID_NAME;
    const std::wstring subKey = Wide(slash == std::string::npos ? "" : path.substr(slash + 1));
    // The registry holds no key whose name is longer than 255 characters, and
    // some of its forms refuse to look for one as a bad parameter.
    std::size_t part = 0;
    for (wchar_t c : subKey) {
        part = c == L'\\' ? 0 : part + 1;
        if (part > 255) return ERROR_FILE_NOT_FOUND;
    }
    HKEY opened = nullptr;
    if (LONG error = RegOpenKeyExW(root, subKey.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &opened)) {
        return static_cast<ErrorCode>(error);
    }
    UniqueKey key(opened);
    return ReadOpenKey(key.get(), content);
}

}  // namespace mirvane
