// The floor of comparing a backup with now, with the same visible work as
// Mirvane's: a window with a one-entry list; the context-menu key on it opens a
// menu of one command, and choosing it reads the backup's six files whole and
// walks the five keys (every value's kind and bytes), then shows a resizable
// window "Compare: ..." with a report list of four columns holding as many rows
// as the file "compare-rows.txt" beside it says: the number Mirvane shows for the
// same backup, each cell given as the list asks for it, where Mirvane's lies in
// a window of Mirvane's size. Nothing is compared; no summary, no Close button. The common controls are loaded at the choice,
// as Mirvane loads them; the manifest and icon are Mirvane's.
#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/win/font_at_dpi.h"
#include "common/win/unique_handle.h"
#include "common/win/wide_text.h"
#include "mirvane/backup_files.h"
#include "mirvane/win/keldor_ids.h"

namespace {

constexpr wchar_t kMainClass[] = L"CompareFloor";
constexpr wchar_t kCompareClass[] = L"CompareFloorList";
constexpr int kListId = 1;
// Mirvane's comparison window and its columns, in twips.
constexpr int kCompareWidth = 12600;
constexpr int kCompareHeight = 5400;
constexpr int kColumnTwips[] = {5700, 1800, 2250, 2250};
// Where Mirvane's list lies: within margins, below its summary line and above its
// Close button, which the floor leaves out.
constexpr int kMargin = 120;
constexpr int kSummaryHeight = 255;
constexpr int kButtonHeight = 375;
constexpr const wchar_t* kColumnTitles[] = {L"Key", L"Value", L"In the backup", L"Now"};

std::wstring g_folder;  // the program's folder, with a trailing backslash
std::wstring g_backup;  // the one backup's name
int g_rows = 0;
WNDPROC g_listBoxProc = nullptr;
HWND g_compare = nullptr;
UniqueFont g_font;

std::string ReadWhole(const std::wstring& path) {
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                0, nullptr));
    if (!file) return {};
    std::string bytes(GetFileSize(file.get(), nullptr), '\0');
    DWORD read = 0;
    ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    bytes.resize(read);
    return bytes;
}

// Every value's kind and bytes under a key, and its subkeys', kept.
void Walk(HKEY parent, const std::wstring& name, std::vector<BYTE>& kept) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(parent, name.c_str(), 0, KEY_READ | KEY_WOW64_64KEY, &opened) !=
        ERROR_SUCCESS) {
        return;
    }
    UniqueKey key(opened);
    DWORD subkeys = 0, values = 0, longestSubkey = 0, longestName = 0, longestData = 0;
    RegQueryInfoKeyW(opened, nullptr, nullptr, nullptr, &subkeys, &longestSubkey, nullptr, &values,
                     &longestName, &longestData, nullptr, nullptr);
    std::wstring valueName(longestName + 1, L'\0');
    std::vector<BYTE> data(longestData + 1);
    for (DWORD i = 0; i < values; ++i) {
        DWORD nameLength = longestName + 1;
        DWORD type = 0;
        DWORD size = longestData + 1;
        if (RegEnumValueW(opened, i, valueName.data(), &nameLength, nullptr, &type, data.data(),
                          &size) == ERROR_SUCCESS) {
            kept.push_back(static_cast<BYTE>(type));
            kept.insert(kept.end(), data.begin(), data.begin() + size);
        }
    }
    std::wstring subkey(longestSubkey + 1, L'\0');
    for (DWORD i = 0; i < subkeys; ++i) {
        DWORD length = longestSubkey + 1;
        if (RegEnumKeyExW(opened, i, subkey.data(), &length, nullptr, nullptr, nullptr, nullptr) ==
            ERROR_SUCCESS) {
            Walk(opened, subkey.substr(0, length), kept);
        }
    }
}

HKEY Root(const std::string& path, std::string& rest) {
    struct {
        const char* name;
        HKEY key;
    } roots[] = {{"HKEY_CURRENT_USER\\", HKEY_CURRENT_USER},
                 {"HKEY_LOCAL_MACHINE\\", HKEY_LOCAL_MACHINE},
                 {"HKEY_USERS\\", HKEY_USERS}};
    for (const auto& root : roots) {
        if (path.rfind(root.name, 0) == 0) {
            rest = path.substr(std::string(root.name).size());
            return root.key;
        }
    }
    return nullptr;
}

int Px(int twips, UINT dpi) {
    return MulDiv(twips, static_cast<int>(dpi), 1440);
}

RECT ListPlace(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    const UINT dpi = GetDpiForWindow(window);
    const int margin = Px(kMargin, dpi);
    const int top = 2 * margin + Px(kSummaryHeight, dpi);
    const int bottom = client.bottom - 2 * margin - Px(kButtonHeight, dpi);
    return {margin, top, client.right - margin, bottom > top ? bottom : top};
}

// The cells, which the list asks for as it draws them.
std::vector<std::array<std::wstring, 4>> g_cells;

void GiveCell(NMLVDISPINFOW& asked) {
    LVITEMW& item = asked.item;
    if (!(item.mask & LVIF_TEXT) || item.cchTextMax <= 0 || item.iItem < 0 ||
        item.iItem >= static_cast<int>(g_cells.size()) || item.iSubItem < 0 || item.iSubItem > 3) {
        return;
    }
    lstrcpynW(item.pszText, g_cells[item.iItem][item.iSubItem].c_str(), item.cchTextMax);
}

LRESULT CALLBACK CompareProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == LVN_GETDISPINFOW) {
        GiveCell(*reinterpret_cast<NMLVDISPINFOW*>(lParam));
        return 0;
    }
    if (message == WM_SIZE) {
        if (HWND list = GetDlgItem(hwnd, kListId)) {
            RECT place = ListPlace(hwnd);
            MoveWindow(list, place.left, place.top, place.right - place.left,
                       place.bottom - place.top, TRUE);
        }
        return 0;
    }
    if (message == WM_DESTROY) g_compare = nullptr;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void ShowComparison(HWND owner) {
    // The backup's six files and the five keys, each read once.
    std::vector<std::string> files;
    for (const BackupFile& file : kImportFiles)
        files.push_back(ReadWhole(g_folder + g_backup + L"\\" + Wide(file.name)));
    std::vector<BYTE> now;
    for (const BackupFile& file : kExports) {
        std::string rest;
        HKEY root = Root(file.key, rest);
        Walk(root, Wide(rest), now);
    }

    HMODULE library = LoadLibraryExW(L"comctl32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    using Init = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    auto init = library ? reinterpret_cast<Init>(reinterpret_cast<void*>(
                              GetProcAddress(library, "InitCommonControlsEx")))
                        : nullptr;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
    if (!init || !init(&controls)) return;

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = CompareProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = kCompareClass;
    RegisterClassExW(&wc);
    const UINT dpi = GetDpiForWindow(owner);
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX;
    RECT size{0, 0, Px(kCompareWidth, dpi), Px(kCompareHeight, dpi)};
    AdjustWindowRectExForDpi(&size, style, FALSE, 0, dpi);
    const std::wstring caption = L"Compare: " + g_backup + L" with current settings";
    g_compare = CreateWindowExW(0, kCompareClass, caption.c_str(), style, CW_USEDEFAULT,
                                CW_USEDEFAULT, size.right - size.left, size.bottom - size.top,
                                owner, nullptr, wc.hInstance, nullptr);
    const RECT place = ListPlace(g_compare);
    HWND list = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                                WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA,
                                place.left, place.top, place.right - place.left,
                                place.bottom - place.top, g_compare,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListId)),
                                wc.hInstance, nullptr);
    g_font = FontAtDpi(dpi);
    SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(g_font.get()), FALSE);
    for (int i = 0; i < 4; ++i) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.pszText = const_cast<wchar_t*>(kColumnTitles[i]);
        column.cx = Px(kColumnTwips[i], dpi);
        column.iSubItem = i;
        SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
    for (int row = 0; row < g_rows; ++row) {
        g_cells.push_back({Wide(kExports[row % kExports.size()].key),
                           L"Value " + std::to_wstring(row), L"in the backup", L"(none)"});
    }
    SendMessageW(list, LVM_SETITEMCOUNT, g_cells.size(), LVSICF_NOSCROLL);
    ShowWindow(g_compare, SW_SHOW);
    SetFocus(list);
}

LRESULT CALLBACK ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The context-menu key opens the parent's menu, as Mirvane's list does: Wine's
    // default handling gives none.
    if (message == WM_KEYDOWN && wParam == VK_APPS) {
        SendMessageW(GetParent(hwnd), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd),
                     MAKELPARAM(-1, -1));
        return 0;
    }
    if (message == WM_KEYUP && wParam == VK_APPS) return 0;
    return CallWindowProcW(g_listBoxProc, hwnd, message, wParam, lParam);
}

LRESULT CALLBACK MainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CONTEXTMENU: {
            HWND list = reinterpret_cast<HWND>(wParam);
            RECT item{};
            SendMessageW(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
            POINT at{item.left + 16, item.bottom};
            ClientToScreen(list, &at);
            HMENU menu = CreatePopupMenu();
            AppendMenuW(menu, MF_STRING, 1, L"&Compare with current settings\u2026");
            UINT chosen = static_cast<UINT>(TrackPopupMenuEx(
                menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y,
                hwnd, nullptr));
            DestroyMenu(menu);
            if (chosen == 1 && !g_compare) ShowComparison(hwnd);
            return 0;
        }
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    while (length && path[length - 1] != L'\\') --length;
    g_folder.assign(path, length);
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((g_folder + L"2*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return 1;
    g_backup = data.cFileName;
    FindClose(find);
    g_rows = std::atoi(ReadWhole(g_folder + L"compare-rows.txt").c_str());

    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = MainProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = kMainClass;
    if (!RegisterClassExW(&wc)) return 1;
    HWND hwnd = CreateWindowExW(0, kMainClass, L"Compare floor", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                CW_USEDEFAULT, 480, 320, nullptr, nullptr, instance, nullptr);
    if (!hwnd) return 1;
    // The list has Mirvane's list's identifier, so that the driver finds it alike.
    HWND list = CreateWindowExW(
        WS_EX_CLIENTEDGE, L"LISTBOX", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | LBS_NOTIFY, 16, 16,
        300, 200, hwnd,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(keldor_id::lstPreviousFolders)), instance,
        nullptr);
    g_listBoxProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ListBoxProc)));
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(g_backup.c_str()));
    SendMessageW(list, LB_SETCURSEL, 0, 0);
    ShowWindow(hwnd, show);
    SetFocus(list);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
