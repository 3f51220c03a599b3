#pragma once
#include <cstdint>

// The kit's 16-bit flags: true is -1, false is 0, and only -1 tests as true.
using Flag = std::int16_t;
inline constexpr Flag kTrue = -1;
inline constexpr Flag kFalse = 0;
inline constexpr bool IsTrue(Flag flag) {
    return flag == kTrue;
}
inline constexpr Flag ToFlag(bool value) {
    return value ? kTrue : kFalse;
}
