#include "frm_keldor.h"

#include "common/version.h"

namespace {
constexpr char kClassName[] = "MirvaneKeldor";
constexpr COLORREF kLightYellow = RGB(255, 255, 192);
constexpr int kClientWidth = 7260;
constexpr int kClientHeight = 4380;
}  // namespace

bool FrmKeldor::Open(int show) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    RegisterClass(kClassName, LoadIconA(instance, MAKEINTRESOURCEA(1)),
                  static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(1), IMAGE_ICON, 16, 16, 0)),
                  CreateSolidBrush(kLightYellow));
    if (!Create(kClassName, "Mirvane", WS_CAPTION | WS_SYSMENU | WS_BORDER, 0, kClientWidth,
                kClientHeight)) {
        return false;
    }
    SetWindowTextA(hwnd(), "Mirvane - ver " KIT_VERSION_TEXT);
    ShowWindow(hwnd(), show);
    return true;
}

LRESULT FrmKeldor::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return BaseWindow::HandleMessage(message, wParam, lParam);
}
