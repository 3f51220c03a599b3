/*
 * Implements the shared IAccessible side of a control. Each COM call checks its out pointer and
 * maps the VARIANT child through ChildOf. It then asks a protected virtual that a subclass
 * overrides (Name, Role, State, ChildAt and the rest) and packs the answer as a BSTR or a VT_I4
 * VARIANT. Text is allocated through the function table TheOleacc gives, and calls into subclass
 * code that builds text or acts run inside Guarded. The count starts at one reference and the
 * object deletes itself at zero. IDispatch is answered only with stubs.
 */
#include "accessible_object.h"

#include "callback_guard.h"
#include "oleacc_late.h"

namespace {

// Sets *out to null before anything else, so every later return leaves no stale pointer. Empty
// text answers S_FALSE with nothing allocated.
HRESULT GiveText(const std::wstring& text, BSTR* out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (text.empty()) return S_FALSE;
    // When the allocator is missing from the table, the call fails with E_FAIL.
    auto alloc = TheOleacc().sysAllocStringLen;
    if (!alloc) return E_FAIL;
    *out = alloc(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

// Without VariantInit, which would import oleaut32 at start-up.
void Empty(VARIANT* out) {
    out->vt = VT_EMPTY;
}

void GiveLong(VARIANT* out, long value) {
    Empty(out);
    out->vt = VT_I4;
    out->lVal = value;
}

}  // namespace

HRESULT AccessibleObject::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    // All three interfaces resolve to the same pointer, as IAccessible derives from IDispatch and
    // IUnknown. The AddRef gives the caller its own reference.
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
        *object = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG AccessibleObject::AddRef() {
    return InterlockedIncrement(&references_);
}

ULONG AccessibleObject::Release() {
    ULONG left = InterlockedDecrement(&references_);
    // The count starts at one, so the creator's single Release ends the object unless a client
    // still holds it.
    if (left == 0) delete this;
    return left;
}

// Zero type infos tells clients that no type information is offered through IDispatch.
HRESULT AccessibleObject::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT AccessibleObject::GetTypeInfo(UINT, LCID, ITypeInfo**) {
    return E_NOTIMPL;
}

HRESULT AccessibleObject::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return E_NOTIMPL;
}

HRESULT AccessibleObject::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                 UINT*) {
    return E_NOTIMPL;
}

long AccessibleObject::ChildOf(const VARIANT& child) const {
    // Only VT_I4 ids are accepted, and none once the window is gone. With ChildCount 3, ids 0
    // (CHILDID_SELF) to 3 pass, while 4 or -1 give -1.
    if (child.vt != VT_I4 || !IsWindow(hwnd_)) return -1;
    if (child.lVal < 0 || child.lVal > ChildCount()) return -1;
    return child.lVal;
}

bool AccessibleObject::HasFocus() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    // Asks the thread that owns the window for its focus, so that a call from a screen reader's
    // thread still sees the control's own state.
    return GetGUIThreadInfo(GetWindowThreadProcessId(hwnd_, nullptr), &info) &&
           info.hwndFocus == hwnd_;
}

long AccessibleObject::WindowState() const {
    // Every control is reported focusable. A hidden window adds invisible, and a disabled one adds
    // unavailable.
    long state = STATE_SYSTEM_FOCUSABLE;
    if (HasFocus()) state |= STATE_SYSTEM_FOCUSED;
    if (!IsWindowVisible(hwnd_)) state |= STATE_SYSTEM_INVISIBLE;
    if (!IsWindowEnabled(hwnd_)) state |= STATE_SYSTEM_UNAVAILABLE;
    return state;
}

bool AccessibleObject::CanAct() const {
    // GA_ROOT gives the top-level window, so the control counts as unusable while that window is
    // disabled, even if the control itself is enabled.
    HWND top = GetAncestor(hwnd_, GA_ROOT);
    return IsWindowVisible(hwnd_) && IsWindowEnabled(hwnd_) && top && IsWindowEnabled(top);
}

RECT AccessibleObject::Location(long) const {
    RECT rect{};
    // The whole window rectangle in screen pixels, whichever child is asked. If the call fails,
    // the zeroed rectangle stays.
    GetWindowRect(hwnd_, &rect);
    return rect;
}

HRESULT AccessibleObject::get_accParent(IDispatch** parent) {
    if (!parent) return E_POINTER;
    *parent = nullptr;
    auto create = TheOleacc().createStdAccessibleObject;
    if (!create || !IsWindow(hwnd_)) return E_FAIL;
    // The parent is the standard object oleacc makes for the window itself (OBJID_WINDOW).
    return create(hwnd_, OBJID_WINDOW, __uuidof(IDispatch), reinterpret_cast<void**>(parent));
}

HRESULT AccessibleObject::get_accChildCount(long* count) {
    if (!count) return E_POINTER;
    *count = ChildCount();
    return S_OK;
}

HRESULT AccessibleObject::get_accChild(VARIANT child, IDispatch** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    // Every child is a simple element that its parent answers for.
    return ChildOf(child) < 0 ? E_INVALIDARG : S_FALSE;
}

HRESULT AccessibleObject::get_accName(VARIANT child, BSTR* name) {
    long id = ChildOf(child);
    // A null out pointer gives E_POINTER. Otherwise a bad child clears the pointer and gives
    // E_INVALIDARG.
    if (id < 0) return name ? (*name = nullptr, E_INVALIDARG) : E_POINTER;
    return Guarded([&] { return GiveText(Name(id), name); });
}

HRESULT AccessibleObject::get_accValue(VARIANT, BSTR* value) {
    if (value) *value = nullptr;
    // No value is offered: the call gives DISP_E_MEMBERNOTFOUND, with the out pointer cleared when
    // one is given.
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT AccessibleObject::get_accDescription(VARIANT, BSTR* description) {
    if (description) *description = nullptr;
    return S_FALSE;
}

HRESULT AccessibleObject::get_accRole(VARIANT child, VARIANT* role) {
    if (!role) return E_POINTER;
    long id = ChildOf(child);
    if (id < 0) return E_INVALIDARG;
    GiveLong(role, Role(id));
    return S_OK;
}

HRESULT AccessibleObject::get_accState(VARIANT child, VARIANT* state) {
    if (!state) return E_POINTER;
    long id = ChildOf(child);
    if (id < 0) return E_INVALIDARG;
    GiveLong(state, State(id));
    return S_OK;
}

HRESULT AccessibleObject::get_accHelp(VARIANT, BSTR* help) {
    if (help) *help = nullptr;
    return S_FALSE;
}

HRESULT AccessibleObject::get_accHelpTopic(BSTR* file, VARIANT, long* topic) {
    if (file) *file = nullptr;
    if (topic) *topic = 0;
    return S_FALSE;
}

HRESULT AccessibleObject::get_accKeyboardShortcut(VARIANT, BSTR* shortcut) {
    if (shortcut) *shortcut = nullptr;
    return S_FALSE;
}

HRESULT AccessibleObject::get_accFocus(VARIANT* focus) {
    if (!focus) return E_POINTER;
    Empty(focus);
    // Answers S_FALSE with VT_EMPTY when the control lacks the focus. Otherwise it gives the
    // focused child, or CHILDID_SELF when FocusedChild gives -1.
    if (!IsWindow(hwnd_) || !HasFocus()) return S_FALSE;
    long child = FocusedChild();
    GiveLong(focus, child < 0 ? CHILDID_SELF : child);
    return S_OK;
}

HRESULT AccessibleObject::get_accSelection(VARIANT* selection) {
    if (!selection) return E_POINTER;
    Empty(selection);
    // A destroyed window reports no selection. At most one child is ever reported, as a VT_I4.
    long child = IsWindow(hwnd_) ? SelectedChild() : -1;
    if (child < 0) return S_FALSE;
    GiveLong(selection, child);
    return S_OK;
}

HRESULT AccessibleObject::get_accDefaultAction(VARIANT child, BSTR* action) {
    long id = ChildOf(child);
    // Same pattern as get_accName: the pointer is checked first, then the text is built under
    // Guarded.
    if (id < 0) return action ? (*action = nullptr, E_INVALIDARG) : E_POINTER;
    return Guarded([&] { return GiveText(DefaultAction(id), action); });
}

HRESULT AccessibleObject::accSelect(long, VARIANT) {
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT AccessibleObject::accLocation(long* left, long* top, long* width, long* height,
                                      VARIANT child) {
    if (!left || !top || !width || !height) return E_POINTER;
    long id = ChildOf(child);
    if (id < 0) return E_INVALIDARG;
    // Width and height are derived from the rectangle: left 100, top 50, right 180, bottom 70
    // gives 80 by 20.
    RECT rect = Location(id);
    *left = rect.left;
    *top = rect.top;
    *width = rect.right - rect.left;
    *height = rect.bottom - rect.top;
    return S_OK;
}

// Among the children only; the window's own object answers for the control's
// place among its siblings.
HRESULT AccessibleObject::accNavigate(long direction, VARIANT start, VARIANT* end) {
    if (!end) return E_POINTER;
    Empty(end);
    long from = ChildOf(start);
    if (from < 0) return E_INVALIDARG;
    long count = ChildCount();
    // A direction not handled below leaves the target at 0, which the range check turns into
    // S_FALSE.
    long to = 0;
    // From the object itself, only the first and last child lead anywhere. With three children,
    // FIRSTCHILD gives 1 and LASTCHILD gives 3.
    if (from == CHILDID_SELF) {
        if (direction == NAVDIR_FIRSTCHILD) to = 1;
        if (direction == NAVDIR_LASTCHILD) to = count;
    } else if (direction == NAVDIR_NEXT || direction == NAVDIR_DOWN) {
        // From child 2 of 3, NEXT gives 3 and PREVIOUS gives 1. From child 3, NEXT gives 4, which
        // falls outside the range.
        to = from + 1;
    } else if (direction == NAVDIR_PREVIOUS || direction == NAVDIR_UP) {
        to = from - 1;
    }
    // Also covers a control without children: count is 0, so every target fails.
    if (to < 1 || to > count) return S_FALSE;
    GiveLong(end, to);
    return S_OK;
}

HRESULT AccessibleObject::accHitTest(long x, long y, VARIANT* child) {
    if (!child) return E_POINTER;
    Empty(child);
    POINT point{x, y};
    RECT window{};
    // A point outside the window's screen rectangle, or a window that no longer exists, gives
    // S_FALSE with VT_EMPTY.
    if (!IsWindow(hwnd_) || !GetWindowRect(hwnd_, &window) || !PtInRect(&window, point)) {
        return S_FALSE;
    }
    // ChildAt works in client pixels, so the screen point is converted first.
    ScreenToClient(hwnd_, &point);
    GiveLong(child, ChildAt(point));
    return S_OK;
}

HRESULT AccessibleObject::accDoDefaultAction(VARIANT child) {
    long id = ChildOf(child);
    if (id < 0) return E_INVALIDARG;
    // The base DoDefaultAction answers DISP_E_MEMBERNOTFOUND. A subclass's action runs under
    // Guarded.
    return Guarded([&] { return DoDefaultAction(id); });
}

// Names and values cannot be set from outside.
HRESULT AccessibleObject::put_accName(VARIANT, BSTR) {
    return E_NOTIMPL;
}

HRESULT AccessibleObject::put_accValue(VARIANT, BSTR) {
    return E_NOTIMPL;
}
