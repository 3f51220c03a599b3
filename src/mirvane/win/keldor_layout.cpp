/*
 * Holds frmKeldor's fixed layout as constant tables and hands them out as spans: the main window's
 * controls, the one picture placed inside picDone, and the drawing each picture control shows.
 * CreateControls lays out the first two tables and assigns drawings from the third. A new control
 * therefore needs an id from keldor_ids.h and, if it is a picture that should draw something, a
 * row in kPictures.
 */
#include "keldor_layout.h"

#include "check_list.h"
#include "keldor_ids.h"
#include "picture_control.h"

namespace mirvane {

namespace {

using namespace keldor_id;

// Every visible control clips its siblings because several overlap: the list, its label and the
// read-only text box all lie over picDone.
constexpr DWORD kShown = WS_VISIBLE | WS_CLIPSIBLINGS;
constexpr DWORD kButton = kShown | WS_TABSTOP | BS_PUSHBUTTON;
constexpr const char* kPicture = kPictureClass;

// Each row gives id, class, caption, style, then left, top, width and height in twips, with an
// optional extended style. SizeLabel repeats lblDoHighlight's 2167, 2560 and 2160, so it centres
// the label at 2167 + 1080 = 3247 twips. picDone has no WS_VISIBLE and starts hidden.
constexpr ControlSpec kLayout[] = {
    {imgTitle, kPicture, "", kShown, 490, 120, 6210, 495},
    {imgLogo, kPicture, "", kShown, 4583, 720, 2625, 1200},
    {imgComputer, kPicture, "", kShown, 255, 1830, 1515, 1155},
    {imgArrowTwistRight, kPicture, "", kShown, 975, 840, 825, 825},
    {cmdCreateNewBackup, "BUTTON", "&Backup Current IE settings", kButton, 2160, 840, 2175, 495},
    {imgArrowDoBackup, kPicture, "", kShown, 3082, 1410, 330, 330},
    {picDone, kPicture, "", WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 2160, 1815, 2175, 1250},
    {lstPreviousFolders, "LISTBOX", "", kShown | kCheckListStyle, 2160, 1815, 2175, 735,
     WS_EX_CLIENTEDGE},
    {lblDoHighlight, "STATIC", "Highlight a record to see notes", kShown | SS_OWNERDRAW, 2167, 2560,
     2160, 195},
    {txtFreeText, "EDIT", "", kShown | ES_READONLY | ES_AUTOHSCROLL, 2160, 2770, 2175, 285,
     WS_EX_CLIENTEDGE},
    {imgArrowInsert, kPicture, "", kShown, 3082, 3075, 330, 330},
    {cmdInstallEarlierBackup, "BUTTON", "&Install selected backup", kButton, 2160, 3480, 2175, 495},
    {imgArrowTwistUp, kPicture, "", kShown, 855, 3120, 825, 825},
    {imgArrowDoDumpRight, kPicture, "", kShown, 4414, 2242, 330, 330},
    {cmdDeletePrevious, "BUTTON", "&Delete selected backups", kButton, 4808, 2160, 2175, 495},
    {imgArrowTrash, kPicture, "", kShown, 5760, 2760, 330, 330},
    {imgTrashCan, kPicture, "", kShown, 5528, 3120, 765, 1065},
    {cmdExit, "BUTTON", "&End", kButton, 4808, 2760, 735, 495},
    // Outside the client area, never seen: parks the keyboard focus.
    {Dummy, kPicture, "", kShown, 7800, 360, 135, 135},
};

// These coordinates are relative to picDone, the parent this table is laid out in.
constexpr ControlSpec kDoneLayout[] = {
    {imgDone, kPicture, "", WS_VISIBLE, 360, 0, 1515, 1155},
};

// Three arrows share ArrowDown. Dummy and imgDone have no row here; imgDone's drawing is set
// directly by CreateControls.
constexpr PictureSpec kPictures[] = {
    {imgTitle, Drawing::Title},
    {imgLogo, Drawing::Logo},
    {imgComputer, Drawing::Computer},
    {imgArrowTwistRight, Drawing::ArrowTwistRight},
    {imgArrowDoBackup, Drawing::ArrowDown},
    {imgArrowInsert, Drawing::ArrowDown},
    {imgArrowTwistUp, Drawing::ArrowTwistUp},
    {imgArrowDoDumpRight, Drawing::ArrowRight},
    {imgArrowTrash, Drawing::ArrowDown},
    {imgTrashCan, Drawing::TrashCan},
};

}  // namespace

// Each span views a static array, so it stays valid for the whole run.
std::span<const ControlSpec> KeldorLayout() {
    return kLayout;
}
std::span<const ControlSpec> DoneLayout() {
    return kDoneLayout;
}
std::span<const PictureSpec> KeldorPictures() {
    return kPictures;
}

}  // namespace mirvane
