#pragma once
// The installer's two pages in twips of their client areas: what the windows
// lay out at their DPI, and what the end-to-end tests hold them to.
#include "common/win/base_window.h"
#include "pondrel_ids.h"

namespace pondrel_layout {

using namespace pondrel_ids;

inline constexpr int kFrontPageWidth = 5265;
inline constexpr int kFrontPageHeight = 3360;
// In keyboard order: the button first.
inline constexpr ControlSpec kFrontPageLayout[] = {
    {cmdCreateLink, "BUTTON", "Create Start Menu Shortcut",
     WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 1462, 2775, 2340, 450},
    {lblWelcome, "STATIC", "", WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 292, 210, 4680, 2430},
};

inline constexpr int kStartMenuWidth = 6300;
inline constexpr int kStartMenuHeight = 2715;
inline constexpr DWORD kPageButton = WS_VISIBLE | WS_TABSTOP;

// In keyboard order first (cmdExit, txtSubFolder, chkDesktopLink, cmdNO), as the
// order of creation is the tab order; then the rest from top to bottom.
inline constexpr ControlSpec kStartMenuLayout[] = {
    {cmdExit, "BUTTON", "Create &Shortcut then Exit", kPageButton | BS_DEFPUSHBUTTON, 3360, 2190,
     2385, 360},
    {txtSubFolder, "EDIT", "txtSubFolder", kPageButton | ES_AUTOHSCROLL, 2764, 813, 2385, 285,
     WS_EX_CLIENTEDGE},
    {chkDesktopLink, "BUTTON", "Create a shortcut on the desktop", kPageButton | BS_AUTOCHECKBOX,
     705, 1257, 2640, 195},
    {cmdNO, "BUTTON", "E&xit with NO shortcut", kPageButton | BS_PUSHBUTTON, 555, 2190, 2385, 360},
    {lblHeading, "STATIC",
     "This is a drag and drop installation. Start menu shortcuts will NOT be added to an existing "
     "folder. Use the default folder name or create a new one of your own.",
     WS_VISIBLE | SS_CENTER | SS_NOPREFIX, 285, 210, 5730, 450},
    {lblAlreadyExists, "STATIC", "Folder already exists.", SS_CENTER | SS_NOPREFIX, 5355, 663, 765,
     585},
    {lblStartMenuFolderName, "STATIC", "Use this folder name:   ", WS_VISIBLE | SS_NOPREFIX, 1151,
     858, 1620, 195},
    {lblUseDefaultFolderName, "STATIC", "Use Default Folder Name",
     WS_VISIBLE | SS_NOTIFY | SS_NOPREFIX, 3810, 1257, 1785, 195},
    {lblRemoveAdvice, "STATIC", "Shortcuts are removed when uninstalling the program.",
     WS_VISIBLE | SS_CENTER | SS_NOPREFIX, 855, 1611, 4605, 195},
    {fraIJKLGJ, "STATIC", "", WS_VISIBLE | SS_ETCHEDHORZ, 128, 1965, 6045, 42},
};

}  // namespace pondrel_layout
