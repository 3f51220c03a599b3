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

namespace {

// The file type an extension stands for ("txtfile" for ".txt"): some shells take
// only the type's own name as the class to open a file as, and some lack the
// ".txt" entry while they have the text file type.
std::string FileTypeOf(const std::string& extension) {
    char type[256];
    LONG size = sizeof type;
    if (RegQueryValueA(HKEY_CLASSES_ROOT, extension.c_str(), type, &size) == ERROR_SUCCESS &&
        size > 1) {
        return std::string(type, static_cast<std::size_t>(size - 1));
    }
    return extension == ".txt" ? "txtfile" : extension;
}

}  // namespace

void ShellOpenerWin::OpenAs(const std::string& target, const std::string& workingFolder,
                            const std::string& fileClass) {
    const std::string type = FileTypeOf(fileClass);
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_CLASSNAME;
    info.hwnd = owner_;
    info.lpVerb = "open";
    info.lpFile = target.c_str();
    info.lpDirectory = workingFolder.c_str();
    info.lpClass = type.c_str();
    info.nShow = SW_SHOWNORMAL;
    ShellExecuteExA(&info);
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
