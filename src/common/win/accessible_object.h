#pragma once
#include <oleacc.h>
#include <windows.h>

#include <string>

// What screen readers ask a control of ours: an IAccessible for its client area,
// made afresh for each question and holding only the window, so that it always
// tells what the control shows now (see oleacc_late.h for the answer itself).
//
// Child 0 is the object itself; children 1 to ChildCount() are simple elements.
class AccessibleObject : public IAccessible {
  public:
    explicit AccessibleObject(HWND hwnd) : hwnd_(hwnd) {}
    virtual ~AccessibleObject() = default;
    AccessibleObject(const AccessibleObject&) = delete;
    AccessibleObject& operator=(const AccessibleObject&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IDispatch: not offered; clients use the IAccessible calls.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override;
    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

  protected:
    HWND hwnd() const { return hwnd_; }
    virtual long ChildCount() const { return 0; }
    virtual std::wstring Name(long child) const = 0;
    virtual long Role(long child) const = 0;
    virtual long State(long child) const { return child == CHILDID_SELF ? WindowState() : 0; }
    // Empty when there is none.
    virtual std::wstring DefaultAction(long) const { return {}; }
    virtual HRESULT DoDefaultAction(long) { return DISP_E_MEMBERNOTFOUND; }
    // In screen pixels.
    virtual RECT Location(long child) const;
    // The child under a point in client pixels, CHILDID_SELF when none.
    virtual long ChildAt(POINT) const { return CHILDID_SELF; }
    // The child with the keyboard focus when the control has it; -1 for none.
    virtual long FocusedChild() const { return -1; }
    // The selected child; -1 for none.
    virtual long SelectedChild() const { return -1; }

    // Whether the control has the keyboard focus of its thread, whichever thread asks.
    bool HasFocus() const;
    // Focusable, focused, invisible and unavailable, as the window is.
    long WindowState() const;
    // Whether a user could act on the control now: it is shown and enabled, and so
    // is its window, which a modal box disables while a command waits for an answer.
    bool CanAct() const;

  private:
    // The child a VARIANT names, or -1 when it names none of ours.
    long ChildOf(const VARIANT& child) const;

    LONG references_ = 1;
    HWND hwnd_;
};
