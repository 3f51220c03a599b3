#pragma once

// The exit codes of a silent run, as Windows Installer gives them, so that
// deployment tools read them without being told.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitDifferences = 1;          // a comparison found differences
inline constexpr int kExitBadCommandLine = 87;      // ERROR_INVALID_PARAMETER
inline constexpr int kExitElevationRequired = 740;  // ERROR_ELEVATION_REQUIRED
inline constexpr int kExitFatal = 1603;             // ERROR_INSTALL_FAILURE
inline constexpr int kExitBusy = 1618;              // ERROR_INSTALL_ALREADY_RUNNING
