/*
 * Turns a MessageBoxSpec into one MessageBoxW call: its button set, icon, default button and
 * modality become style flags, text and title become wide, and the id of the button the user
 * pressed, such as IDYES, is returned.
 */
#include "message_box_win.h"

#include "wide_text.h"

int ShowMessageBox(HWND owner, const MessageBoxSpec& box) {
    UINT type = 0;
    switch (box.buttons) {
        case Buttons::Ok:
            type |= MB_OK;
            break;
        case Buttons::OkCancel:
            type |= MB_OKCANCEL;
            break;
        case Buttons::YesNo:
            type |= MB_YESNO;
            break;
        case Buttons::YesNoCancel:
            type |= MB_YESNOCANCEL;
            break;
    }
    switch (box.icon) {
        case Icon::None:
            break;
        case Icon::Error:
            type |= MB_ICONERROR;
            break;
        case Icon::Warning:
            type |= MB_ICONWARNING;
            break;
        case Icon::Question:
            type |= MB_ICONQUESTION;
            break;
    }
    if (box.secondButtonDefault) type |= MB_DEFBUTTON2;
    // System-modal keeps the box above every window.
    type |= box.systemModal ? MB_SYSTEMMODAL : MB_APPLMODAL;
    return MessageBoxW(owner, Wide(box.text).c_str(), Wide(box.title).c_str(), type);
}
