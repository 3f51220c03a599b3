#pragma once
#include <windows.h>

namespace mirvane {

// What a screen reader learns of the check list: one list item per entry, named by
// its label, checked as marked, focused on the current entry, and a default action
// that toggles the mark as Space does. It reads the list box itself, which
// mirrors the core's list.
LRESULT AnswerCheckListObject(HWND list, WPARAM wParam, LPARAM lParam);

// Whether a message to the list may move its current entry: keys, the mouse, the
// mirror, and the focus coming, after which screen readers hear of the entry.
bool MayMoveCurrent(UINT message, WPARAM wParam);
// Tells screen readers which entry is current: the selection always, the focus
// when the list has it.
void AnnounceCurrent(HWND list, int current);

}  // namespace mirvane
