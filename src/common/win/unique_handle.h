#pragma once
#include <windows.h>

#include <cstdint>
#include <utility>

// One move-only owner for every kind of Windows handle: the closing function and
// the invalid value are part of the type.
template <typename Handle, auto Close, std::intptr_t InvalidValue = 0>
class Unique {
  public:
    Unique() = default;
    explicit Unique(Handle handle) : handle_(handle) {}
    Unique(Unique&& other) noexcept : handle_(other.release()) {}
    Unique& operator=(Unique&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    Unique(const Unique&) = delete;
    Unique& operator=(const Unique&) = delete;
    ~Unique() { reset(); }

    static Handle Invalid() { return reinterpret_cast<Handle>(InvalidValue); }
    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != Invalid(); }
    void reset(Handle handle = Invalid()) {
        if (handle_ != Invalid()) Close(handle_);
        handle_ = handle;
    }
    Handle release() { return std::exchange(handle_, Invalid()); }

  private:
    Handle handle_ = Invalid();
};

// Closers are our own functions: the address of an imported Windows function is
// not a constant that a template argument may hold.
namespace closer {
inline void Handle(HANDLE handle) {
    CloseHandle(handle);
}
inline void Find(HANDLE handle) {
    FindClose(handle);
}
inline void Key(HKEY key) {
    RegCloseKey(key);
}
inline void GdiObject(HGDIOBJ object) {
    DeleteObject(object);
}
inline void Dc(HDC dc) {
    DeleteDC(dc);
}
inline void Icon(HICON icon) {
    DestroyIcon(icon);
}
inline void Module(HMODULE module) {
    FreeLibrary(module);
}
inline void Menu(HMENU menu) {
    DestroyMenu(menu);
}
template <typename T>
void Release(T* object) {
    object->Release();
}
}  // namespace closer

using UniqueHandle = Unique<HANDLE, closer::Handle>;
using UniqueFile = Unique<HANDLE, closer::Handle, -1>;
using UniqueFind = Unique<HANDLE, closer::Find, -1>;
using UniqueKey = Unique<HKEY, closer::Key>;
using UniqueGdiObject = Unique<HGDIOBJ, closer::GdiObject>;
using UniqueFont = Unique<HFONT, closer::GdiObject>;
using UniqueBrush = Unique<HBRUSH, closer::GdiObject>;
using UniqueBitmap = Unique<HBITMAP, closer::GdiObject>;
// A device context of our own making (CreateCompatibleDC); a window's is a WindowDc.
using UniqueDc = Unique<HDC, closer::Dc>;
using UniqueIcon = Unique<HICON, closer::Icon>;
using UniqueModule = Unique<HMODULE, closer::Module>;
// A menu until a window takes it over (release it then).
using UniqueMenu = Unique<HMENU, closer::Menu>;
// A COM interface pointer, released once.
template <typename T>
using ComPtr = Unique<T*, closer::Release<T>>;
