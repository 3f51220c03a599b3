// The floor of Uninstal's start: the same page, made as Uninstal makes it (its
// class, frame, size, layout table, fonts, picture, fitted labels, icons and
// manifest), showing what a sealed log of three files shows, owned by a hidden
// window, on top. Nothing else: no log read or checked, no page behind it.
// Unlike the page it closes on WM_CLOSE.
#include <windows.h>

#include "common/win/fixed_page.h"
#include "common/win/hidden_owner.h"
#include "common/win/select_object.h"
#include "common/win/set_text.h"
#include "common/win/wrapped_label.h"
#include "uninstal/win/front_page_fit.h"
#include "uninstal/win/front_page_layout.h"

namespace {

using namespace front_page;

// The three names the list shows, as for a sealed log of three files.
constexpr const wchar_t* kFiles[] = {L"file0001.txt", L"file0002.txt", L"file0003.txt"};
constexpr char kHeading[] =
    "You are about to uninstal Benchmark Program. This routine will delete only the files "
    "added with the drag and drop installation. Any extra files in the folder will not be "
    "removed. Shortcuts which were manually created will remain. Directories will not be "
    "removed unless they are empty.";
constexpr char kSubHeading[] = "BENCHMARK PROGRAM UNINSTAL";

// Sets the DC to a button-face background and window text, and returns the matching brush, so the
// list box, the static controls and the owner-drawn labels share one look.
HBRUSH PaintLikeLabels(HDC dc) {
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    return GetSysColorBrush(COLOR_BTNFACE);
}

class FloorPage final : public FixedPage {
  public:
    bool Open(int show) {
        // owner_ is a member built with the object, so the hidden owner exists before this call
        // uses it.
        if (!CreatePage("UninstalFrontPage", "Uninstal", kClientWidth, kClientHeight,
                        owner_.get())) {
            return false;
        }
        LayOut(kLayout);
        // The font is kept in a member because WM_SETFONT hands the control only its handle.
        subHeadingFont_ = SubHeadingFont(dpi());
        SendMessageW(Item(lblSubHeading), WM_SETFONT,
                     reinterpret_cast<WPARAM>(subHeadingFont_.get()), TRUE);
        int size = Px(480);
        // Loaded at size by size pixels without LR_SHARED, so trash_ owns the icon; the control is
        // then set to that same square.
        trash_.reset(static_cast<HICON>(
            LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0)));
        SendMessageW(Item(imgTrash), STM_SETICON, reinterpret_cast<WPARAM>(trash_.get()), 0);
        SetWindowPos(Item(imgTrash), nullptr, Px(255), Px(60), size, size,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        // The texts are set before FitFrontPageLabels so the fitting works on the final text.
        SetTextIfDifferent(Item(lblSubHeading), kSubHeading);
        SetTextIfDifferent(Item(lblHeading), kHeading);
        FitFrontPageLabels(hwnd(), dpi());
        for (const wchar_t* file : kFiles) {
            SendMessageW(Item(lstFiles), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(file));
        }
        // Put on top without moving or resizing; SetFocus follows ShowWindow, so the page is
        // visible when the button takes focus.
        SetWindowPos(hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        ShowWindow(hwnd(), show);
        SetFocus(Item(cmdUninstal));
        return true;
    }

  protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
            case WM_CTLCOLORLISTBOX:
            case WM_CTLCOLORSTATIC:
                return reinterpret_cast<LRESULT>(PaintLikeLabels(reinterpret_cast<HDC>(wParam)));
            case WM_DRAWITEM: {
                const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
                // Only owner-drawn statics are drawn here; any other item goes on to FixedPage.
                if (item.CtlType != ODT_STATIC) break;
                FillRect(item.hDC, &item.rcItem, PaintLikeLabels(item.hDC));
                // Each label is drawn in its own font, so the sub heading keeps the one set in
                // Open.
                SelectedObject font(item.hDC, reinterpret_cast<HGDIOBJ>(
                                                  SendMessageW(item.hwndItem, WM_GETFONT, 0, 0)));
                wrapped_label::Draw(item.hDC, WindowTextOf(item.hwndItem), item.rcItem,
                                    static_cast<DWORD>(GetWindowLongPtrW(item.hwndItem, GWL_STYLE)),
                                    (item.itemState & ODS_NOACCEL) != 0);
                return TRUE;
            }
            case WM_CLOSE:
                // PostQuitMessage makes RunMessageLoop return in WinMain.
                PostQuitMessage(0);
                return 0;
        }
        return FixedPage::HandleMessage(message, wParam, lParam);
    }
    int DefaultButton() const override { return cmdUninstal; }

  private:
    // Declared first, so it is constructed before the font and icon members and destroyed after
    // them.
    HiddenOwner owner_{"Uninstal"};
    UniqueFont subHeadingFont_;
    UniqueIcon trash_;
};

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show) {
    FloorPage page;
    if (!page.Open(show)) return 1;
    return RunMessageLoop(page.hwnd());
}
