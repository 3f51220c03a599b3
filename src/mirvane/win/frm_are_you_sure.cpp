/*
 * Shows the delete confirmation as a modal borderless popup on a light yellow background, with a
 * picture above the Yes and No buttons. Show registers the classes, builds and lays out the
 * window, moves it to the given screen point and runs the modal loop. A button click records the
 * answer and sets done_, the flag handed to the loop. When the window cannot be made, the answer
 * is No.
 */
#include "frm_are_you_sure.h"

#include "common/message_box.h"
#include "common/win/base_window.h"
#include "form_font.h"
#include "keldor_ids.h"
#include "modal_loop.h"
#include "picture_control.h"

namespace mirvane {

namespace {

constexpr char kClassName[] = "MirvaneAreYouSure";

// Positions and sizes are in twips, like the window's width: the two buttons end at 1200 and 2520
// of its 2625.
constexpr ControlSpec kLayout[] = {
    {keldor_id::imgAreYouSure, kPictureClass, "", WS_VISIBLE, 45, 0, 2535, 480},
    {keldor_id::cmdYes, "BUTTON", "&Yes", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 105, 480, 1095,
     375},
    {keldor_id::cmdNo, "BUTTON", "&No", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 1425, 480, 1095,
     375},
    // Outside the client area, never seen: takes the focus once answered.
    {keldor_id::areYouSureDummy, kPictureClass, "", WS_VISIBLE, 3600, 840, 135, 135},
};

class FrmAreYouSure final : public BaseWindow {
  public:
    int Show(HWND owner, int left, int top) {
        RegisterPictureClass();
        RegisterClass(kClassName, nullptr, nullptr, LightYellowBrush());
        if (!Create(kClassName, kAreYouSureCaption, WS_POPUP, 0, kAreYouSureWidthTwips, 1065,
                    owner)) {
            return kAnswerNo;
        }
        LayOut(kLayout);
        UseFormFont();
        // Shows the underlined Y and N from the start, not only after Alt is pressed.
        SendMessageW(hwnd(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL), 0);
        SetPictureDrawing(Item(keldor_id::imgAreYouSure), Drawing::AreYouSure);
        // SWP_NOSIZE keeps the size Create gave; only the corner moves, to the given screen
        // pixels.
        SetWindowPos(hwnd(), nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        RunModal(hwnd(), owner, Item(keldor_id::cmdYes), done_);
        return answer_;
    }

  protected:
    void OnDpiChanged() override { UseFormFont(); }

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_COMMAND: {
                int id = LOWORD(wParam);
                if (HIWORD(wParam) == BN_CLICKED &&
                    (id == keldor_id::cmdYes || id == keldor_id::cmdNo)) {
                    // The focus leaves the clicked button for the unseen dummy before the loop
                    // ends.
                    SetFocus(Item(keldor_id::areYouSureDummy));
                    answer_ = id == keldor_id::cmdYes ? kAnswerYes : kAnswerNo;
                    done_ = true;
                }
                return 0;
            }
            case WM_CLOSE:
                return 0;  // no close box: only the buttons answer
            case WM_CTLCOLORBTN:
                // The buttons paint the area around them with the window's own brush.
                return reinterpret_cast<LRESULT>(LightYellowBrush());
        }
        return BaseWindow::HandleMessage(message, wParam, lParam);
    }

  private:
    void UseFormFont() {
        // The buttons take the new font before the old one is freed.
        UniqueFont font = FormFont(dpi());
        SetChildFonts(hwnd(), font.get());
        formFont_ = std::move(font);
    }

    UniqueFont formFont_;
    bool done_ = false;
    int answer_ = kAnswerNo;
};

}  // namespace

int ShowAreYouSure(HWND owner, int left, int top) {
    FrmAreYouSure window;
    return window.Show(owner, left, top);
}

}  // namespace mirvane
