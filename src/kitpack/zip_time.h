#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>

// File times as zip keeps them: the MS-DOS date in the high half, the time in the
// low, in local time, to two seconds.
namespace kitpack {

// From calendar fields in local time. An odd second goes up to the next even
// one, as other zip tools write it, so the zip never holds a time before the
// file's; a time before 1980 or after 2107 becomes the nearest the form holds.
std::uint32_t DosTime(int year, int month, int day, int hour, int minute, int second);

// A file's last modification time, or nullopt when it cannot be read.
std::optional<std::uint32_t> DosTimeOf(const std::filesystem::path& path);

}  // namespace kitpack
