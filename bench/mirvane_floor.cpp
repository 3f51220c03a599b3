// The floor of Mirvane's start: the same main window with the same class, style,
// size, menu, controls, fonts and pictures, built from the same layout tables and
// drawing code, with the same manifest and icon, and its list filled with the
// complete backups of its folder. Nothing else: no core, no settings, no states
// mirrored, no folder watch. What the file system cannot spare is done as
// scan_floor.exe does it: the folder listed and each backup file asked for once.
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/version.h"
#include "common/win/base_window.h"
#include "common/win/select_object.h"
#include "common/win/unique_handle.h"
#include "common/win/window_dc.h"
#include "mirvane/backup_files.h"
#include "mirvane/win/check_list.h"
#include "mirvane/win/form_font.h"
#include "mirvane/win/keldor_ids.h"
#include "mirvane/win/keldor_layout.h"
#include "mirvane/win/picture_control.h"

namespace {

using namespace mirvane;

// Trims the module path back to its last backslash and keeps that backslash, so names can be
// appended directly: C:\a\x.exe gives C:\a\. A failed call yields an empty string.
std::wstring OwnFolder() {
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    while (length && path[length - 1] != L'\\') --length;
    return std::wstring(path, length);
}

// The twelve-digit folders that hold all six files, in the order listed.
std::vector<std::wstring> CompleteBackups(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        // Only directories with twelve-character names go on; the characters themselves are not
        // checked here.
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || lstrlenW(data.cFileName) != 12)
            continue;
        bool all = true;
        // Each backup file is asked for once, stopping at the first one that is missing or is a
        // directory, as scan_floor.exe does.
        for (const char* file : kBackupFiles) {
            std::wstring path = folder + data.cFileName + L"\\";
            // The narrow file name is widened byte by byte, each byte becoming the wchar_t of the
            // same value.
            for (const char* c = file; *c; ++c) path += static_cast<wchar_t>(*c);
            DWORD attributes = GetFileAttributesW(path.c_str());
            if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
                all = false;
                break;
            }
        }
        // Names keep the enumeration order, unsorted, so the last one is simply the last listed.
        if (all) names.push_back(data.cFileName);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

// Returns the raw bytes with no text conversion, or an empty string when the file cannot be
// opened; the resize drops any part that a short read left unfilled.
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

// The same menu bar as Mirvane's.
HMENU MakeMenu() {
    HMENU help = CreatePopupMenu();
    AppendMenuW(help, MF_STRING, keldor_id::mnuHelpMe, L"Help");
    AppendMenuW(help, MF_STRING, keldor_id::mnuUninstallInfo, L"Uninstall Info");
    AppendMenuW(help, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(help, MF_STRING, keldor_id::mnuHomePage, L"Home Page");
    AppendMenuW(help, MF_STRING, keldor_id::mnuContact, L"Contact");
    HMENU bar = CreateMenu();
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), L"Help");
    return bar;
}

// The caption Mirvane gives its window.
#define FLOOR_TEXT(x) #x
// The version macros are expanded before FLOOR_TEXT stringizes them, and the adjacent literals
// join: versions 1, 2 and 3 give "Mirvane - ver 1.2.3".
#define FLOOR_VERSION(a, b, c) "Mirvane - ver " FLOOR_TEXT(a) "." FLOOR_TEXT(b) "." FLOOR_TEXT(c)
constexpr char kCaption[] =
    FLOOR_VERSION(KIT_VERSION_MAJOR, KIT_VERSION_MINOR, KIT_VERSION_REVISION);

// Builds the main window in Open and answers the owner-draw and colour messages its controls send;
// formFont_ ties the two, as the measuring, the drawing and the label sizing all use it.
class FloorWindow final : public BaseWindow {
  public:
    bool Open(int show) {
        const std::wstring folder = OwnFolder();
        // The folder is scanned before any window is made, so the scan's cost comes first in the
        // timed start.
        const std::vector<std::wstring> backups = CompleteBackups(folder);
        HINSTANCE instance = GetModuleHandleW(nullptr);
        RegisterPictureClass();
        RegisterClass("MirvaneKeldor", LoadIconW(instance, MAKEINTRESOURCEW(1)),
                      static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                    GetSystemMetrics(SM_CXSMICON),
                                                    GetSystemMetrics(SM_CYSMICON), LR_SHARED)),
                      LightYellowBrush());
        // No sizing border or maximize box is asked for, so the window keeps its fixed layout
        // size; a failure here makes WinMain return 1.
        if (!Create("MirvaneKeldor", kCaption, WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, 0,
                    kKeldorWidth, kKeldorHeight, nullptr, MakeMenu())) {
            return false;
        }
        LayOut(KeldorLayout());
        HWND done = Item(keldor_id::picDone);
        // The main layout must come first, since picDone must exist before its inner table can be
        // laid out into it.
        LayOut(DoneLayout(), done);
        // imgDone is a child of picDone, not of the main window, hence GetDlgItem on done.
        SetPictureDrawing(GetDlgItem(done, keldor_id::imgDone), Drawing::Done);
        for (const auto& picture : KeldorPictures())
            SetPictureDrawing(Item(picture.id), picture.drawing);
        HWND list = Item(keldor_id::lstPreviousFolders);
        MakeCheckList(list);
        // formFont_ is set before the child fonts, the list item height and SizeLabel, each of
        // which uses it; while it is still empty, WM_MEASUREITEM falls back to font().
        formFont_ = FormFont(dpi());
        SetChildFonts(hwnd(), formFont_.get());
        SendMessageW(list, LB_SETITEMHEIGHT, 0, CheckListItemHeight(formFont_.get(), dpi()));
        SizeLabel();
        // Clears the hide-accelerator flag so keyboard underlines show from the start.
        SendMessageW(hwnd(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL), 0);
        // The list and the last backup's note, as the window opens with them.
        for (const auto& name : backups)
            SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        // The last listed backup is selected and its note shown: with three backups, index 2. A
        // missing FreeText.txt leaves the note empty.
        if (!backups.empty()) {
            SendMessageW(list, LB_SETCURSEL, backups.size() - 1, 0);
            std::string note = ReadWhole(folder + backups.back() + L"\\FreeText.txt");
            // The bytes go in through the ANSI call, so they are read in the system code page.
            SetWindowTextA(Item(keldor_id::txtFreeText), note.c_str());
        }
        ShowWindow(hwnd(), show);
        // UpdateWindow paints at once, so the first paint happens inside Open rather than later in
        // the loop.
        UpdateWindow(hwnd());
        return true;
    }

  protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_MEASUREITEM:
                reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = static_cast<UINT>(
                    CheckListItemHeight(formFont_ ? formFont_.get() : font(), dpi()));
                return TRUE;
            case WM_DRAWITEM: {
                const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
                // Only lblDoHighlight is told apart; every other owner-drawn control is drawn as a
                // check-list item.
                if (item.CtlID == keldor_id::lblDoHighlight) {
                    DrawLabel(item);
                } else {
                    DrawCheckListItem(item);
                }
                return TRUE;
            }
            case WM_CTLCOLORSTATIC: {
                auto dc = reinterpret_cast<HDC>(wParam);
                // The note gets the window colour; every other control asking by WM_CTLCOLORSTATIC
                // gets light yellow.
                if (reinterpret_cast<HWND>(lParam) == Item(keldor_id::txtFreeText)) {
                    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
                    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
                }
                SetBkColor(dc, kLightYellow);
                return reinterpret_cast<LRESULT>(LightYellowBrush());
            }
            // Buttons get the light yellow brush, with no colour set on the DC.
            case WM_CTLCOLORBTN:
                return reinterpret_cast<LRESULT>(LightYellowBrush());
            case WM_DESTROY:
                // Ends the message loop once the window is gone.
                PostQuitMessage(0);
                return 0;
        }
        return BaseWindow::HandleMessage(message, wParam, lParam);
    }

  private:
    // Resizes the label to its text measured in formFont_, then centres it on a fixed horizontal
    // point: a centre of 300 and a width of 120 put its left edge at 240. The DC and font
    // selection sit in their own block so they are released before the move.
    void SizeLabel() {
        HWND label = Item(keldor_id::lblDoHighlight);
        wchar_t text[128];
        // At most 127 characters are read, so longer text is cut for measuring.
        int length = GetWindowTextW(label, text, 128);
        SIZE size{};
        {
            WindowDc dc(label);
            SelectedObject measured(dc.get(), formFont_.get());
            GetTextExtentPoint32W(dc.get(), text, length, &size);
        }
        int centre = Px(2167) + Px(2160) / 2;
        SetWindowPos(label, nullptr, centre - size.cx / 2, Px(2560), size.cx, size.cy,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }

    void DrawLabel(const DRAWITEMSTRUCT& item) {
        wchar_t text[128];
        int length = GetWindowTextW(item.hwndItem, text, 128);
        RECT rect = item.rcItem;
        // The rectangle is filled first because the text is then drawn transparent over it.
        FillRect(item.hDC, &rect, LightYellowBrush());
        SetBkMode(item.hDC, TRANSPARENT);
        SetTextColor(item.hDC, GetSysColor(COLOR_BTNTEXT));
        SelectedObject writing(item.hDC, formFont_.get());
        // DT_NOPREFIX prints an ampersand as it is, with no underline.
        DrawTextW(item.hDC, text, length, &rect,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }

    // Kept for the window's life, since the child controls are given only its handle.
    UniqueFont formFont_;
};

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show) {
    FloorWindow window;
    // Returns 1 when the window cannot be made, otherwise whatever the message loop returns.
    if (!window.Open(show)) return 1;
    return RunMessageLoop(window.hwnd());
}
