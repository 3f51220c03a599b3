#pragma once
#include <oleacc.h>
#include <windows.h>

// Oleacc and the automation library, bound by name at the first question a screen
// reader asks, never at start-up: programs nobody asks start as fast as before,
// and no program loads COM until then.
struct Oleacc {
    decltype(&LresultFromObject) lresultFromObject = nullptr;
    decltype(&CreateStdAccessibleObject) createStdAccessibleObject = nullptr;
    decltype(&SysAllocStringLen) sysAllocStringLen = nullptr;
};

// Loaded once, on the window's thread; a part that is missing stays null.
const Oleacc& TheOleacc();

// The answer to WM_GETOBJECT: for OBJID_CLIENT the object (taken over, made only
// then), for any other object 0, which leaves the answer to Windows.
template <typename Make>
LRESULT AnswerGetObject(WPARAM wParam, LPARAM lParam, Make make);

// The object marshalled for the caller through oleacc, and released.
LRESULT ReturnAccessible(IAccessible* object, WPARAM wParam);

template <typename Make>
LRESULT AnswerGetObject(WPARAM wParam, LPARAM lParam, Make make) {
    if (static_cast<DWORD>(lParam) != static_cast<DWORD>(OBJID_CLIENT)) return 0;
    return ReturnAccessible(make(), wParam);
}
