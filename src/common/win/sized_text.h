#pragma once
#include <windows.h>

#include <optional>
#include <string>

// A Win32 text answer whose size is asked first: given a buffer too small (or
// none), the call returns the size it needs, the terminating zero included;
// given one large enough, the length it wrote, without it; 0 on failure. The
// text may grow between the two calls, so it is asked again a few times.
template <typename Call>
std::optional<std::wstring> SizedText(Call call) {
    DWORD size = static_cast<DWORD>(call(nullptr, 0));
    for (int round = 0; size && round < 4; ++round) {
        std::wstring text(size, L'\0');
        const DWORD length = static_cast<DWORD>(call(text.data(), size));
        if (!length) return std::nullopt;
        if (length < size) {
            text.resize(length);
            return text;
        }
        size = length;
    }
    return std::nullopt;
}
