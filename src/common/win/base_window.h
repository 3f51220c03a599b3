#pragma once
#include <windows.h>

#include <span>
#include <vector>

#include "font_at_dpi.h"
#include "unique_handle.h"

// Where a control goes, in twips of the client area (1440 to the inch).
struct ControlSpec {
    int id;
    const char* className;  // a Windows class such as "BUTTON", or one of ours
    const char* caption;
    DWORD style;  // WS_CHILD is added; WS_VISIBLE only where given
    int left, top, width, height;
    DWORD exStyle = 0;
};
inline constexpr int kTwipsPerInch = 1440;

inline int TwipsToPixels(int twips, UINT dpi) {
    return MulDiv(twips, static_cast<int>(dpi), kTwipsPerInch);
}

// A top-level window that owns its state: one window procedure stores `this` at
// creation and dispatches to HandleMessage. No exception leaves a callback.
class BaseWindow {
  public:
    BaseWindow() = default;
    BaseWindow(const BaseWindow&) = delete;
    BaseWindow& operator=(const BaseWindow&) = delete;
    virtual ~BaseWindow();

    HWND hwnd() const { return hwnd_; }
    UINT dpi() const { return dpi_; }
    int Px(int twips) const { return TwipsToPixels(twips, dpi_); }
    HWND Item(int id) const { return GetDlgItem(hwnd_, id); }
    HFONT font() const { return font_.get(); }

    static void RegisterClass(const char* className, HICON icon, HICON smallIcon, HBRUSH background,
                              UINT classStyle = 0);

  protected:
    // Creates the window with the given client size in twips, converted at the
    // window's own DPI, centred on its screen.
    bool Create(const char* className, const char* caption, DWORD style, DWORD exStyle,
                int clientWidthTwips, int clientHeightTwips, HWND owner = nullptr,
                HMENU menu = nullptr);

    // Creates the controls of a layout table in a parent (the window itself by
    // default); they are placed again whenever the DPI changes.
    void LayOut(std::span<const ControlSpec> layout, HWND parent = nullptr);

    // Centres the window over `over`, or over its screen without one, and keeps it
    // within that screen's work area.
    void CentreOver(HWND over);

    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Called after a DPI change has resized the window; controls are laid out again.
    virtual void OnDpiChanged() {}

  private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void SizeToClient();

    HWND hwnd_ = nullptr;
    UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
    int clientWidthTwips_ = 0;
    int clientHeightTwips_ = 0;
    UniqueFont font_;
    struct Placed {
        std::span<const ControlSpec> layout;
        HWND parent;
    };
    std::vector<Placed> layouts_;
};

// Runs the message loop until WM_QUIT, with dialog keyboard handling (Tab, Enter,
// Esc, access keys) for the given window.
int RunMessageLoop(HWND dialogLike);
