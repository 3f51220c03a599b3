/*
 * Turns a file's last write time into the packed MS-DOS form a zip keeps. DosTimeOf reads the time
 * from Windows or from stat and rounds it to an even second. It converts the result to local
 * calendar fields and packs them through DosTime, which holds the time to the range the form can
 * express. A file that cannot be read, or a time that cannot be converted, gives nullopt.
 */
#include "zip_time.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>

#include <ctime>
#endif

namespace kitpack {

namespace {

// Whole seconds, odd ones rounded up.
template <typename Seconds>
Seconds Even(Seconds seconds) {
    // Adding the low bit turns an odd count up to the next even one and leaves an even count as it
    // is: 5 gives 6, and 6 stays 6.
    return seconds + (seconds & 1);
}

}  // namespace

std::uint32_t DosTime(int year, int month, int day, int hour, int minute, int second) {
    // Years the seven-bit year field cannot hold are clamped to its first or last moment, so the
    // shifts below never overflow into other fields.
    if (year < 1980) return DosTime(1980, 1, 1, 0, 0, 0);
    if (year > 2107) return DosTime(2107, 12, 31, 23, 59, 58);
    // The date packs the year from 1980 in bits 9 and up, the month in bits 5 to 8 and the day in
    // bits 0 to 4; the time packs the hour in bits 11 and up, the minute in bits 5 to 10 and half
    // the second below, so a second of 59 is stored as 29.
    const auto date = static_cast<std::uint32_t>((year - 1980) << 9 | month << 5 | day);
    const auto time = static_cast<std::uint32_t>(hour << 11 | minute << 5 | second / 2);
    return date << 16 | time;
}

std::optional<std::uint32_t> DosTimeOf(const std::filesystem::path& path) {
#ifdef _WIN32
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    // 100 ns ticks to whole seconds, rounded up to even, and back: the local time
    // is the one Windows gives for that day, summer time or not.
    ULARGE_INTEGER ticks;
    ticks.LowPart = data.ftLastWriteTime.dwLowDateTime;
    ticks.HighPart = data.ftLastWriteTime.dwHighDateTime;
    // The division drops the fraction of a second before the count is made even, and the
    // multiplication returns it to ticks for the conversion below.
    ticks.QuadPart = Even(ticks.QuadPart / 10000000) * 10000000;
    FILETIME rounded{ticks.LowPart, ticks.HighPart};
    SYSTEMTIME utc;
    SYSTEMTIME local;
    if (!FileTimeToSystemTime(&rounded, &utc) ||
        !SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) {
        return std::nullopt;
    }
    return DosTime(local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute,
                   local.wSecond);
#else
    struct stat status;
    if (stat(path.c_str(), &status) != 0) return std::nullopt;
    // Rounding before localtime_r means the halving in DosTime loses nothing.
    const std::time_t seconds = Even(status.st_mtime);
    std::tm local;
    if (!localtime_r(&seconds, &local)) return std::nullopt;
    return DosTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                   local.tm_min, local.tm_sec);
#endif
}

}  // namespace kitpack
