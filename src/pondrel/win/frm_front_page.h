#pragma once
#include "common/win/fixed_page.h"
#include "front_page.h"

namespace pondrel {

// The welcome page's window: the welcome text and the one button that leads to
// the folder page.
class FrmFrontPage final : public FixedPage {
  public:
    FrmFrontPage(FrontPage& page, PageUi& ui) : page_(page), ui_(ui) {}
    bool Create(HWND owner);
    void Mirror();

  protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDpiChanged() override;
    int DefaultButton() const override;

  private:
    FrontPage& page_;
    PageUi& ui_;  // both pages, mirrored together
};

}  // namespace pondrel
