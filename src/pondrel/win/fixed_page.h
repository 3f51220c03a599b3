#pragma once
#include "common/win/base_window.h"
#include "common/win/unique_handle.h"

// The pages' font at a DPI: "MS Sans Serif" 8.25 point, bold or underlined.
UniqueFont PageFont(UINT dpi, bool bold = false, bool underline = false);

// A page of the installer: a fixed dialog frame without minimise or maximise
// button, no task-bar button (it is owned by a hidden window), centred, never
// moved by the user and never closed by any request.
class FixedPage : public BaseWindow {
  protected:
    bool CreatePage(const char* className, const char* caption, int clientWidthTwips,
                    int clientHeightTwips, HWND owner);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void SetTopmost(bool topmost);
    // Shows the page in front with the focus on the given control, or hides it.
    void ShowPage(bool visible, int firstFocus);
    // The pages' own font, "MS Sans Serif" 8.25 point at the window's DPI, on
    // every control; the bold and underlined forms for the labels that ask.
    void UseFormFonts();
    HFONT boldFont() const { return boldFont_.get(); }
    HFONT linkFont() const { return linkFont_.get(); }
    // The button Enter presses.
    virtual int DefaultButton() const = 0;

  private:
    bool topmost_ = false;
    HWND savedFocus_ = nullptr;
    UniqueFont formFont_;
    UniqueFont boldFont_;
    UniqueFont linkFont_;
};
