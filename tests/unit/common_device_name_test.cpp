#include <gtest/gtest.h>

#include <string>

#include "common/device_name.h"

namespace {

std::wstring Wide(const std::string& ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

// The one rule every program and the packer refuse device names by, in UTF-8,
// the ANSI code page's single-byte superscripts and wide characters alike.
TEST(DeviceNameTest, TheNamesWindowsKeepsForDevices) {
    struct Case {
        const char* name;
        bool device;
    };
    const Case cases[] = {
        {"NUL", true},      {"nul", true},        {"CON", true},        {"Prn", true},
        {"AUX", true},      {"COM1", true},       {"com9", true},       {"COM0", true},
        {"LPT1", true},     {"lpt0", true},       {"CONIN$", true},     {"conout$", true},
        {"NUL.txt", true},  {"con.lnk.x", true},  {"Aux.tar.gz", true}, {"NUL ", true},
        {"NUL .txt", true}, {"NUL.", true},       {"NUL...", true},     {"Aux  .  ", true},
        {"PRN:", true},     {"nul:stream", true}, {"lpt9.log", true},
        // Superscript one to three: one byte in the ANSI code page, two in UTF-8.
        {"COM\xB9", true},  {"LPT\xC2\xB3", true}, {"com\xC2\xB2.txt", true},
        {"", false},        {"NULL", false},      {"Console", false},   {"CONX", false},
        {"COM10", false},   {"COM", false},       {"LPTA", false},      {" NUL", false},
        {"_CON", false},    {"Kit..Tools", false}, {"nul-files", false}, {"Tools.NUL", false},
        {"COM1x", false},   {"NULL.txt", false},  {"COM\xC2\xB9x", false}, {"COM\xC2\xB4", false},
        {"Caf\xC3\xA9", false}, {"My Tools", false},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(IsDeviceName(std::string_view(each.name)), each.device) << each.name;
    }
    // Wide text: the superscripts are one unit, and no two-unit form exists.
    for (const wchar_t* device : {L"nul", L"Com1 .log", L"LPT\u00B3", L"CONOUT$"}) {
        EXPECT_TRUE(IsDeviceName(device, std::wstring(device).size())) << device;
    }
    for (const wchar_t* name : {L"NULL", L"COM\u00C2\u00B9", L"COM\u2079", L"Tools.nul"}) {
        EXPECT_FALSE(IsDeviceName(name, std::wstring(name).size()));
    }
    EXPECT_TRUE(IsDeviceName(Wide("aux.dat").c_str(), 7));
}

}  // namespace
