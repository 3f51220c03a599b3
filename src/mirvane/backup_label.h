#pragma once
#include <string>

#include "month_names.h"

// The label of a folder name, "DD Mon YY at hh:mm:ss" with the locale's month
// abbreviation; empty when characters 3-4 are not a month from 01 to 12.
std::string BackupLabel(const std::string& name, const MonthNames& months);
