/*
 * Answers screen readers for the check list by reading the list box itself. CheckListAccessible
 * builds each entry's name, role, state, place and default action from list box messages. Child
 * ids are the entry's index plus one, and CHILDID_SELF is the list. The default action sends the
 * parent the same kCheckListToggle that Space does, so a reader sees the new mark only once the
 * parent mirrors it into the item data. MayMoveCurrent and AnnounceCurrent let the list's window
 * code raise selection and focus events after a message that may have moved the current entry.
 */
#include "check_list_accessible.h"

#include "check_list.h"
#include "common/win/accessible_object.h"
#include "common/win/oleacc_late.h"

namespace mirvane {

namespace {

class CheckListAccessible final : public AccessibleObject {
  public:
    using AccessibleObject::AccessibleObject;

  protected:
    long ChildCount() const override {
        LRESULT count = SendMessageW(hwnd(), LB_GETCOUNT, 0, 0);
        return count > 0 ? static_cast<long>(count) : 0;
    }

    std::wstring Name(long child) const override {
        if (child == CHILDID_SELF) return {};
        // Child ids are one-based, so child 1 is list box index 0.
        WPARAM index = static_cast<WPARAM>(child - 1);
        LRESULT length = SendMessageW(hwnd(), LB_GETTEXTLEN, index, 0);
        if (length <= 0) return {};
        // The length may be an upper bound when the list keeps its text in another form.
        std::wstring text(static_cast<std::size_t>(length), L'\0');
        LRESULT got =
            SendMessageW(hwnd(), LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
        // Trims the buffer to the count LB_GETTEXT reports; a failed call (LB_ERR) leaves an empty
        // name.
        text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        return text;
    }

    long Role(long child) const override {
        return child == CHILDID_SELF ? ROLE_SYSTEM_LIST : ROLE_SYSTEM_LISTITEM;
    }

    long State(long child) const override {
        if (child == CHILDID_SELF) return WindowState();
        long state = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
        if (Checked(child)) state |= STATE_SYSTEM_CHECKED;
        if (child == SelectedChild()) {
            state |= STATE_SYSTEM_SELECTED;
            if (HasFocus()) state |= STATE_SYSTEM_FOCUSED;
        }
        // An entry scrolled out of view shares no point with the client area and is marked
        // offscreen; a hidden list marks every entry invisible instead.
        RECT item = ItemRect(child), client{}, seen{};
        GetClientRect(hwnd(), &client);
        if (!IsWindowVisible(hwnd())) {
            state |= STATE_SYSTEM_INVISIBLE;
        } else if (!IntersectRect(&seen, &item, &client)) {
            state |= STATE_SYSTEM_OFFSCREEN;
        }
        return state;
    }

    std::wstring DefaultAction(long child) const override {
        if (child == CHILDID_SELF) return {};
        return Checked(child) ? L"Uncheck" : L"Check";
    }

    // The same event as Space, so the core decides and the window mirrors it.
    HRESULT DoDefaultAction(long child) override {
        if (child == CHILDID_SELF) return DISP_E_MEMBERNOTFOUND;
        if (!CanAct()) return E_FAIL;
        SendMessageW(GetParent(hwnd()), kCheckListToggle, static_cast<WPARAM>(child - 1), 0);
        return S_OK;
    }

    RECT Location(long child) const override {
        if (child == CHILDID_SELF) return AccessibleObject::Location(child);
        RECT rect = ItemRect(child);
        // A RECT is two POINTs, so this maps both corners from client to screen coordinates.
        MapWindowPoints(hwnd(), nullptr, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    long ChildAt(POINT point) const override {
        LRESULT hit = SendMessageW(hwnd(), LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
        // HIWORD is nonzero when the point lies outside the client area; otherwise LOWORD is the
        // nearest index, e.g. 3 gives child 4.
        return HIWORD(hit) == 0 ? static_cast<long>(LOWORD(hit)) + 1 : CHILDID_SELF;
    }

    long FocusedChild() const override { return SelectedChild(); }

    long SelectedChild() const override {
        LRESULT current = SendMessageW(hwnd(), LB_GETCURSEL, 0, 0);
        // LB_GETCURSEL gives LB_ERR (-1) when no entry is current, which stays -1 here and so
        // matches no child id.
        return current >= 0 ? static_cast<long>(current) + 1 : -1;
    }

  private:
    bool Checked(long child) const {
        // Only item data exactly 1 counts as checked; an index out of range returns LB_ERR and
        // reads as unchecked.
        return SendMessageW(hwnd(), LB_GETITEMDATA, static_cast<WPARAM>(child - 1), 0) == 1;
    }

    RECT ItemRect(long child) const {
        RECT rect{};
        SendMessageW(hwnd(), LB_GETITEMRECT, static_cast<WPARAM>(child - 1),
                     reinterpret_cast<LPARAM>(&rect));
        return rect;
    }
};

}  // namespace

LRESULT AnswerCheckListObject(HWND list, WPARAM wParam, LPARAM lParam) {
    return AnswerGetObject(wParam, lParam, [&] { return new CheckListAccessible(list); });
}

bool MayMoveCurrent(UINT message, WPARAM wParam) {
    switch (message) {
        case WM_KEYDOWN:
        case WM_CHAR:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_LBUTTONUP:
        case LB_SETCURSEL:
        case WM_SETFOCUS:
            return true;
        case WM_MOUSEMOVE:
            // Plain mouse movement leaves the current entry alone; only a move with the left
            // button down can drag it.
            return wParam & MK_LBUTTON;  // dragging through the entries
    }
    return false;
}

void AnnounceCurrent(HWND list, int current) {
    // A negative index, as LB_GETCURSEL gives when no entry is current, announces nothing.
    if (current < 0) return;
    NotifyWinEvent(EVENT_OBJECT_SELECTION, list, OBJID_CLIENT, current + 1);
    if (GetFocus() == list) NotifyWinEvent(EVENT_OBJECT_FOCUS, list, OBJID_CLIENT, current + 1);
}

}  // namespace mirvane
