/*
 * Shows a modal text prompt. ShowInputBox makes a fresh InputBoxWindow on the stack. Its Show
 * creates the popup, lays out the four controls, fills in the prompt and the selected default
 * text, then runs a modal loop until done_ is set. The message handler sets done_ on OK, Cancel or
 * the close box. Only OK copies the edit box's text and sets ok_, so every other ending returns an
 * empty string, which the caller cannot tell apart from OK on an empty box.
 */
#include "input_box.h"

#include "common/win/base_window.h"
#include "common/win/set_text.h"
#include "common/win/wide_text.h"
#include "keldor_ids.h"
#include "modal_loop.h"

namespace mirvane {

namespace {

constexpr char kClassName[] = "MirvaneInputBox";

// The edit box first: it is where the focus starts, and Tab goes on to the buttons.
constexpr ControlSpec kLayout[] = {
    {keldor_id::inputText, "EDIT", "", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 120, 1560, 5160,
     315, WS_EX_CLIENTEDGE},
    {IDOK, "BUTTON", "OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 4200, 120, 1080, 375},
    {IDCANCEL, "BUTTON", "Cancel", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 4200, 570, 1080, 375},
    {keldor_id::inputPrompt, "STATIC", "", WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 120, 120, 3900,
     1320},
};

class InputBoxWindow final : public BaseWindow {
  public:
    std::string Show(HWND owner, const std::string& prompt, const std::string& title,
                     const std::string& defaultText) {
        RegisterClass(kClassName, nullptr, nullptr, GetSysColorBrush(COLOR_BTNFACE));
        // If the window cannot be made, the caller gets an empty string, just as with Cancel.
        if (!Create(kClassName, title.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU,
                    WS_EX_DLGMODALFRAME, 5400, 2040, owner)) {
            return {};
        }
        LayOut(kLayout);
        SetWindowTextW(Item(keldor_id::inputPrompt), Wide(prompt).c_str());
        HWND edit = Item(keldor_id::inputText);
        SetWindowTextW(edit, Wide(defaultText).c_str());
        // Selecting the whole default text lets the first keystroke replace it.
        SendMessageW(edit, EM_SETSEL, 0, -1);
        // RunModal returns once done_ turns true, with the edit box given as the control that
        // starts with the focus.
        RunModal(hwnd(), owner, edit, done_);
        return ok_ ? text_ : std::string();
    }

  protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_COMMAND:
                if (LOWORD(wParam) == IDOK) {
                    // The text is read at the moment OK is pressed, while the edit box still
                    // exists.
                    text_ = WindowTextOf(Item(keldor_id::inputText));
                    ok_ = true;
                    done_ = true;
                } else if (LOWORD(wParam) == IDCANCEL) {
                    done_ = true;
                }
                return 0;
            case WM_CLOSE:
                done_ = true;
                return 0;
            case DM_GETDEFID:
                // Answering IDOK as the default id is what makes Enter act as OK.
                return MAKELONG(IDOK, DC_HASDEFID);
        }
        return BaseWindow::HandleMessage(message, wParam, lParam);
    }

  private:
    bool done_ = false;
    bool ok_ = false;
    std::string text_;
};

}  // namespace

std::string ShowInputBox(HWND owner, const std::string& prompt, const std::string& title,
                         const std::string& defaultText) {
    InputBoxWindow box;
    return box.Show(owner, prompt, title, defaultText);
}

}  // namespace mirvane
