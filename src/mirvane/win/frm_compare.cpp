/*
 * Shows a comparison table in a modal, resizable window with a summary line, a four-column report
 * list view and a Close button. The list is virtual: Fill keeps the rows as wide strings in rows_
 * and sets only the item count. The list then asks for each cell through LVN_GETDISPINFOW, which
 * GiveCell answers from rows_. The key column is drawn by DrawKey during custom draw, so a long
 * path loses its middle rather than its end. Place sets the controls from the client size on every
 * WM_SIZE and after a DPI change, which also rescales the columns.
 */
#include "frm_compare.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/win/base_window.h"
#include "common/win/wide_text.h"
#include "keldor_ids.h"
#include "modal_loop.h"

namespace mirvane {

namespace {

constexpr char kClassName[] = "MirvaneCompare";
// These are twips, like the column widths: Place passes them through Px just as AddColumns does
// the column widths.
constexpr int kMargin = 120;
constexpr int kSummaryHeight = 255;
constexpr int kButtonWidth = 1080;
constexpr int kButtonHeight = 375;

// The layout at the size the window opens with; Place keeps the margins when it is
// resized. The summary first, so that a screen reader names the list after it.
constexpr ControlSpec kLayout[] = {
    {keldor_id::compareSummary, "STATIC", "", WS_VISIBLE | SS_LEFT | SS_NOPREFIX, kMargin, kMargin,
     kCompareWidth - 2 * kMargin, kSummaryHeight},
    {keldor_id::compareList, WC_LISTVIEWA, "",
     WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
         LVS_NOSORTHEADER,
     kMargin, 2 * kMargin + kSummaryHeight, kCompareWidth - 2 * kMargin,
     kCompareHeight - 4 * kMargin - kSummaryHeight - kButtonHeight, WS_EX_CLIENTEDGE},
    {IDCANCEL, "BUTTON", "Close", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
     kCompareWidth - kMargin - kButtonWidth, kCompareHeight - kMargin - kButtonHeight, kButtonWidth,
     kButtonHeight},
};

struct Column {
    const wchar_t* title;
    int widthTwips;
};
// Widths in twips, 5700 + 1800 + 2250 + 2250 = 12000 across the four columns, with the key column
// widest.
constexpr Column kColumns[] = {
    {L"Key", 5700}, {L"Value", 1800}, {L"In the backup", 2250}, {L"Now", 2250}};

// The list view lives in the common controls library, loaded only when a
// comparison is shown, and only from the system folder.
bool LoadListView() {
    // Runs once per process; later calls give the first result.
    static bool loaded = [] {
        // The library is never freed, so the list view class it registers stays usable.
        HMODULE library = LoadLibraryExW(L"comctl32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (!library) return false;
        using Init = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
        auto init = reinterpret_cast<Init>(
            reinterpret_cast<void*>(GetProcAddress(library, "InitCommonControlsEx")));
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES};
        // False when the function is missing or fails to register the list view classes.
        return init && init(&controls);
    }();
    return loaded;
}

class FrmCompare final : public BaseWindow {
  public:
    // Made and laid out first, unseen; the table is taken then, and the window shown
    // with it. False, and nothing shown, when there is no table.
    bool Show(HWND owner, const std::string& caption, ComparisonSource& source) {
        // Its result is not checked: AddColumns, Fill and the choice of focus each allow for a
        // missing list.
        LoadListView();
        HINSTANCE instance = GetModuleHandleW(nullptr);
        // Resource 1 gives the large icon and, loaded at the system's small-icon size, the small
        // one.
        RegisterClass(kClassName, LoadIconW(instance, MAKEINTRESOURCEW(1)),
                      static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                    GetSystemMetrics(SM_CXSMICON),
                                                    GetSystemMetrics(SM_CYSMICON), LR_SHARED)),
                      GetSysColorBrush(COLOR_BTNFACE));
        const bool made = Create(
            kClassName, caption.c_str(),
            WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MAXIMIZEBOX | WS_CLIPCHILDREN,
            0, kCompareWidth, kCompareHeight, owner);
        if (made) {
            LayOut(kLayout);
            AddColumns(Item(keldor_id::compareList));
            CentreOver(owner);
            Place();
        }
        // The table is taken even when the window was not made, so the source gives it up either
        // way.
        std::optional<ComparisonTable> table = source.Take();
        if (!made || !table) return false;
        SetWindowTextW(Item(keldor_id::compareSummary), Wide(table->summary).c_str());
        HWND list = Item(keldor_id::compareList);
        Fill(list, *table);
        // Close takes the focus when there are no rows to move through or there is no list.
        HWND focus = table->rows.empty() || !list ? Item(IDCANCEL) : list;
        RunModal(hwnd(), owner, focus, done_);
        return true;
    }

  protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_COMMAND:
                // Either command ends the modal loop; every WM_COMMAND is answered here and none
                // reaches the base.
                if (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == IDOK) done_ = true;
                return 0;
            case WM_CLOSE:
                done_ = true;
                return 0;
            case DM_GETDEFID:
                // Names Close as the default button, matching its BS_DEFPUSHBUTTON style.
                return MAKELONG(IDCANCEL, DC_HASDEFID);
            case WM_SIZE:
                Place();
                return 0;
            case WM_NOTIFY: {
                auto* header = reinterpret_cast<NMHDR*>(lParam);
                // Only the list's notifications are handled; all others get 0.
                if (header->idFrom != keldor_id::compareList) return 0;
                if (header->code == LVN_GETDISPINFOW) {
                    GiveCell(*reinterpret_cast<NMLVDISPINFOW*>(lParam));
                } else if (header->code == NM_CUSTOMDRAW) {
                    return DrawStage(*reinterpret_cast<NMLVCUSTOMDRAW*>(lParam));
                }
                return 0;
            }
            case WM_GETMINMAXINFO: {
                auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
                // The window cannot be dragged below half its opening size in either direction.
                limits->ptMinTrackSize = {Px(kCompareWidth / 2), Px(kCompareHeight / 2)};
                return 0;
            }
            case WM_DPICHANGED: {
                // The size the user gave it, at the new DPI, as Windows suggests it.
                RECT suggested = *reinterpret_cast<const RECT*>(lParam);
                // Read before the base handler, so that ScaleColumns can scale from it to dpi()
                // afterwards.
                UINT old = dpi();
                BaseWindow::HandleMessage(message, wParam, lParam);
                ScaleColumns(old);
                SetWindowPos(hwnd(), nullptr, suggested.left, suggested.top,
                             suggested.right - suggested.left, suggested.bottom - suggested.top,
                             SWP_NOZORDER | SWP_NOACTIVATE);
                Place();
                return 0;
            }
        }
        return BaseWindow::HandleMessage(message, wParam, lParam);
    }

  private:
    void AddColumns(HWND list) {
        if (!list) return;
        // Full-row selection, and a tip with the whole text when a cell is cut short.
        SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_LABELTIP);
        for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i) {
            LVCOLUMNW column{};
            column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
            column.pszText = const_cast<wchar_t*>(kColumns[i].title);
            column.cx = Px(kColumns[i].widthTwips);
            column.iSubItem = i;
            // Column i goes in at position i with subitem i, so a cell's subitem indexes a row of
            // rows_ directly.
            SendMessageW(list, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
        }
    }

    void Fill(HWND list, const ComparisonTable& table) {
        if (!list) return;
        // The list asks for each cell as it shows it: filling costs nothing per row.
        for (const auto& row : table.rows) {
            rows_.push_back({Wide(row[0]), Wide(row[1]), Wide(row[2]), Wide(row[3])});
        }
        // LVSICF_NOSCROLL keeps the scroll position while the count changes.
        SendMessageW(list, LVM_SETITEMCOUNT, rows_.size(), LVSICF_NOSCROLL);
        if (!table.rows.empty()) {
            // The first row current, so that the keyboard and a screen reader start there.
            LVITEMW state{};
            state.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
            state.state = LVIS_FOCUSED | LVIS_SELECTED;
            SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
        }
    }

    // The keys are drawn with the middle of their path left out where the column is
    // too narrow, so that the end that tells them apart stays in sight; the cell's
    // text stays whole for whoever reads it.
    LRESULT DrawStage(NMLVCUSTOMDRAW& draw) {
        switch (draw.nmcd.dwDrawStage) {
            case CDDS_PREPAINT:
                return CDRF_NOTIFYITEMDRAW;
            case CDDS_ITEMPREPAINT:
                return CDRF_NOTIFYSUBITEMDRAW;
            case CDDS_ITEMPREPAINT | CDDS_SUBITEM:
                // Only the key column is drawn here; the list draws the other columns itself.
                if (draw.iSubItem != 0) return CDRF_DODEFAULT;
                DrawKey(draw);
                // Skipping the default keeps the list from drawing the key text again over
                // DrawKey's.
                return CDRF_SKIPDEFAULT;
        }
        return CDRF_DODEFAULT;
    }

    void DrawKey(const NMLVCUSTOMDRAW& draw) {
        int row = static_cast<int>(draw.nmcd.dwItemSpec);
        if (row < 0 || row >= static_cast<int>(rows_.size())) return;
        HWND list = draw.nmcd.hdr.hwndFrom;
        HDC dc = draw.nmcd.hdc;
        // For LVM_GETSUBITEMRECT, top carries the subitem (0, the key) and left the part wanted,
        // the label.
        RECT cell{LVIR_LABEL, 0, 0, 0};
        SendMessageW(list, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell));
        bool selected = SendMessageW(list, LVM_GETITEMSTATE, row, LVIS_SELECTED) & LVIS_SELECTED;
        bool focused = GetFocus() == list;
        // A selected row shows the highlight only while the list has focus, and button face
        // otherwise.
        int background = selected ? (focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE) : COLOR_WINDOW;
        FillRect(dc, &cell, GetSysColorBrush(background));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(selected && focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        RECT text = cell;
        // A 6-pixel indent at 96 DPI, scaled with the DPI: 9 pixels at 144 DPI.
        text.left += MulDiv(6, static_cast<int>(dpi()), 96);
        const std::wstring& path = rows_[row][0];
        std::wstring shown = path;
        int room = text.right - text.left;
        SIZE size{};
        GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
        // The root, then as many of the last parts as fit.
        const std::size_t root = path.find(L'\\');
        std::size_t cut = root;
        // Each round drops one more part after the root: for A\B\C\D it shows first A\…\C\D, then
        // A\…\D. With no backslash the loop does not run, and if even the last part is too wide,
        // DT_END_ELLIPSIS cuts its end.
        while (size.cx > room && cut != std::wstring::npos) {
            cut = path.find(L'\\', cut + 1);
            if (cut == std::wstring::npos) break;
            shown = path.substr(0, root + 1) + L"\u2026" + path.substr(cut);
            GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
        }
        DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &text,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }

    void GiveCell(NMLVDISPINFOW& asked) {
        LVITEMW& item = asked.item;
        // Only requests for text that come with a usable buffer are answered.
        if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0) return;
        const std::wstring* text = nullptr;
        if (item.iItem >= 0 && item.iItem < static_cast<int>(rows_.size()) && item.iSubItem >= 0 &&
            item.iSubItem < 4) {
            text = &rows_[item.iItem][item.iSubItem];
        }
        // Copies at most cchTextMax - 1 characters, then terminates: a 300-character key in a
        // 260-character buffer gives 259. An unknown row or subitem gives an empty string.
        std::size_t length = text ? std::min<std::size_t>(
                                        text->size(), static_cast<std::size_t>(item.cchTextMax) - 1)
                                  : 0;
        if (length) text->copy(item.pszText, length);
        item.pszText[length] = L'\0';
    }

    void ScaleColumns(UINT oldDpi) {
        HWND list = Item(keldor_id::compareList);
        for (int i = 0; i < static_cast<int>(std::size(kColumns)); ++i) {
            // Starts from the current widths, so a width the user dragged keeps its share: 300
            // pixels at 96 DPI becomes 450 at 144.
            int width = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, i, 0));
            SendMessageW(list, LVM_SETCOLUMNWIDTH, i,
                         MulDiv(width, static_cast<int>(dpi()), static_cast<int>(oldDpi)));
        }
    }

    // The summary across the top, Close at the bottom right, the list between.
    void Place() {
        RECT client;
        GetClientRect(hwnd(), &client);
        int margin = Px(kMargin);
        // Clamped, so a window narrower than two margins gives widths of 0 and not negative ones.
        int width = std::max<int>(0, client.right - 2 * margin);
        int buttonWidth = Px(kButtonWidth);
        int buttonHeight = Px(kButtonHeight);
        int listTop = 2 * margin + Px(kSummaryHeight);
        int buttonTop = client.bottom - margin - buttonHeight;
        // The three moves are applied together; if a DeferWindowPos fails, moves becomes null and
        // the rest are skipped.
        HDWP moves = BeginDeferWindowPos(3);
        auto move = [&](int id, int x, int y, int w, int h) {
            if (HWND control = Item(id); control && moves) {
                moves = DeferWindowPos(moves, control, nullptr, x, y, std::max(0, w),
                                       std::max(0, h), SWP_NOZORDER | SWP_NOACTIVATE);
            }
        };
        move(keldor_id::compareSummary, margin, margin, width, Px(kSummaryHeight));
        // The list takes what lies between: for a client height H it gets H minus 4 margins, the
        // summary and the button, as kLayout's list height does at the opening size.
        move(keldor_id::compareList, margin, listTop, width, buttonTop - margin - listTop);
        move(IDCANCEL, client.right - margin - buttonWidth, buttonTop, buttonWidth, buttonHeight);
        if (moves) EndDeferWindowPos(moves);
    }

    std::vector<std::array<std::wstring, 4>> rows_;
    bool done_ = false;
};

}  // namespace

bool ShowComparisonWindow(HWND owner, const std::string& caption, ComparisonSource& source) {
    FrmCompare window;
    return window.Show(owner, caption, source);
}

}  // namespace mirvane
