/*
 * Builds a label from a 12-character folder name of two-digit year, month, day, hour, minute and
 * second; any other name gives an empty label.
 */
#include "backup_label.h"

#include "backup_scan.h"

std::string BackupLabel(const std::string& name, const MonthNames& months) {
    if (!HasBackupMonth(name) || name.size() != 12) return {};
    int number = (name[2] - '0') * 10 + (name[3] - '0');
    return name.substr(4, 2) + " " + months.abbreviations[number - 1] + " " + name.substr(0, 2) +
           " at " + name.substr(6, 2) + ":" + name.substr(8, 2) + ":" + name.substr(10, 2);
}
