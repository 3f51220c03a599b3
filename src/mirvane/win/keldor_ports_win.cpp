#include "keldor_ports_win.h"

#include <shellapi.h>

LocalTime ClockWin::Now() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

void ClockWin::Pause(int milliseconds) {
    Sleep(static_cast<DWORD>(milliseconds));
}

void ShellOpenerWin::Open(const std::string& target, const std::string& workingFolder) {
    ShellExecuteA(owner_, "open", target.c_str(), "", workingFolder.c_str(), SW_SHOWNORMAL);
}

MonthNames LocaleMonthNames() {
    MonthNames names = MonthNames::English();
    for (int month = 0; month < 12; ++month) {
        char buffer[80];
        // In the ANSI code page the controls show, not the locale's own one.
        int length = GetLocaleInfoA(LOCALE_USER_DEFAULT,
                                    (LOCALE_SABBREVMONTHNAME1 + month) | LOCALE_USE_CP_ACP, buffer,
                                    sizeof buffer);
        if (length > 1) names.abbreviations[month].assign(buffer, length - 1);
    }
    return names;
}
