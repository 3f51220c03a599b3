/*
 * A window class for the picture controls. Each window keeps its Drawing and its look in two
 * LONG_PTR slots of window extra bytes. The setters write a slot and invalidate the window.
 * WM_PAINT reads both slots and passes them, with the client size, to DrawPicture. WM_GETOBJECT
 * goes to the accessibility object. RegisterPictureClass must run before any window of
 * kPictureClass is created.
 */
#include "picture_control.h"

#include "common/win/callback_guard.h"
#include "common/win/unique_handle.h"
#include "common/win/wide_text.h"
#include "common/win/window_dc.h"
#include "keldor_ids.h"
#include "picture_accessible.h"
#include "picture_cache.h"

namespace mirvane {

namespace {

// Window extra bytes: the drawing, then the look.
constexpr int kDrawingSlot = 0;
// The second slot starts one LONG_PTR in, which is why cbWndExtra holds two of them.
constexpr int kLookSlot = sizeof(LONG_PTR);

LRESULT HandlePictureMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        // The background is not erased, because the paint copies a bitmap of the full client size,
        // background colour included; skipping the erase avoids flicker.
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PaintDc dc(hwnd);
            RECT client;
            GetClientRect(hwnd, &client);
            DrawPicture(dc.get(), client.right, client.bottom,
                        static_cast<Drawing>(GetWindowLongPtrW(hwnd, kDrawingSlot)),
                        static_cast<int>(GetWindowLongPtrW(hwnd, kLookSlot)));
            return 0;
        }
        // Lets other code read the look by sending a message instead of reading the slot.
        case kPictureGetLook:
            return GetWindowLongPtrW(hwnd, kLookSlot);
        case WM_GETOBJECT:
            // A zero answer falls through to DefWindowProcW.
            if (LRESULT answer = AnswerPictureObject(hwnd, wParam, lParam)) return answer;
            break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Drawing allocates (the canvas's points and bitmap).
LRESULT CALLBACK PictureProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return Guarded([&] { return HandlePictureMessage(hwnd, message, wParam, lParam); });
}

}  // namespace

void RegisterPictureClass() {
    // A static flag, so later calls do not try to register the class again.
    static bool registered = false;
    if (registered) return;
    registered = true;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // The whole window is redrawn on any resize, because the drawing scales to the client size.
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = PictureProc;
    wc.cbWndExtra = 2 * sizeof(LONG_PTR);
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    static const std::wstring name = Wide(kPictureClass);
    wc.lpszClassName = name.c_str();
    RegisterClassExW(&wc);
}

HBRUSH LightYellowBrush() {
    // Created on the first call and kept in a static for the rest of the program.
    static UniqueBrush brush(CreateSolidBrush(kLightYellow));
    return brush.get();
}

void SetPictureDrawing(HWND picture, Drawing drawing) {
    SetWindowLongPtrW(picture, kDrawingSlot, static_cast<LONG_PTR>(drawing));
    // FALSE skips the erase, in line with the WM_ERASEBKGND answer.
    InvalidateRect(picture, nullptr, FALSE);
}

void SetPictureLook(HWND picture, int look) {
    if (GetWindowLongPtrW(picture, kLookSlot) == look) return;
    SetWindowLongPtrW(picture, kLookSlot, look);
    InvalidateRect(picture, nullptr, FALSE);
}

Drawing PictureDrawing(HWND picture) {
    return static_cast<Drawing>(GetWindowLongPtrW(picture, kDrawingSlot));
}

int PictureLook(HWND picture) {
    return static_cast<int>(GetWindowLongPtrW(picture, kLookSlot));
}

}  // namespace mirvane
