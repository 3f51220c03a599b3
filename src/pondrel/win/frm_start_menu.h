#pragma once
#include "common/win/fixed_page.h"
#include "common/win/unique_handle.h"
#include "start_menu_page.h"

namespace pondrel {

// The Start Menu folder page's window: creates the controls, forwards their
// events to the page and mirrors the page's state onto them.
class FrmStartMenu final : public FixedPage {
  public:
    explicit FrmStartMenu(StartMenuPage& page) : page_(page) {}
    bool Create(HWND owner);
    void Mirror();
    // What the page's end means for the program: End ends the process at once.
    void Act(Ending ending);

  protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnDpiChanged() override;
    int DefaultButton() const override;

  private:
    static LRESULT CALLBACK SubFolderProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);
    void MakeFonts();
    void FitLabels();
    void MirrorSubFolderText();
    void OnCommand(int id, int code);
    LRESULT OnControlColour(HDC dc, HWND control);

    static constexpr UINT_PTR kTmrFlash = 1;

    StartMenuPage& page_;
    WNDPROC editProc_ = nullptr;
    UniqueBrush existsBrush_{CreateSolidBrush(RGB(255, 0, 0))};
    int flashInterval_ = 0;  // the interval the Windows timer runs with
    bool existsLook_ = false;
    bool mirroring_ = false;
};

}  // namespace pondrel
