// kitpack.exe under Windows, in a zone with summer time (ctest sets it under Wine,
// the CI job on Windows): each file's own time goes into the zip in local time,
// and a file unpacked as Windows' unzippers do (the local time read through the
// zone's rules for that day) gets its own time back, to the two seconds the form
// keeps.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/win/unique_handle.h"
#include "common/win/wide_text.h"
#include "e2e/driver.h"
#include "zip_reader.h"

namespace {

using e2e::TempFolder;

FILETIME Utc(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second) {
    SYSTEMTIME utc{year, month, 0, day, hour, minute, second, 0};
    FILETIME time{};
    SystemTimeToFileTime(&utc, &time);
    return time;
}

bool SetModified(const std::string& path, const FILETIME& time) {
    UniqueHandle file(CreateFileW(Wide(path).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return file && SetFileTime(file.get(), nullptr, nullptr, &time);
}

// In seconds since 1601; 0 when it cannot be read.
long long Modified(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data)) return 0;
    ULARGE_INTEGER ticks{{data.ftLastWriteTime.dwLowDateTime, data.ftLastWriteTime.dwHighDateTime}};
    return static_cast<long long>(ticks.QuadPart / 10000000);
}

DWORD RunAndWait(const std::string& commandLine) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    std::wstring line = Wide(commandLine);
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &info)) {
        return GetLastError();
    }
    UniqueHandle process(info.hProcess);
    UniqueHandle thread(info.hThread);
    WaitForSingleObject(info.hProcess, 120000);
    DWORD code = 1;
    GetExitCodeProcess(info.hProcess, &code);
    return code;
}

// Unpacks one entry as an unzipper on Windows does: its bytes, then its time.
std::string Unpack(std::istream& zip, const kitpack::ZipRecord& record, const std::string& to) {
    UniqueHandle file(CreateFileW(Wide(to).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return "cannot make " + to;
    bool written = true;
    std::string wrong = kitpack::ReadZipEntry(zip, record, [&](std::string_view bytes) {
        DWORD done = 0;
        written =
            written &&
            WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr) &&
            done == bytes.size();
    });
    if (!wrong.empty()) return wrong;
    FILETIME local;
    SYSTEMTIME localParts;
    SYSTEMTIME utcParts;
    FILETIME utc;
    if (!written ||
        !DosDateTimeToFileTime(static_cast<WORD>(record.time >> 16),
                               static_cast<WORD>(record.time & 0xFFFF), &local) ||
        !FileTimeToSystemTime(&local, &localParts) ||
        !TzSpecificLocalTimeToSystemTime(nullptr, &localParts, &utcParts) ||
        !SystemTimeToFileTime(&utcParts, &utc) ||
        !SetFileTime(file.get(), nullptr, nullptr, &utc)) {
        return "cannot write " + to;
    }
    return {};
}

TEST(KitpackZipTimesTest, UnpackedEveryFileHasItsOwnTime) {
    // Central Europe: the zip's local times differ from UTC by one hour in
    // winter and two in summer.
    TIME_ZONE_INFORMATION zone;
    GetTimeZoneInformation(&zone);
    // Wine takes the zone from TZ; Windows only from its own setting.
    if (zone.Bias != -60 && !e2e::UnderWine()) {
        GTEST_SKIP() << "this machine's time zone is not Central Europe's (the CI job sets it: "
                        "tzutil /s \"W. Europe Standard Time\")";
    }
    ASSERT_EQ(zone.Bias, -60) << "the test runs with TZ=CET-1CEST (see tests/CMakeLists.txt)";

    TempFolder base;
    base.MakeFolder("kit");
    for (const char* name : {"Mirvane.exe", "Pondrel.exe", "Uninstal.exe", "Stkit432.dll",
                             "Mirvane Help.hlp", "Uninstall.txt"}) {
        base.Write(std::string("kit\\") + name, std::string(name) + " bytes");
    }
    base.MakeFolder("own");
    std::string notes;
    for (int i = 0; i < 500; ++i) notes += "Line " + std::to_string(i) + " of the notes.\r\n";
    const struct {
        const char* name;
        FILETIME time;
    } files[] = {
        {"Notes.txt", Utc(2003, 7, 15, 8, 21, 35)},              // summer, an odd second
        {"R\xC3\xA9sum\xC3\xA9.txt", Utc(2019, 1, 2, 2, 4, 6)},  // winter
        {"\xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7.txt",
         Utc(2024, 3, 31, 0, 30, 0)},  // the night summer time begins
    };
    for (const auto& file : files) {
        base.Write(std::string("own\\") + file.name, notes);
        ASSERT_TRUE(SetModified(base / "own" + "\\" + file.name, file.time)) << file.name;
    }
    ASSERT_EQ(RunAndWait("\"" + e2e::KitFile("kitpack.exe") + "\" --kit \"" + (base / "kit") +
                         "\" --from \"" + (base / "own") + "\" --name Tool --out \"" +
                         (base / "out") + "\" --zip \"" + (base / "kit.zip") + "\""),
              0u);

    std::ifstream zip(std::filesystem::path(Wide(base / "kit.zip")), std::ios::binary);
    std::vector<kitpack::ZipRecord> records;
    ASSERT_EQ(kitpack::ReadZipDirectory(zip, records), "");
    ASSERT_EQ(records.size(), 11u);
    base.MakeFolder("unpacked");
    for (const auto& record : records) {
        SCOPED_TRACE(record.name);
        const std::string unpacked = base / "unpacked" + "\\" + record.name;
        ASSERT_EQ(Unpack(zip, record, unpacked), "");
        EXPECT_EQ(e2e::ReadAll(unpacked), base.Read("out\\" + record.name));
        // The kit's copy keeps the time of the file it copies.
        const long long own = Modified(base / "out" + "\\" + record.name);
        const long long later = Modified(unpacked) - own;
        EXPECT_TRUE(later == 0 || later == 1) << later << " s after the file's own time";
    }
    for (const auto& file : files) {
        ULARGE_INTEGER ticks{{file.time.dwLowDateTime, file.time.dwHighDateTime}};
        EXPECT_EQ(Modified(base / "out" + "\\" + file.name),
                  static_cast<long long>(ticks.QuadPart / 10000000))
            << file.name;
    }
}

}  // namespace
