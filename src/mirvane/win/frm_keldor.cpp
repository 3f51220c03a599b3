#include "frm_keldor.h"

#include <windowsx.h>

#include "background_scan.h"
#include "check_list.h"
#include "common/win/code_page_win.h"
#include "common/win/message_box_win.h"
#include "common/win/process_win.h"
#include "common/win/select_object.h"
#include "common/win/wide_text.h"
#include "common/win/window_dc.h"
#include "form_font.h"
#include "frm_are_you_sure.h"
#include "frm_compare.h"
#include "input_box.h"
#include "keldor_ids.h"
#include "keldor_layout.h"
#include "picture_control.h"

namespace mirvane {

namespace {

constexpr char kClassName[] = "MirvaneKeldor";

UniqueMenu MakeMenu() {
    HMENU help = CreatePopupMenu();
    AppendMenuW(help, MF_STRING, keldor_id::mnuHelpMe, L"Help");
    AppendMenuW(help, MF_STRING, keldor_id::mnuUninstallInfo, L"Uninstall Info");
    AppendMenuW(help, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(help, MF_STRING, keldor_id::mnuHomePage, L"Home Page");
    AppendMenuW(help, MF_STRING, keldor_id::mnuContact, L"Contact");
    HMENU bar = CreateMenu();
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), L"Help");
    return UniqueMenu(bar);
}

}  // namespace

bool FrmKeldor::Open(int show) {
    const std::string folder = ProgramFolder();
    BackgroundScan scan(fs_, folder);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    RegisterPictureClass();
    RegisterClass(kClassName, LoadIconW(instance, MAKEINTRESOURCEW(1)),
                  static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                GetSystemMetrics(SM_CXSMICON),
                                                GetSystemMetrics(SM_CYSMICON), LR_SHARED)),
                  LightYellowBrush());
    UniqueMenu menu = MakeMenu();
    if (!Create(kClassName, "Mirvane", WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, 0, kKeldorWidth,
                kKeldorHeight, nullptr, menu.get())) {
        return false;
    }
    menu.release();  // the window's now
    CreateControls();
    shell_.SetOwner(hwnd());
    restoreLock_ = std::make_unique<RestoreLockWin>(folder);
    core_ = std::make_unique<KeldorCore>(
        KeldorCore::Ports{fs_, runner_, registry_, side_, hold_, clock_, shell_, *this,
                          *restoreLock_, AnsiCodePage(), LocaleMonthNames(), folder});
    core_->Load(scan.Take());
    Mirror();  // the controls take their first states from the core
    // Other programs may add or remove backups while the window is open: the
    // folder's names and the files inside its folders are watched.
    if (folderWatch_.Start(folder)) {
        core_->FolderWatched(true);
        SetTimer(hwnd(), kTmrFolder, kFolderLookMs, nullptr);
    }
    ShowWindow(hwnd(), show);
    UpdateWindow(hwnd());
    return true;
}

void FrmKeldor::CreateControls() {
    LayOut(KeldorLayout());
    HWND done = Item(keldor_id::picDone);
    LayOut(DoneLayout(), done);
    SetPictureDrawing(GetDlgItem(done, keldor_id::imgDone), Drawing::Done);
    for (const auto& picture : KeldorPictures())
        SetPictureDrawing(Item(picture.id), picture.drawing);
    MakeCheckList(Item(keldor_id::lstPreviousFolders));
    UseFormFont();
    // Access keys are shown underlined from the start, not only once Alt is pressed.
    SendMessageW(hwnd(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL), 0);
}

void FrmKeldor::UseFormFont() {
    // The controls take the new font before the old one is freed.
    UniqueFont font = FormFont(dpi());
    SetChildFonts(hwnd(), font.get());
    formFont_ = std::move(font);
    SendMessageW(Item(keldor_id::lstPreviousFolders), LB_SETITEMHEIGHT, 0,
                 CheckListItemHeight(formFont_.get(), dpi()));
    SizeLabel();
}

// The label sizes itself to its text, about the centre the layout gives it.
void FrmKeldor::SizeLabel() {
    HWND label = Item(keldor_id::lblDoHighlight);
    wchar_t text[128];  // the label's own short caption
    int length = GetWindowTextW(label, text, 128);
    SIZE size{};
    {
        WindowDc dc(label);
        SelectedObject measured(dc.get(), formFont_.get());
        GetTextExtentPoint32W(dc.get(), text, length, &size);
    }
    int centre = Px(2167) + Px(2160) / 2;
    SetWindowPos(label, nullptr, centre - size.cx / 2, Px(2560), size.cx, size.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void FrmKeldor::DrawLabel(const DRAWITEMSTRUCT& item) {
    wchar_t text[128];
    int length = GetWindowTextW(item.hwndItem, text, 128);
    RECT rect = item.rcItem;
    FillRect(item.hDC, &rect, LightYellowBrush());
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, GetSysColor(COLOR_BTNTEXT));
    SelectedObject writing(item.hDC, formFont_.get());
    DrawTextW(item.hDC, text, length, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void FrmKeldor::OnDpiChanged() {
    UseFormFont();
    InvalidateRect(hwnd(), nullptr, TRUE);
}

LRESULT FrmKeldor::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
            return 0;
        case WM_TIMER:
            OnTimer(wParam);
            return 0;
        case kCheckListToggle:
            OnToggle(static_cast<int>(wParam));
            return 0;
        case WM_CLOSE:
            if (core_ && core_->ExitClick() == Ending::End) EndProgram();
            return 0;
        case WM_MEASUREITEM: {
            auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            // Asked while the list is made, before it has the form's font.
            item->itemHeight =
                static_cast<UINT>(CheckListItemHeight(formFont_ ? formFont_.get() : font(), dpi()));
            return TRUE;
        }
        case WM_DRAWITEM: {
            const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item.CtlID == keldor_id::lblDoHighlight) {
                DrawLabel(item);
            } else {
                DrawCheckListItem(item);
            }
            return TRUE;
        }
        case WM_CTLCOLORSTATIC: {
            auto dc = reinterpret_cast<HDC>(wParam);
            if (reinterpret_cast<HWND>(lParam) == Item(keldor_id::txtFreeText)) {
                // A locked text box keeps the look of a text box.
                SetBkColor(dc, GetSysColor(COLOR_WINDOW));
                return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
            }
            SetBkColor(dc, kLightYellow);
            return reinterpret_cast<LRESULT>(LightYellowBrush());
        }
        case WM_CTLCOLORBTN:
            return reinterpret_cast<LRESULT>(LightYellowBrush());
        case WM_SETCURSOR:
            if (OnSetCursor()) return TRUE;
            break;
        case WM_ACTIVATE:
            OnActivate(LOWORD(wParam) != WA_INACTIVE);
            return 0;
        case WM_CONTEXTMENU:
            if (reinterpret_cast<HWND>(wParam) == Item(keldor_id::lstPreviousFolders)) {
                OnListContextMenu(lParam);
                return 0;
            }
            break;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return BaseWindow::HandleMessage(message, wParam, lParam);
}

void FrmKeldor::OnCommand(int id, int code, HWND control) {
    // While a modal box has the window disabled no input reaches it, whatever posts it.
    if (!core_ || !IsWindowEnabled(hwnd())) return;
    using namespace keldor_id;
    if (control && code == BN_CLICKED) {
        // A button that cannot be used raises no click, whatever sent it.
        // Its own style: IsWindowVisible is false while the window is hidden.
        if (!IsWindowEnabled(control) || !(GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE))
            return;
        switch (id) {
            case cmdCreateNewBackup:
                core_->CreateNewBackupClick();
                break;
            case cmdInstallEarlierBackup:
                core_->InstallEarlierBackupClick();
                break;
            case cmdDeletePrevious:
                core_->DeletePreviousClick();
                break;
            case cmdExit:
                if (core_->ExitClick() == Ending::End) EndProgram();
                break;
            default:
                return;
        }
    } else if (control && id == lstPreviousFolders && code == LBN_SELCHANGE) {
        core_->ListClick(static_cast<int>(SendMessageW(control, LB_GETCURSEL, 0, 0)));
    } else if (!control) {
        switch (id) {
            case mnuHelpMe:
                core_->HelpMeClick();
                break;
            case mnuUninstallInfo:
                core_->UninstallInfoClick();
                break;
            case mnuHomePage:
                core_->HomePageClick();
                break;
            case mnuContact:
                core_->ContactClick();
                break;
            default:
                return;
        }
    } else {
        return;
    }
    Mirror();
}

void FrmKeldor::OnTimer(UINT_PTR id) {
    if (id == kTmrFolder) {
        // Looked at between commands only: what happens meanwhile waits its turn.
        if (core_->Busy()) return;
        FolderWatch::Changes changes = folderWatch_.Take();
        if (!folderWatch_.Watching()) {
            // From now on each command lists the folder again.
            KillTimer(hwnd(), kTmrFolder);
            core_->FolderWatched(false);
        }
        if (!changes.any) return;
        core_->FolderChanged(changes.all, changes.names);
    } else if (id == kTmrBackedUp) {
        core_->BackedUpTimer();
    } else if (id == kTmrDone) {
        core_->DoneTimer();
    } else {
        return;
    }
    Mirror();
}

void FrmKeldor::OnToggle(int index) {
    const auto& list = core_->controls().lstPreviousFolders;
    if (index < 0 || index >= static_cast<int>(list.checked.size())) return;
    core_->ItemCheck(index, !list.checked[index]);
    Mirror();
}

void FrmKeldor::OnActivate(bool active) {
    if (!active) {
        HWND focus = GetFocus();
        if (focus && IsChild(hwnd(), focus)) savedFocus_ = focus;
        return;
    }
    if (!savedFocus_ || !IsWindow(savedFocus_) || !IsWindowEnabled(savedFocus_)) {
        savedFocus_ = GetNextDlgTabItem(hwnd(), nullptr, FALSE);
    }
    if (savedFocus_) SetFocus(savedFocus_);
}

// The backup list's context menu: a right click on an entry, or Shift+F10 or the
// context-menu key for the current entry. Nowhere else, and not while a command runs.
void FrmKeldor::OnListContextMenu(LPARAM where) {
    if (!core_ || !IsWindowEnabled(hwnd())) return;
    HWND list = Item(keldor_id::lstPreviousFolders);
    POINT at{GET_X_LPARAM(where), GET_Y_LPARAM(where)};
    int index = -1;
    const bool byKeyboard = at.x == -1 && at.y == -1;
    if (byKeyboard) {
        index = static_cast<int>(SendMessageW(list, LB_GETCURSEL, 0, 0));
        RECT item{};
        RECT client{};
        GetClientRect(list, &client);
        SendMessageW(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item));
        // Below the entry, or at the list's top when the entry is scrolled away.
        at = {item.left + Px(240), item.bottom};
        if (at.y < client.top || at.y > client.bottom) at.y = client.top;
        ClientToScreen(list, &at);
    } else {
        POINT inList = at;
        ScreenToClient(list, &inList);
        RECT client{};
        GetClientRect(list, &client);
        LRESULT hit = SendMessageW(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(inList.x, inList.y));
        if (!PtInRect(&client, inList) || HIWORD(hit)) return;
        index = LOWORD(hit);
    }
    auto folder = core_->ContextMenuFor(index);
    if (!folder) return;
    if (!byKeyboard && core_->controls().lstPreviousFolders.current != index) {
        // As on any list: the entry clicked becomes the current one.
        core_->ListClick(index);
        Mirror();
    }
    UniqueMenu menu(CreatePopupMenu());
    AppendMenuW(menu.get(), MF_STRING, keldor_id::mnuCompare,
                L"&Compare with current settings\u2026");
    UINT chosen = static_cast<UINT>(
        TrackPopupMenuEx(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN,
                         at.x, at.y, hwnd(), nullptr));
    if (chosen != keldor_id::mnuCompare) return;
    core_->CompareClick(*folder);
    Mirror();
}

bool FrmKeldor::ShowComparison(const std::string& caption, ComparisonSource& source) {
    return ShowComparisonWindow(hwnd(), caption, source);
}

bool FrmKeldor::OnSetCursor() {
    if (pointer_ != Pointer::Hourglass) return false;
    SetCursor(LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_APPSTARTING)));
    return true;
}

void FrmKeldor::Refresh() {
    Mirror();
    // The core is about to block (a box, the registry editor): show the state now.
    RedrawWindow(hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

int FrmKeldor::ShowBox(const MessageBoxSpec& box) {
    return ShowMessageBox(hwnd(), box);
}

std::string FrmKeldor::InputBox(const std::string& prompt, const std::string& title,
                                const std::string& defaultText) {
    return ShowInputBox(hwnd(), prompt, title, defaultText);
}

// Centred on the trash can's column, its top 600 twips below the can's: over the
// can, which is hidden meanwhile.
int FrmKeldor::AreYouSure() {
    RECT window, can;
    GetWindowRect(hwnd(), &window);
    HWND trash = Item(keldor_id::imgTrashCan);
    GetWindowRect(trash, &can);
    MapWindowPoints(nullptr, hwnd(), reinterpret_cast<POINT*>(&can), 2);
    int left = window.left + (can.left + can.right) / 2 - Px(kAreYouSureWidthTwips) / 2;
    int top = window.top + can.top + Px(600);
    return ShowAreYouSure(hwnd(), left, top);
}

}  // namespace mirvane
