/*
 * Makes a clickable label known to accessibility clients as a link. MakeAccessibleLink puts
 * LinkProc in place and keeps the label's own procedure in its user data. LinkProc answers
 * WM_GETOBJECT with a new LinkAccessible through AnswerGetObject. Every other message, and any
 * request left unanswered, goes to the kept procedure.
 */
#include "link_accessible.h"

#include "common/win/accessible_object.h"
#include "common/win/callback_guard.h"
#include "common/win/oleacc_late.h"

namespace {

class LinkAccessible final : public AccessibleObject {
  public:
    using AccessibleObject::AccessibleObject;

  protected:
    std::wstring Name(long) const override {
        int length = GetWindowTextLengthW(hwnd());
        std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
        // GetWindowTextW returns the count copied, so the string is cut to that length without its
        // terminator.
        text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd(), text.data(), length + 1)));
        return text;
    }

    long Role(long) const override { return ROLE_SYSTEM_LINK; }

    // Not in the tab order, which the page fixes: reached through the screen reader.
    long State(long) const override {
        return (WindowState() & ~(STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED)) |
               STATE_SYSTEM_LINKED;
    }

    std::wstring DefaultAction(long) const override { return L"Click"; }

    HRESULT DoDefaultAction(long) override {
        if (!CanAct()) return E_FAIL;
        // This is the same WM_COMMAND with STN_CLICKED that a notifying static sends on a click,
        // so the parent's click handling runs unchanged.
        SendMessageW(GetParent(hwnd()), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd()), STN_CLICKED),
                     reinterpret_cast<LPARAM>(hwnd()));
        return S_OK;
    }
};

LRESULT CALLBACK LinkProc(HWND label, UINT message, WPARAM wParam, LPARAM lParam) {
    return Guarded([&] {
        if (message == WM_GETOBJECT) {
            if (LRESULT answer =
                    AnswerGetObject(wParam, lParam, [&] { return new LinkAccessible(label); })) {
                return answer;
            }
        }
        auto own = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(label, GWLP_USERDATA));
        return CallWindowProcW(own, label, message, wParam, lParam);
    });
}

}  // namespace

void MakeAccessibleLink(HWND label) {
    LONG_PTR own = SetWindowLongPtrW(label, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(LinkProc));
    SetWindowLongPtrW(label, GWLP_USERDATA, own);
}
