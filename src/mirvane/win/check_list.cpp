/*
 * Turns an owner-drawn list box into a check list. MakeCheckList subclasses the list by swapping
 * in CheckListProc and keeping the list box's own procedure in GWLP_USERDATA, which ListBoxProc
 * calls for everything passed on. CheckListProc toggles entries from the keyboard and mouse by
 * sending kCheckListToggle with the entry's index to the parent. It also opens the parent's
 * context menu, answers accessibility queries and announces the current entry when it moves. An
 * entry's check is its item data, 1 or 0, which DrawCheckListItem reads to draw the box and tick.
 * MirrorCheckList makes the control match a CheckList state, by replaying the state's recorded
 * edits or refilling the list, and then clears those edits.
 */
#include "check_list.h"

#include <windowsx.h>

#include <algorithm>
#include <string>

#include "check_list_accessible.h"
#include "common/win/callback_guard.h"
#include "common/win/select_object.h"
#include "common/win/unique_handle.h"
#include "common/win/wide_text.h"
#include "common/win/window_dc.h"

namespace mirvane {

namespace {

// MulDiv rounds, so 13 pixels at 144 DPI (19.5) become 20.
int Scale(int pixelsAt96, UINT dpi) {
    return MulDiv(pixelsAt96, static_cast<int>(dpi), 96);
}

struct ItemParts {
    RECT box;
    RECT text;
};

// The box is 13 pixels at 96 DPI but at most the item's height less 2, centred vertically. In a
// 20-pixel item it starts 3 pixels down, and the text starts 3 scaled pixels after it.
ItemParts Split(const RECT& item, UINT dpi) {
    int height = item.bottom - item.top;
    int box = std::min(Scale(13, dpi), height - 2);
    int left = item.left + Scale(2, dpi);
    int top = item.top + (height - box) / 2;
    ItemParts parts;
    parts.box = {left, top, left + box, top + box};
    parts.text = {parts.box.right + Scale(3, dpi), item.top, item.right, item.bottom};
    return parts;
}

void DrawBox(HDC dc, RECT box, bool checked, UINT dpi) {
    FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));
    int line = std::max(1, Scale(1, dpi));
    UniqueBrush frame(CreateSolidBrush(GetSysColor(COLOR_WINDOWTEXT)));
    // Thicker lines are drawn as nested one-pixel frames inward, for example two at 192 DPI.
    for (int i = 0; i < line; ++i) {
        RECT r{box.left + i, box.top + i, box.right - i, box.bottom - i};
        FrameRect(dc, &r, frame.get());
    }
    if (!checked) return;
    int size = box.right - box.left;
    // The tick's three points are fractions of the box side. With a side of 13 they sit at (2, 6),
    // (5, 9) and (10, 3) from the box's corner.
    POINT tick[] = {{box.left + size * 22 / 100, box.top + size * 50 / 100},
                    {box.left + size * 42 / 100, box.top + size * 70 / 100},
                    {box.left + size * 78 / 100, box.top + size * 28 / 100}};
    LOGBRUSH brush{BS_SOLID, GetSysColor(COLOR_WINDOWTEXT), 0};
    UniqueGdiObject pen(ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE | PS_JOIN_MITER,
                                     std::max(2, Scale(2, dpi)), &brush, 0, nullptr));
    SelectedObject drawing(dc, pen.get());
    Polyline(dc, tick, 3);
}

// The list box's own procedure, which the check list's passes every message on to.
// A plain procedure subclass: the common controls' subclass helpers would load
// their library at start and cost far more per message under Wine.
LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The list box's own procedure is the one that MakeCheckList stored when it swapped in
    // CheckListProc.
    auto own = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    return CallWindowProcW(own, hwnd, message, wParam, lParam);
}

// The parent's context menu for the list's current entry.
void OpenParentMenu(HWND list) {
    // The point (-1, -1) marks a menu asked for from the keyboard, and wParam names the list as
    // the window it belongs to.
    SendMessageW(GetParent(list), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list),
                 MAKELPARAM(-1, -1));
}

LRESULT HandleCheckListMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETOBJECT:
            // A zero answer means the query was not handled here, and the list box answers it
            // instead.
            if (LRESULT answer = AnswerCheckListObject(hwnd, wParam, lParam)) return answer;
            break;
        case WM_KEYDOWN:
            if (wParam == VK_APPS) {
                OpenParentMenu(hwnd);
                return 0;
            }
            if (wParam == VK_SPACE) {
                // With no current entry LB_GETCURSEL gives -1, and nothing is toggled; the space
                // key is swallowed either way.
                LRESULT current = SendMessageW(hwnd, LB_GETCURSEL, 0, 0);
                if (current >= 0) SendMessageW(GetParent(hwnd), kCheckListToggle, current, 0);
                return 0;
            }
            break;
        case WM_CHAR:
            if (wParam == ' ') return 0;  // not a search for an entry starting with a blank
            break;
        // The context-menu key and Shift+F10 open the parent's menu for the current
        // entry, as on any list: Wine's default handling gives no menu for them.
        case WM_KEYUP:
            if (wParam == VK_APPS) return 0;
            break;
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
            // Only Shift+F10 is taken: GetKeyState is negative while Shift is down. Both strokes
            // are swallowed, and the menu opens on the down stroke.
            if (wParam != VK_F10 || GetKeyState(VK_SHIFT) >= 0) break;
            if (message == WM_SYSKEYDOWN) OpenParentMenu(hwnd);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            LRESULT before = SendMessageW(hwnd, LB_GETCURSEL, 0, 0);
            // The list box handles the click first, so the current entry may already have moved
            // when it is compared.
            LRESULT result = ListBoxProc(hwnd, message, wParam, lParam);
            HWND parent = GetParent(hwnd);
            if (SendMessageW(hwnd, LB_GETCURSEL, 0, 0) != before) {
                // Some list boxes report the new entry only when the button goes up;
                // the parent hears of it before the check mark changes.
                SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), LBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(hwnd));
            }
            // A high word of 0 means the point lies on an entry; a click there left of the text
            // start, on the box or its margin, toggles that entry. A double-click's second press
            // also toggles, so two quick clicks toggle twice.
            LRESULT hit = SendMessageW(hwnd, LB_ITEMFROMPOINT, 0, lParam);
            if (HIWORD(hit) == 0) {
                RECT item{};
                SendMessageW(hwnd, LB_GETITEMRECT, LOWORD(hit), reinterpret_cast<LPARAM>(&item));
                ItemParts parts = Split(item, GetDpiForWindow(hwnd));
                if (GET_X_LPARAM(lParam) < parts.text.left) {
                    SendMessageW(parent, kCheckListToggle, LOWORD(hit), 0);
                }
            }
            return result;
        }
    }
    return ListBoxProc(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK CheckListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return Guarded([&] {
        if (!MayMoveCurrent(message, wParam))
            return HandleCheckListMessage(hwnd, message, wParam, lParam);
        // LB_GETCURSEL goes straight to the list box, past the handling above, for messages that
        // may move the current entry.
        LRESULT before = ListBoxProc(hwnd, LB_GETCURSEL, 0, 0);
        LRESULT result = HandleCheckListMessage(hwnd, message, wParam, lParam);
        LRESULT after = ListBoxProc(hwnd, LB_GETCURSEL, 0, 0);
        // Gaining focus announces the current entry even when it has not moved.
        if (after != before || message == WM_SETFOCUS)
            AnnounceCurrent(hwnd, static_cast<int>(after));
        return result;
    });
}

}  // namespace

void MakeCheckList(HWND list) {
    // SetWindowLongPtrW returns the procedure it replaced, which is kept for ListBoxProc. Call
    // this once per list, or CheckListProc would be stored as its own list box procedure.
    LONG_PTR own = SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CheckListProc));
    SetWindowLongPtrW(list, GWLP_USERDATA, own);
}

int CheckListItemHeight(HFONT font, UINT dpi) {
    TEXTMETRICW metrics{};
    {
        // The screen DC is released at the end of this block, once the font's height is known.
        WindowDc screen(nullptr);
        SelectedObject measured(screen.get(), font);
        GetTextMetricsW(screen.get(), &metrics);
    }
    // 15 pixels at 96 DPI: the list's layout height shows three entries.
    return std::max(static_cast<int>(metrics.tmHeight) + Scale(2, dpi), Scale(15, dpi));
}

void DrawCheckListItem(const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    UINT dpi = GetDpiForWindow(item.hwndItem);
    FillRect(dc, &item.rcItem, GetSysColorBrush(COLOR_WINDOW));
    // An itemID of -1 comes with an empty list; then only the focus rectangle is drawn.
    if (item.itemID == static_cast<UINT>(-1)) {
        if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &item.rcItem);
        return;
    }
    ItemParts parts = Split(item.rcItem, dpi);
    DrawBox(dc, parts.box, item.itemData != 0, dpi);

    // LB_ERR (-1) or an empty entry leaves the text empty.
    LRESULT length = SendMessageW(item.hwndItem, LB_GETTEXTLEN, item.itemID, 0);
    std::wstring text(length > 0 ? static_cast<std::size_t>(length) : 0, L'\0');
    if (length > 0) {
        LRESULT got = SendMessageW(item.hwndItem, LB_GETTEXT, item.itemID,
                                   reinterpret_cast<LPARAM>(text.data()));
        text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    }
    bool selected = item.itemState & ODS_SELECTED;
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    RECT mark = parts.text;
    // The highlight covers only the text plus 4 scaled pixels, clipped to the item's right edge.
    mark.right = std::min<LONG>(mark.left + extent.cx + Scale(4, dpi), mark.right);
    if (selected) FillRect(dc, &mark, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT textRect = mark;
    textRect.left += Scale(2, dpi);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &mark);
}

namespace {

void SetMark(HWND list, int index, bool checked) {
    SendMessageW(list, LB_SETITEMDATA, index, checked ? 1 : 0);
    // Accessible child ids count from 1, because 0 is the list itself.
    NotifyWinEvent(EVENT_OBJECT_STATECHANGE, list, OBJID_CLIENT, index + 1);
    RECT item{};
    if (SendMessageW(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item)) != LB_ERR) {
        InvalidateRect(list, &item, TRUE);
    }
}

// The whole list anew.
void ShowWhole(HWND list, const CheckList& state) {
    // Redrawing is off while the list refills and is turned back on below with one whole repaint.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    // UTF-8 never has fewer bytes than its text has UTF-16 units: enough room.
    std::size_t bytes = 0;
    // For example, "é" counts (2 + 1) × 2 = 6 bytes, while its wide copy needs (1 + 1) × 2 = 4.
    for (const auto& text : state.items) bytes += (text.size() + 1) * sizeof(wchar_t);
    SendMessageW(list, LB_INITSTORAGE, state.items.size(), bytes);
    for (std::size_t i = 0; i < state.items.size(); ++i) {
        const std::wstring text = Wide(state.items[i]);
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        if (state.checked[i]) SendMessageW(list, LB_SETITEMDATA, i, 1);
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

}  // namespace

void MirrorCheckList(HWND list, CheckList& state) {
    int count = static_cast<int>(state.items.size());
    bool refilled = state.changes.reset;  // screen readers then read the entries anew
    if (!state.changes.reset) {
        // Redrawing is suspended only for two or more edits; a single edit repaints by itself.
        bool several = state.changes.edits.size() > 1;
        if (several) SendMessageW(list, WM_SETREDRAW, FALSE, 0);
        for (const auto& edit : state.changes.edits) {
            switch (edit.kind) {
                case ListEdit::Kind::Insert:
                    SendMessageW(list, LB_INSERTSTRING, edit.index,
                                 reinterpret_cast<LPARAM>(Wide(edit.text).c_str()));
                    if (edit.checked) SendMessageW(list, LB_SETITEMDATA, edit.index, 1);
                    // Inserting or removing shifts the indices of later entries, which is
                    // announced as a reorder below.
                    refilled = true;
                    break;
                case ListEdit::Kind::Remove:
                    SendMessageW(list, LB_DELETESTRING, edit.index, 0);
                    refilled = true;
                    break;
                case ListEdit::Kind::Check:
                    SetMark(list, edit.index, edit.checked);
                    break;
            }
        }
        if (several) {
            SendMessageW(list, WM_SETREDRAW, TRUE, 0);
            InvalidateRect(list, nullptr, TRUE);
        }
    }
    // A list that went its own way is shown whole again.
    if (state.changes.reset || SendMessageW(list, LB_GETCOUNT, 0, 0) != count) {
        ShowWhole(list, state);
        refilled = true;
    }
    if (refilled) NotifyWinEvent(EVENT_OBJECT_REORDER, list, OBJID_CLIENT, CHILDID_SELF);
    // The edits are cleared once applied, so the next call replays only later ones.
    state.changes.Clear();
    // The selection is set only when it differs; a current of -1 clears it.
    if (SendMessageW(list, LB_GETCURSEL, 0, 0) != state.current) {
        SendMessageW(list, LB_SETCURSEL, state.current, 0);
    }
    // SW_SHOWNA shows the list without activating it.
    if (((GetWindowLongPtrW(list, GWL_STYLE) & WS_VISIBLE) != 0) != state.visible)
        ShowWindow(list, state.visible ? SW_SHOWNA : SW_HIDE);
}

}  // namespace mirvane
