#pragma once
#include <windows.h>

#include <utility>

// A pen, brush, font or bitmap selected into a device context for the guard's
// life; then the object that was there before goes back in. An object must not be
// deleted, nor a context of our own, while one of ours is still selected.
class SelectedObject {
  public:
    SelectedObject() = default;
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
    SelectedObject(SelectedObject&& other) noexcept
        : dc_(other.dc_), old_(std::exchange(other.old_, nullptr)) {}
    SelectedObject& operator=(SelectedObject&& other) noexcept {
        if (this != &other) {
            Restore();
            dc_ = other.dc_;
            old_ = std::exchange(other.old_, nullptr);
        }
        return *this;
    }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;
    ~SelectedObject() { Restore(); }

  private:
    void Restore() {
        if (old_) SelectObject(dc_, std::exchange(old_, nullptr));
    }

    HDC dc_ = nullptr;
    HGDIOBJ old_ = nullptr;  // null when the selection failed: nothing to put back
};
