#pragma once
#include <array>
#include <string>

// The user's abbreviated month names, January first.
struct MonthNames {
    std::array<std::string, 12> abbreviations;
    static MonthNames English();
};
