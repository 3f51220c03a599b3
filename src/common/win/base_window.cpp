/*
 * Wraps a top-level window and the child controls laid out on it. WindowProc ties each HWND to its
 * BaseWindow through GWLP_USERDATA, which is set on WM_NCCREATE from the pointer passed to
 * CreateWindowExW and cleared on WM_NCDESTROY and in the destructor. The client size and every
 * layout given to LayOut are kept, so that WM_DPICHANGED can size the window, then move, resize
 * and re-font each control again. Create comes before LayOut, and RunMessageLoop then pumps wide
 * messages until WM_QUIT.
 */
#include "base_window.h"

#include <algorithm>

#include "callback_guard.h"
#include "wide_text.h"

BaseWindow::~BaseWindow() {
    if (hwnd_) {
        // Clearing the user data first sends every message that DestroyWindow causes to
        // DefWindowProcW, because the derived part of the object is already gone by now.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
}

void BaseWindow::RegisterClass(const char* className, HICON icon, HICON smallIcon,
                               HBRUSH background, UINT classStyle) {
    // Wide class, wide procedure: the window's text is never squeezed through the
    // ANSI code page.
    const std::wstring name = Wide(className);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = classStyle;
    wc.lpfnWndProc = WindowProc;
    // The class belongs to this executable's module, the same instance that Create and LayOut
    // pass.
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hIcon = icon;
    wc.hIconSm = smallIcon;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = background;
    wc.lpszClassName = name.c_str();
    RegisterClassExW(&wc);
}

bool BaseWindow::Create(const char* className, const char* caption, DWORD style, DWORD exStyle,
                        int clientWidthTwips, int clientHeightTwips, HWND owner, HMENU menu) {
    clientWidthTwips_ = clientWidthTwips;
    clientHeightTwips_ = clientHeightTwips;
    // WS_VISIBLE is dropped and a placeholder size of 100 by 100 is given. The real size needs the
    // window's DPI, which exists only once the window does, so the window is not seen before it is
    // sized and centred.
    HWND hwnd = CreateWindowExW(exStyle, Wide(className).c_str(), Wide(caption).c_str(),
                                style & ~WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, 100, 100, owner,
                                menu, GetModuleHandleW(nullptr), this);
    if (!hwnd) return false;
    dpi_ = GetDpiForWindow(hwnd);
    // GetDpiForWindow gives 0 on failure, and the default screen DPI of 96 is then taken.
    if (!dpi_) dpi_ = USER_DEFAULT_SCREEN_DPI;
    font_ = FontAtDpi(dpi_);
    SizeToClient();

    // With no window to centre over, the window is centred in the work area of the nearest
    // monitor.
    CentreOver(nullptr);
    return true;
}

void BaseWindow::CentreOver(HWND over) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(over ? over : hwnd_, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    // The area to centre over is the given window's rectangle, or else the work area. The result
    // is then kept inside the work area.
    RECT area = work;
    if (over) GetWindowRect(over, &area);
    RECT self;
    GetWindowRect(hwnd_, &self);
    const int width = self.right - self.left;
    const int height = self.bottom - self.top;
    // Example: work area 0 to 1920, over-window 1700 to 1900, width 400. The centre gives 1600,
    // min clamps it to 1920-400=1520, and max would keep a too-wide window at the work area's left
    // edge.
    const int left = std::max<int>(
        work.left, std::min<int>((area.left + area.right - width) / 2, work.right - width));
    const int top = std::max<int>(
        work.top, std::min<int>((area.top + area.bottom - height) / 2, work.bottom - height));
    SetWindowPos(hwnd_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void BaseWindow::SizeToClient() {
    RECT rect{0, 0, Px(clientWidthTwips_), Px(clientHeightTwips_)};
    DWORD style = static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_STYLE));
    DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(hwnd_, GWL_EXSTYLE));
    // Adds the frame, caption and any menu bar at dpi_, so that the client area, not the outer
    // window, gets the wanted size.
    AdjustWindowRectExForDpi(&rect, style, GetMenu(hwnd_) != nullptr, exStyle, dpi_);
    SetWindowPos(hwnd_, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void BaseWindow::LayOut(std::span<const ControlSpec> layout, HWND parent) {
    if (!parent) parent = hwnd_;
    // Only the span is stored, not its entries, so the layout must outlive the window. It is read
    // again on every DPI change.
    layouts_.push_back({layout, parent});
    for (const auto& entry : layout) {
        // Each control's id is passed in place of a menu handle, and GetDlgItem finds the control
        // again by it.
        HWND control = CreateWindowExW(
            entry.exStyle, Wide(entry.className).c_str(), Wide(entry.caption).c_str(),
            WS_CHILD | entry.style, Px(entry.left), Px(entry.top), Px(entry.width),
            Px(entry.height), parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(entry.id)),
            GetModuleHandleW(nullptr), nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    }
}

LRESULT BaseWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DPICHANGED) {
        // Both words of wParam carry the new DPI, so one of them is enough.
        dpi_ = HIWORD(wParam);
        // The controls keep the old font until they have the new one.
        UniqueFont old = std::move(font_);
        font_ = FontAtDpi(dpi_);
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        // Only the suggested position is taken. The size comes from SizeToClient at the new DPI.
        SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        SizeToClient();
        for (const auto& placed : layouts_) {
            for (const auto& entry : placed.layout) {
                // Controls are found again by id, under the parent each layout was made with.
                HWND control = GetDlgItem(placed.parent, entry.id);
                SetWindowPos(control, nullptr, Px(entry.left), Px(entry.top), Px(entry.width),
                             Px(entry.height), SWP_NOZORDER | SWP_NOACTIVATE);
                SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), TRUE);
            }
        }
        // Called last, after the window and all laid-out controls have their new size and font.
        OnDpiChanged();
        return 0;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK BaseWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    BaseWindow* self;
    if (message == WM_NCCREATE) {
        // lpCreateParams holds the this pointer that Create passes. Messages that arrive before
        // WM_NCCREATE find no user data and go to DefWindowProcW.
        self = static_cast<BaseWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    } else {
        self = reinterpret_cast<BaseWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    }
    if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
    // After WM_NCDESTROY the handle is no longer valid. Clearing hwnd_ keeps the destructor from
    // destroying the window a second time.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return Guarded([&] { return self->HandleMessage(message, wParam, lParam); });
}

int RunMessageLoop(HWND dialogLike) {
    MSG msg;
    // Wide throughout: an ANSI loop would turn typed letters outside the code page
    // into question marks.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        // Gives one dialog-like window its keyboard navigation. A message IsDialogMessageW handles
        // is not translated or dispatched again, and once that window is gone the check is
        // skipped.
        if (dialogLike && IsWindow(dialogLike) && IsDialogMessageW(dialogLike, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // On WM_QUIT, wParam holds the code that was given to PostQuitMessage.
    return static_cast<int>(msg.wParam);
}
