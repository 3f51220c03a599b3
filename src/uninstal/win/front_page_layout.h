#pragma once
// The uninstall page in twips of its client area: what the window lays out at
// its DPI, and what the end-to-end tests hold it to.
#include "common/win/base_window.h"
#include "frm_front_page_ids.h"

namespace front_page {

inline constexpr int kClientWidth = 6165;
inline constexpr int kClientHeight = 4425;
// The least room a label that grows keeps to the window's edges.
inline constexpr int kMargin = 120;

inline constexpr DWORD kDataLabel = WS_VISIBLE | SS_NOPREFIX;
// Wrapped and centred: the page draws these itself (wrapped_label.h).
inline constexpr DWORD kLabel = WS_VISIBLE | SS_OWNERDRAW;
inline constexpr DWORD kDataHeading = kDataLabel | SS_OWNERDRAW;
inline constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_NOTIFY;
inline constexpr DWORD kList =
    WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;

// In keyboard order first (cmdUninstal, cmdCancel, lstFiles, lstLinks), as the
// order of creation is the tab order; then the rest from top to bottom.
inline constexpr ControlSpec kLayout[] = {
    {cmdUninstal, "BUTTON", "&Uninstal", kButton | BS_DEFPUSHBUTTON, 1132, 3810, 1695, 420},
    {cmdCancel, "BUTTON", "&Cancel", kButton | BS_PUSHBUTTON, 3337, 3810, 1695, 420},
    {lstFiles, "LISTBOX", "", kList, 2985, 1605, 2880, 450, WS_EX_CLIENTEDGE},
    {lstLinks, "LISTBOX", "", kList, 2985, 2215, 2880, 450, WS_EX_CLIENTEDGE},
    {imgTrash, "STATIC", "", WS_VISIBLE | SS_ICON | SS_REALSIZECONTROL, 255, 60, 480, 480},
    {fraTop, "STATIC", "", WS_VISIBLE | SS_ETCHEDHORZ, 810, 165, 5115, 30},
    {lblSubHeading, "STATIC", "", kDataHeading, 810, 240, 5115, 195},
    {fraBottom, "STATIC", "", WS_VISIBLE | SS_ETCHEDHORZ, 810, 495, 5115, 30},
    {lblHeading, "STATIC", "#", kDataHeading, 300, 615, 5580, 1005},
    {lblFilesToGo, "STATIC", "These files will be removed from the program folder.", kLabel, 315,
     1620, 2340, 390},
    {lblLinksToGo, "STATIC", "These shortcuts will be removed from the Start Menu.", kLabel, 315,
     2235, 2340, 390},
    {lblFolderToGo, "STATIC", "This folder will be removed from the Start Menu.", kLabel, 315, 2775,
     2340, 390},
    {lblStartMenuFolder, "STATIC", "", kDataLabel | WS_BORDER, 2985, 2825, 2880, 315},
    {lblDeskTopLinkToGo, "STATIC", "This shortcut will be removed from the DeskTop", kLabel, 315,
     3240, 2340, 390},
    {lblDeskTopLink, "STATIC", "", kDataLabel | WS_BORDER, 2985, 3300, 2880, 315},
};

// The sub-heading's own font at a DPI; every other control has the window's,
// FontAtDpi(dpi).
inline UniqueFont SubHeadingFont(UINT dpi) {
    return FontAtDpi(dpi, "MS Sans Serif", 975, true);
}

}  // namespace front_page
