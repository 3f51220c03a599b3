#pragma once
#include <array>
#include <utility>

#include "common/win/fixed_page.h"
#include "common/win/hidden_owner.h"
#include "uninstall_page.h"

namespace uninstal {

// The uninstall page's window: creates the controls, forwards their events to the
// page and mirrors the page's state onto them.
class FrmFrontPage final : public FixedPage {
  public:
    explicit FrmFrontPage(FrontPage& page) : page_(page) {}

    // Creates the window, hidden; it is owned by a hidden window so that it has no
    // taskbar button.
    bool Create();
    // Loads the page and shows it; false when loading ended in the fatal box.
    bool Open(int show);

  protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDpiChanged() override;
    int DefaultButton() const override;

  private:
    void OnCommand(int id, int code);
    void Finish(Ending ending);
    void Mirror();
    void FillLists();
    void MakeFontAndPicture();
    HWND ItemOf(Control control) const;
    std::array<std::pair<int, const ListBox*>, 2> Lists() const;

    FrontPage& page_;
    HiddenOwner owner_{"Uninstal"};
    UniqueFont subHeadingFont_;
    UniqueIcon trash_;
    bool created_ = false;
};

}  // namespace uninstal
