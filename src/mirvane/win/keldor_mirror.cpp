/*
 * Copies the core's control state onto frmKeldor's child windows, changing each control only where
 * Windows differs from that state. Mirror reads core_->controls() once and pushes captions,
 * enabled and visible flags, picture looks and the list. It then applies the two timers and the
 * pointer against the values last applied, which the window keeps in backedUpInterval_,
 * doneInterval_ and pointer_. Focus is a one-shot request that Mirror carries out and then clears.
 */
#include <string>

#include "check_list.h"
#include "common/win/set_text.h"
#include "frm_keldor.h"
#include "keldor_ids.h"
#include "picture_control.h"

namespace mirvane {

namespace {

// ShowWindow is called only on a change, and SW_SHOWNA shows without activating, so a mirror never
// takes activation away.
void SetShown(HWND window, bool visible) {
    // Its own style: IsWindowVisible is false while the window is still hidden.
    if (((GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0) != visible)
        ShowWindow(window, visible ? SW_SHOWNA : SW_HIDE);
}

void MirrorButton(HWND button, const Button& state) {
    SetTextIfDifferent(button, state.caption);
    // The BOOL is turned into a bool before the comparison, so any non-zero enabled state matches
    // true.
    if ((IsWindowEnabled(button) != FALSE) != state.enabled) EnableWindow(button, state.enabled);
    SetShown(button, state.visible);
}

void MirrorPicture(HWND picture, const Picture& state) {
    // The look enum is passed as its int value, which the picture control keeps in its window
    // extra bytes.
    SetPictureLook(picture, static_cast<int>(state.look));
    SetShown(picture, state.visible);
}

}  // namespace

void FrmKeldor::Mirror() {
    using namespace keldor_id;
    KeldorControls& c = core_->controls();
    SetTextIfDifferent(hwnd(), c.caption);

    MirrorPicture(Item(imgArrowTwistRight), c.imgArrowTwistRight);
    MirrorButton(Item(cmdCreateNewBackup), c.cmdCreateNewBackup);
    MirrorPicture(Item(imgArrowDoBackup), c.imgArrowDoBackup);
    MirrorCheckList(Item(lstPreviousFolders), c.lstPreviousFolders);
    SetTextIfDifferent(Item(txtFreeText), c.txtFreeText.text);
    SetShown(Item(txtFreeText), c.txtFreeText.visible);
    // The done panel covers the label, which with some fonts is a little wider.
    SetShown(Item(lblDoHighlight), c.lblDoHighlightVisible && !c.picDoneVisible);
    SetShown(Item(picDone), c.picDoneVisible);
    MirrorPicture(Item(imgArrowInsert), c.imgArrowInsert);
    MirrorButton(Item(cmdInstallEarlierBackup), c.cmdInstallEarlierBackup);
    MirrorPicture(Item(imgArrowTwistUp), c.imgArrowTwistUp);
    MirrorPicture(Item(imgArrowDoDumpRight), c.imgArrowDoDumpRight);
    MirrorButton(Item(cmdDeletePrevious), c.cmdDeletePrevious);
    MirrorPicture(Item(imgArrowTrash), c.imgArrowTrash);
    MirrorPicture(Item(imgTrashCan), c.imgTrashCan);
    MirrorButton(Item(cmdExit), c.cmdExit);
    // imgComputer is mirrored only through its look: look 1 turns the computer into the DONE
    // burst.
    SetPictureLook(Item(imgComputer), c.imgComputer);

    // An interval of 0 or less stops the timer; an unchanged interval touches nothing.
    MirrorTimer(kTmrBackedUp, c.tmrBackedUp.interval, backedUpInterval_);
    MirrorTimer(kTmrDone, c.tmrDone.interval, doneInterval_);
    // Compared with the copy already applied, so the cursor is set only when the core's pointer
    // changes.
    if (pointer_ != c.pointer) {
        pointer_ = c.pointer;
        MirrorPointer();
    }

    switch (c.focus) {
        case Focus::Dummy:
            SetFocus(Item(Dummy));
            break;
        case Focus::List:
            SetFocus(Item(lstPreviousFolders));
            break;
        case Focus::Unchanged:
            break;
    }
    // Cleared so that a later Mirror, run for some other change, does not move the focus again.
    c.focus = Focus::Unchanged;
}

// running holds the interval last applied. SetTimer with an existing id replaces that timer, so
// going from 500 to 1000 reschedules it without a KillTimer.
void FrmKeldor::MirrorTimer(UINT_PTR id, int interval, int& running) {
    if (interval == running) return;
    running = interval;
    if (interval > 0) {
        SetTimer(hwnd(), id, static_cast<UINT>(interval), nullptr);
    } else {
        KillTimer(hwnd(), id);
    }
}

// The pointer changes at once where the mouse is, even while the window is
// blocked and no WM_SETCURSOR comes.
void FrmKeldor::MirrorPointer() {
    POINT point;
    GetCursorPos(&point);
    HWND under = WindowFromPoint(point);
    // Only when the mouse is over this window or one of its children, so another window's cursor
    // is left alone.
    if (under != hwnd() && !IsChild(hwnd(), under)) return;
    // Hourglass gets IDC_APPSTARTING and every other pointer gets the plain arrow.
    LPCWSTR cursor =
        reinterpret_cast<LPCWSTR>(pointer_ == Pointer::Hourglass ? IDC_APPSTARTING : IDC_ARROW);
    SetCursor(LoadCursorW(nullptr, cursor));
}

}  // namespace mirvane
