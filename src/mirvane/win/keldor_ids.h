#pragma once
#include <windows.h>

// Control ids of Mirvane's windows. The end-to-end tests drive the windows
// through them, so they never change meaning.
namespace keldor_id {

// frmKeldor
inline constexpr int imgTitle = 101;
inline constexpr int imgLogo = 102;
inline constexpr int imgComputer = 103;
inline constexpr int imgArrowTwistRight = 104;
inline constexpr int cmdCreateNewBackup = 105;
inline constexpr int imgArrowDoBackup = 106;
inline constexpr int lstPreviousFolders = 107;
inline constexpr int lblDoHighlight = 108;
inline constexpr int txtFreeText = 109;
inline constexpr int picDone = 110;
inline constexpr int imgDone = 111;  // a child of picDone
inline constexpr int imgArrowInsert = 112;
inline constexpr int cmdInstallEarlierBackup = 113;
inline constexpr int imgArrowTwistUp = 114;
inline constexpr int imgArrowDoDumpRight = 115;
inline constexpr int cmdDeletePrevious = 116;
inline constexpr int imgArrowTrash = 117;
inline constexpr int imgTrashCan = 118;
inline constexpr int cmdExit = 119;
inline constexpr int Dummy = 120;

// frmKeldor's Help menu
inline constexpr int mnuHelpMe = 201;
inline constexpr int mnuUninstallInfo = 202;
inline constexpr int mnuHomePage = 203;
inline constexpr int mnuContact = 204;

// frmAreYouSure
inline constexpr int imgAreYouSure = 301;
inline constexpr int cmdYes = 302;
inline constexpr int cmdNo = 303;
inline constexpr int areYouSureDummy = 304;

// The input box: its buttons are IDOK and IDCANCEL.
inline constexpr int inputPrompt = 401;
inline constexpr int inputText = 402;

// The comparison window: its Close button is IDCANCEL, which Enter and Esc press.
inline constexpr int compareSummary = 501;
inline constexpr int compareList = 502;
// The backup list's context menu.
inline constexpr int mnuCompare = 601;

}  // namespace keldor_id

// The caption by which the tests find frmAreYouSure.
inline constexpr char kAreYouSureCaption[] = "Are you sure?";

// A picture control answers this with the look it shows (0 or 1), also to
// another process.
inline constexpr UINT kPictureGetLook = WM_APP + 1;
