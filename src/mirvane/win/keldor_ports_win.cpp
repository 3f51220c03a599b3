#include "keldor_ports_win.h"

#include <shellapi.h>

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
    // The mutex's name is the lock: a second one made by this copy would find it
    // taken.
    if (depth_ > 0) {
        ++depth_;
        return true;
    }
    FolderLock lock = TakeFolderLock(folder_, L"Mirvane-restore-");
    // Without a lock at all the restore still goes ahead: copies are rare, a
    // restore refused for nothing would not be.
    if (lock.state == FolderLock::State::HeldByAnother) return false;
    held_ = std::move(lock.handle);
    depth_ = 1;
    return true;
}

void RestoreLockWin::Release() {
    if (depth_ > 0 && --depth_ == 0) held_.reset();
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
std::wstring FileTypeOf(Registry& registry, const std::string& extension) {
    RegistryKeyContent content;
    if (!registry.ReadKey("HKEY_CLASSES_ROOT\\" + extension, content)) {
        for (const RegistryValue& value : content.values) {
            if (!value.name.empty() || value.type != kRegSz) continue;
            std::wstring type;
            for (std::size_t i = 0; i + 1 < value.data.size(); i += 2) {
                wchar_t c =
                    static_cast<wchar_t>(static_cast<unsigned char>(value.data[i]) |
                                         static_cast<unsigned char>(value.data[i + 1]) << 8);
                if (c == L'\0') break;
                type += c;
            }
            if (!type.empty()) return type;
        }
    }
    return extension == ".txt" ? L"txtfile" : Wide(extension);
}

}  // namespace

void ShellOpenerWin::Open(const std::string& target, const std::string& workingFolder) {
    OpenThroughShell(owner_, target, workingFolder, nullptr);
}

void ShellOpenerWin::OpenAs(const std::string& target, const std::string& workingFolder,
                            const std::string& fileClass) {
    const std::wstring type = FileTypeOf(registry_, fileClass);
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
