#pragma once
#include <windows.h>

#include "mirvane/keldor_controls.h"

namespace mirvane {

// The list with a check box per entry: an owner-drawn list box whose item data
// holds the check mark (1 checked, 0 not), so that anyone can read it with
// LB_GETITEMDATA. Space and a click on an entry's box send kCheckListToggle to
// the parent; the parent decides and mirrors the marks back.
inline constexpr UINT kCheckListToggle = WM_APP + 10;  // wParam: the entry's index

inline constexpr DWORD kCheckListStyle = LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY |
                                         LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP;

void MakeCheckList(HWND list);
int CheckListItemHeight(HFONT font, UINT dpi);
void DrawCheckListItem(const DRAWITEMSTRUCT& item);
// Makes the list show the entries, marks and current entry of the state: only
// what its journal says changed, which the mirror then clears.
void MirrorCheckList(HWND list, CheckList& state);

}  // namespace mirvane
