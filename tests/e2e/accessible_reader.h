#pragma once
// What a screen reader asks of a program's window, asked from the test's own
// process the way a reader asks: objects through oleacc, events through a
// WinEvent hook out of the program's context.
#include <gtest/gtest.h>
#include <oleacc.h>

#include <algorithm>
#include <string>
#include <vector>

namespace accessible_reader {

template <typename Interface>
class Com {
  public:
    Com() = default;
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    ~Com() {
        if (p_) p_->Release();
    }
    Interface* operator->() const { return p_; }
    Interface* get() const { return p_; }
    void** put() { return reinterpret_cast<void**>(&p_); }

  private:
    Interface* p_ = nullptr;
};

struct ComApartment {
    ComApartment() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~ComApartment() { CoUninitialize(); }
};

inline VARIANT Child(long id) {
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}

inline std::string Taken(BSTR text) {
    std::string utf8;
    if (text) {
        int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
        utf8.resize(length > 0 ? length - 1 : 0);
        WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), length, nullptr, nullptr);
        SysFreeString(text);
    }
    return utf8;
}

// The accessible object of a window's client area, as a screen reader gets it.
inline HRESULT ClientObject(HWND window, Com<IAccessible>& object) {
    return AccessibleObjectFromWindow(window, OBJID_CLIENT, __uuidof(IAccessible), object.put());
}

inline std::string NameOf(IAccessible* object, long child = CHILDID_SELF) {
    BSTR name = nullptr;
    object->get_accName(Child(child), &name);
    return Taken(name);
}

inline std::string ActionOf(IAccessible* object, long child = CHILDID_SELF) {
    BSTR action = nullptr;
    object->get_accDefaultAction(Child(child), &action);
    return Taken(action);
}

inline long Long(IAccessible* object, long child,
                 HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*)) {
    VARIANT value;
    VariantInit(&value);
    if (FAILED((object->*get)(Child(child), &value)) || value.vt != VT_I4) return -1;
    return value.lVal;
}

inline long RoleOf(IAccessible* object, long child = CHILDID_SELF) {
    return Long(object, child, &IAccessible::get_accRole);
}

inline long StateOf(IAccessible* object, long child = CHILDID_SELF) {
    return Long(object, child, &IAccessible::get_accState);
}

// What a WinEvent hook out of the program's context hears: it comes as messages
// to this thread, so waits pump them.
struct Heard {
    DWORD event;
    HWND window;
    LONG object;
    LONG child;
    bool operator==(const Heard&) const = default;
};
inline std::vector<Heard> heard;

inline void CALLBACK Hear(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                          DWORD) {
    heard.push_back({event, window, object, child});
}

class Hook {
  public:
    Hook(DWORD pid, DWORD first, DWORD last)
        : hook_(SetWinEventHook(first, last, nullptr, Hear, pid, 0, WINEVENT_OUTOFCONTEXT)) {
        heard.clear();
    }
    ~Hook() {
        if (hook_) UnhookWinEvent(hook_);
    }
    explicit operator bool() const { return hook_ != nullptr; }

  private:
    HWINEVENTHOOK hook_;
};

template <typename Predicate>
bool PumpUntil(Predicate predicate, DWORD timeoutMs = 5000) {
    DWORD start = GetTickCount();
    for (;;) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        if (predicate()) return true;
        if (GetTickCount() - start > timeoutMs) return false;
        Sleep(10);
    }
}

inline bool HeardOf(const Heard& event) {
    return std::find(heard.begin(), heard.end(), event) != heard.end();
}

}  // namespace accessible_reader
