#pragma once
#include "base_window.h"
#include "unique_handle.h"

// "MS Sans Serif" 8.25 point at a DPI, bold or underlined: the installer's pages.
inline UniqueFont PageFont(UINT dpi, bool bold = false, bool underline = false) {
    return FontAtDpi(dpi, "MS Sans Serif", 825, bold, underline);
}

// A page of a program: a fixed dialog frame without minimise or maximise button,
// no task-bar button (it is owned by a hidden window), centred, never moved by
// the user, and closed by no request unless the page itself handles WM_CLOSE.
// Its icons follow the DPI.
class FixedPage : public BaseWindow {
  protected:
    bool CreatePage(const char* className, const char* caption, int clientWidthTwips,
                    int clientHeightTwips, HWND owner);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void SetTopmost(bool topmost);
    // Shows the page in front with the focus on the given control, or hides it.
    void ShowPage(bool visible, int firstFocus);
    // The page font on every control; the bold and underlined forms for the labels
    // that ask. A control that had the old bold or underlined font gets the new one.
    void UseFormFonts();
    HFONT boldFont() const { return fonts_.bold.get(); }
    HFONT linkFont() const { return fonts_.link.get(); }
    // The button Enter presses.
    virtual int DefaultButton() const = 0;

  private:
    void UseIcons();

    bool topmost_ = false;
    HWND savedFocus_ = nullptr;
    struct Fonts {
        UniqueFont form, bold, link;
    } fonts_;
    UniqueIcon icon_;
    UniqueIcon smallIcon_;
};
