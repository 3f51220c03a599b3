#include "oleacc_late.h"

namespace {

template <typename Function>
Function Find(HMODULE module, const char* name) {
    if (!module) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

const Oleacc& TheOleacc() {
    static const Oleacc oleacc = [] {
        // Both stay loaded: marshalled objects and their strings live on in them.
        HMODULE library = LoadLibraryW(L"oleacc.dll");
        HMODULE automation = LoadLibraryW(L"oleaut32.dll");
        // The window's thread joins a single-threaded apartment, so that every
        // question from another process comes in on it, between its messages.
        auto initialize =
            Find<decltype(&CoInitializeEx)>(LoadLibraryW(L"ole32.dll"), "CoInitializeEx");
        if (initialize) initialize(nullptr, COINIT_APARTMENTTHREADED);
        Oleacc found;
        found.lresultFromObject =
            Find<decltype(found.lresultFromObject)>(library, "LresultFromObject");
        found.createStdAccessibleObject =
            Find<decltype(found.createStdAccessibleObject)>(library, "CreateStdAccessibleObject");
        found.sysAllocStringLen =
            Find<decltype(found.sysAllocStringLen)>(automation, "SysAllocStringLen");
        return found;
    }();
    return oleacc;
}

LRESULT ReturnAccessible(IAccessible* object, WPARAM wParam) {
    auto lresultFromObject = TheOleacc().lresultFromObject;
    LRESULT result =
        lresultFromObject ? lresultFromObject(__uuidof(IAccessible), wParam, object) : 0;
    object->Release();
    // A failure is a negative HRESULT; Windows then answers with its own object.
    return result < 0 ? 0 : result;
}
