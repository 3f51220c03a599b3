/*
 * Answers a screen reader's request for a picture control. The name, role and state come from the
 * drawing and look stored in the control, and a picture with an empty name is marked invisible.
 */
#include "picture_accessible.h"

#include "common/win/accessible_object.h"
#include "common/win/oleacc_late.h"
#include "common/win/wide_text.h"
#include "picture_control.h"

namespace mirvane {

namespace {

class PictureAccessible final : public AccessibleObject {
  public:
    using AccessibleObject::AccessibleObject;

  protected:
    std::wstring Name(long) const override {
        // A hidden picture has no name, and State therefore also reports it as invisible.
        if (!IsWindowVisible(hwnd())) return {};
        switch (PictureDrawing(hwnd())) {
            case Drawing::Title:
                return Wide(kTitleText);
            case Drawing::Done:
                return L"DONE";
            case Drawing::Computer:
                // Look 1 of the computer is drawn as the DONE burst, so only that look is named.
                return PictureLook(hwnd()) == 1 ? L"DONE" : L"";
            default:
                return {};
        }
    }

    // The title banner is read as static text; every other drawing counts as a graphic.
    long Role(long) const override {
        return PictureDrawing(hwnd()) == Drawing::Title ? ROLE_SYSTEM_STATICTEXT
                                                        : ROLE_SYSTEM_GRAPHIC;
    }

    // A picture without a name only decorates: it is not there for a screen reader.
    long State(long) const override {
        long state = STATE_SYSTEM_READONLY;
        if (Name(CHILDID_SELF).empty()) state |= STATE_SYSTEM_INVISIBLE;
        return state;
    }
};

}  // namespace

LRESULT AnswerPictureObject(HWND picture, WPARAM wParam, LPARAM lParam) {
    // AnswerGetObject receives a factory that makes a new object for this picture.
    return AnswerGetObject(wParam, lParam, [&] { return new PictureAccessible(picture); });
}

}  // namespace mirvane
