#pragma once
#include <array>
#include <utility>

#include "common/win/base_window.h"
#include "uninstall_page.h"

// The uninstall page's window: creates the controls, forwards their events to the
// page and mirrors the page's state onto them.
class FrmFrontPage final : public BaseWindow {
  public:
    explicit FrmFrontPage(uninstal::FrontPage& page) : page_(page) {}

    // Creates the window, hidden; it is owned by a hidden window so that it has no
    // taskbar button.
    bool Create();
    // Loads the page and shows it; false when loading ended in the fatal box.
    bool Open(int show);

  protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDpiChanged() override;

  private:
    static void DestroyOwner(HWND owner) { DestroyWindow(owner); }
    using UniqueWindow = Unique<HWND, DestroyOwner>;

    void OnCommand(int id, int code);
    void Finish(uninstal::Ending ending);
    void Mirror();
    void FillLists();
    void MakeFontAndPicture();
    HWND ItemOf(uninstal::Control control) const;
    std::array<std::pair<int, const uninstal::ListBox*>, 2> Lists() const;

    uninstal::FrontPage& page_;
    UniqueWindow owner_;
    UniqueFont subHeadingFont_;
    UniqueIcon trash_;
    bool created_ = false;
};
