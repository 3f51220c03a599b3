#include "keldor_ports_win.h"

#include <shellapi.h>

#include <cwchar>

#include "common/win/folder_lock.h"
#include "common/win/wide_text.h"

namespace mirvane {

LocalTime ClockWin::Now() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond};
}

void ClockWin::Pause(int milliseconds) {
    Sleep(static_cast<DWORD>(milliseconds));
}

bool RestoreLockWin::Take() {
    FolderLock lock = TakeFolderLock(folder_, L"Mirvane-restore-");
    // Without a lock at all the restore still goes ahead: copies are rare, a
    // restore refused for nothing would not be.
    if (lock.state == FolderLock::State::HeldByAnother) return false;
    held_ = std::move(lock.handle);
    return true;
}

namespace {

void OpenThroughShell(HWND owner, const std::string& target, const std::string& workingFolder,
                      const std::wstring* type) {
    const std::wstring file = Wide(target);
    const std::wstring folder = Wide(workingFolder);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = type ? SEE_MASK_CLASSNAME : 0;
    info.hwnd = owner;
    info.lpVerb = L"open";
    info.lpFile = file.c_str();
    info.lpParameters = L"";
    info.lpDirectory = folder.c_str();
    info.lpClass = type ? type->c_str() : nullptr;
    info.nShow = SW_SHOWNORMAL;
    ShellExecuteExW(&info);
}

// The file type an extension stands for ("txtfile" for ".txt"): some shells take
// only the type's own name as the class to open a file as, and some lack the
// ".txt" entry while they have the text file type.
std::wstring FileTypeOf(const std::string& extension) {
    const std::wstring key = Wide(extension);
    LONG size = 0;  // in bytes, the closing null included
    if (RegQueryValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, &size) == ERROR_SUCCESS &&
        size > static_cast<LONG>(sizeof(wchar_t))) {
        std::wstring type(static_cast<std::size_t>(size) / sizeof(wchar_t), L'\0');
        if (RegQueryValueW(HKEY_CLASSES_ROOT, key.c_str(), type.data(), &size) == ERROR_SUCCESS) {
            type.resize(std::wcslen(type.c_str()));
            if (!type.empty()) return type;
        }
    }
    return extension == ".txt" ? L"txtfile" : key;
}

}  // namespace

void ShellOpenerWin::Open(const std::string& target, const std::string& workingFolder) {
    OpenThroughShell(owner_, target, workingFolder, nullptr);
}

void ShellOpenerWin::OpenAs(const std::string& target, const std::string& workingFolder,
                            const std::string& fileClass) {
    const std::wstring type = FileTypeOf(fileClass);
    OpenThroughShell(owner_, target, workingFolder, &type);
}

MonthNames LocaleMonthNames() {
    MonthNames names = MonthNames::English();
    for (int month = 0; month < 12; ++month) {
        // Wide, so a locale's letters outside the ANSI code page stay as they are.
        const LCTYPE type = LOCALE_SABBREVMONTHNAME1 + month;
        int size = GetLocaleInfoW(LOCALE_USER_DEFAULT, type, nullptr, 0);
        if (size <= 1) continue;
        std::wstring name(static_cast<std::size_t>(size), L'\0');
        int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, type, name.data(), size);
        if (length <= 1) continue;
        name.resize(static_cast<std::size_t>(length) - 1);
        names.abbreviations[month] = Utf8(name);
    }
    return names;
}

}  // namespace mirvane
