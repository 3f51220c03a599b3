/*
 * Drives real program processes from a test through plain Win32 calls. It finds their visible
 * top-level windows by process id, reads control text with messages the system carries across
 * processes, and posts clicks and keys so the test never blocks on a modal box. For list views,
 * whose structures do not cross processes, it allocates memory in the target process. Waits poll
 * with WaitFor and, on time-out, fail the test with a screenshot saved under the artifacts folder.
 * Kit, test-data and artifacts folders come from environment variables or from folders beside the
 * test program, and are cached on first use.
 */
#include "driver.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>

#include "common/win/select_object.h"
#include "common/win/wide_text.h"
#include "common/win/window_dc.h"

namespace e2e {

namespace {

// Carries the filter into CollectWindow through EnumWindows' LPARAM and collects the matches. A
// null className or an empty caption matches any window.
struct FindData {
    DWORD pid;
    std::string caption;
    const char* className;
    std::vector<HWND> found;
};

// Always returns TRUE, so enumeration visits every top-level window. Windows of other processes
// and hidden windows are skipped first, before the cheaper class check and the caption check.
BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM param) {
    auto* data = reinterpret_cast<FindData*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid != data->pid || !IsWindowVisible(hwnd)) return TRUE;
    if (data->className) {
        wchar_t name[64];
        // Class names longer than 63 characters are cut off, so they cannot match a longer
        // className.
        GetClassNameW(hwnd, name, 64);
        if (Utf8(name) != data->className) return TRUE;
    }
    if (!data->caption.empty() && Text(hwnd) != data->caption) return TRUE;
    data->found.push_back(hwnd);
    return TRUE;
}

// EnumWindows visits only top-level windows, so child controls are never returned; the order is
// the one EnumWindows gives.
std::vector<HWND> FindWindows(DWORD pid, const std::string& caption, const char* className) {
    FindData data{pid, caption, className, {}};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&data));
    return data.found;
}

// A screenshot named after the running test, for a failure message.
std::string FailureShot(const char* what) {
    std::string name = what;
    // Outside a running test only `what` names the file. Parameterised test names contain '/',
    // which would be a folder separator in the path, so it is replaced.
    if (auto* test = ::testing::UnitTest::GetInstance()->current_test_info()) {
        name = std::string(test->test_suite_name()) + "." + test->name() + "-" + what;
        for (char& c : name) {
            if (c == '/') c = '-';
        }
    }
    return Screenshot(name);
}

// The folder the variable names, or the one of that name beside the test
// program's own folder.
std::string GivenFolder(const wchar_t* variable, const char* besideName) {
    // 32768 characters is the most an environment variable can hold. A length of 0 means unset,
    // and a length of 32768 or more means it did not fit; both fall back to the program's folder.
    std::wstring buffer(32768, L'\0');
    DWORD length = GetEnvironmentVariableW(variable, buffer.data(), 32768);
    if (length && length < 32768) {
        std::string folder = Utf8(buffer.substr(0, length));
        while (!folder.empty() && folder.back() == '\\') folder.pop_back();
        return folder;
    }
    length = GetModuleFileNameW(nullptr, buffer.data(), 32768);
    std::string program = Utf8(buffer.substr(0, length));
    std::string folder = program.substr(0, program.find_last_of('\\'));
    // For example, "D:\build\tests\e2e.exe" gives folder "D:\build\tests", then "D:\build\" plus
    // "kit" gives "D:\build\kit".
    return folder.substr(0, folder.find_last_of('\\') + 1) + besideName;
}

std::string ArtifactsFolder() {
    std::string folder = GivenFolder(L"KIT_ARTIFACTS", "artifacts");
    // Called for each screenshot; when the folder already exists CreateDirectoryW fails, and that
    // is ignored.
    CreateDirectoryW(Wide(folder).c_str(), nullptr);
    return folder;
}

}  // namespace

std::string KitFile(const std::string& name) {
    // Read once per process, so changing KIT_DIR after the first call has no effect.
    static const std::string folder = GivenFolder(L"KIT_DIR", "kit");
    return folder + "\\" + name;
}

std::string TestDataFile(const std::string& name) {
    static const std::string folder = GivenFolder(L"KIT_TEST_DATA", "test-data");
    return folder + "\\" + name;
}

bool UnderWine() {
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

std::string TempPath() {
    // Asked with size 0, GetTempPathW gives the size including the terminator. The second call
    // gives the length without it, so the resize drops the terminating null.
    DWORD size = GetTempPathW(0, nullptr);
    std::wstring temp(size, L'\0');
    temp.resize(GetTempPathW(size, temp.data()));
    std::string folder = Utf8(temp);
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    return folder;
}

TempFolder::TempFolder() {
    const std::string temp = TempPath() + "\\";
    // Shared by all TempFolders of this process and combined with the process id, so folders of
    // one process differ from each other and from those of concurrent test processes.
    static unsigned counter = 0;
    // Bounded: a temporary folder that cannot be written fails the test, not hangs it.
    for (int tries = 0; tries < 100; ++tries) {
        char name[64];
        std::snprintf(name, sizeof name, "kit-e2e-%lu-%u", GetCurrentProcessId(), ++counter);
        path_ = std::string(temp) + name;
        // CreateDirectoryW fails when the name exists, for example one left by an earlier run with
        // the same process id, and the loop then tries the next counter. If all 100 tries fail,
        // path_ holds the last name tried.
        if (CreateDirectoryW(Wide(path_).c_str(), nullptr)) break;
    }
}

TempFolder::~TempFolder() {
    RemoveTree(path_);
}

void RemoveTree(const std::string& path) {
    WIN32_FIND_DATAW data;
    UniqueFind find(FindFirstFileW(Wide(path + "\\*").c_str(), &data));
    if (find) {
        do {
            std::string name = Utf8(data.cFileName);
            if (name == "." || name == "..") continue;
            std::string child = path + "\\" + name;
            // Attributes are reset to normal first, so read-only or hidden files and folders can
            // be deleted too.
            SetFileAttributesW(Wide(child).c_str(), FILE_ATTRIBUTE_NORMAL);
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(child);
            } else {
                DeleteFileW(Wide(child).c_str());
            }
        } while (FindNextFileW(find.get(), &data));
    }
    // The search handle is closed before the folder itself is removed, so no handle of this
    // process is open on it. Failures along the way are ignored, and a missing path does nothing.
    find.reset();
    SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryW(Wide(path).c_str());
}

bool Exists(const std::string& path) {
    return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

namespace {

std::vector<PROCESSENTRY32W> Processes() {
    UniqueFile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    std::vector<PROCESSENTRY32W> all;
    PROCESSENTRY32W entry{};
    // dwSize must be set before Process32FirstW. A failed snapshot gives an empty list.
    entry.dwSize = sizeof entry;
    if (snapshot && Process32FirstW(snapshot.get(), &entry)) {
        do all.push_back(entry);
        while (Process32NextW(snapshot.get(), &entry));
    }
    return all;
}

}  // namespace

std::vector<DWORD> ChildProcesses(DWORD parent) {
    std::vector<DWORD> children;
    for (const auto& process : Processes()) {
        if (process.th32ParentProcessID == parent) children.push_back(process.th32ProcessID);
    }
    return children;
}

std::vector<DWORD> GrandchildProcesses(const wchar_t* exeName) {
    // One snapshot serves both passes, so children and grandchildren are seen at the same moment.
    // Exe names compare without regard to case.
    const std::vector<PROCESSENTRY32W> all = Processes();
    std::vector<DWORD> children, found;
    for (const auto& process : all) {
        if (process.th32ParentProcessID == GetCurrentProcessId()) {
            children.push_back(process.th32ProcessID);
        }
    }
    for (const auto& process : all) {
        if (_wcsicmp(process.szExeFile, exeName) == 0 &&
            std::find(children.begin(), children.end(), process.th32ParentProcessID) !=
                children.end()) {
            found.push_back(process.th32ProcessID);
        }
    }
    return found;
}

bool Put(const std::string& path, const std::string& bytes) {
    // CREATE_ALWAYS truncates an existing file. The result is true only when every byte was
    // written, and the size is cast to DWORD.
    UniqueFile file(CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return file &&
           WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                     nullptr) &&
           written == bytes.size();
}

bool Copy(const std::string& from, const std::string& to) {
    // FALSE for bFailIfExists, so an existing target is overwritten.
    return CopyFileW(Wide(from).c_str(), Wide(to).c_str(), FALSE);
}

bool MakeFolderAt(const std::string& path) {
    return CreateDirectoryW(Wide(path).c_str(), nullptr);
}

void TempFolder::CopyKitFile(const std::string& name) const {
    // Failure is ignored; a test notices through the missing file.
    Copy(KitFile(name), *this / name);
}

void TempFolder::Write(const std::string& name, const std::string& bytes, DWORD attributes) const {
    const std::wstring path = Wide(*this / name);
    // CREATE_ALWAYS with FILE_ATTRIBUTE_NORMAL fails on an existing hidden or system file, and a
    // read-only file refuses write access, so the old attributes are cleared first.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    // The handle is closed before the attributes are applied. Zero attributes leaves the file
    // normal.
    file.reset();
    if (attributes) SetFileAttributesW(path.c_str(), attributes);
}

void TempFolder::MakeFolder(const std::string& name, DWORD attributes) const {
    const std::wstring path = Wide(*this / name);
    CreateDirectoryW(path.c_str(), nullptr);
    if (attributes) SetFileAttributesW(path.c_str(), attributes);
}

std::string TempFolder::Read(const std::string& name) const {
    return ReadAll(*this / name);
}

std::string ReadAll(const std::string& path) {
    UniqueFile file(CreateFileW(Wide(path).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                nullptr));
    if (!file) return {};
    // GetFileSize gives the low 32 bits. The string is cut to what ReadFile actually read, so a
    // failed read gives an empty string.
    std::string bytes(GetFileSize(file.get(), nullptr), '\0');
    DWORD read = 0;
    if (!bytes.empty())
        ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    bytes.resize(read);
    return bytes;
}

bool TempFolder::Has(const std::string& name) const {
    return Exists(*this / name);
}

App::App(const std::string& exePath, const std::string& currentDirectory) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // The executable path is quoted so that folders with spaces stay one argument. CreateProcessW
    // may write into the command line, hence the mutable wide string.
    std::wstring commandLine = Wide("\"" + exePath + "\"");
    if (CreateProcessW(Wide(exePath).c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                       nullptr, Wide(currentDirectory).c_str(), &startup, &info)) {
        process_.reset(info.hProcess);
        // Only the process handle is kept. On failure process_ stays empty and pid_ stays 0, which
        // started() reports.
        CloseHandle(info.hThread);
        pid_ = info.dwProcessId;
    }
}

App::~App() {
    // Only a process still running is killed; it then gets up to 5 s to end.
    if (process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.get(), 1);
        WaitForSingleObject(process_.get(), 5000);
    }
}

HWND App::WaitWindow(const std::string& caption, DWORD timeoutMs) const {
    HWND found = nullptr;
    WaitFor(
        [&] {
            auto windows = FindWindows(pid_, caption, nullptr);
            for (HWND hwnd : windows) {
                wchar_t name[64];
                GetClassNameW(hwnd, name, 64);
                // With no caption asked for, dialog-class windows are skipped, so a message box is
                // not taken for the main window. The first remaining match wins.
                if (caption.empty() && std::wstring_view(name) == L"#32770") continue;
                found = hwnd;
                return true;
            }
            return false;
        },
        timeoutMs);
    if (!found) {
        ADD_FAILURE() << "no window \"" << caption << "\" within " << timeoutMs
                      << " ms; screenshot " << FailureShot("no-window");
    }
    return found;
}

Box App::WaitBox(DWORD timeoutMs) const {
    Box box;
    WaitFor(
        [&] {
            // The first visible #32770 window of the process. Title and text are read once it is
            // found, from the window caption and dialog item 0xFFFF.
            auto boxes = FindWindows(pid_, "", "#32770");
            if (boxes.empty()) return false;
            box.hwnd = boxes.front();
            return true;
        },
        timeoutMs);
    if (box.hwnd) {
        box.title = Text(box.hwnd);
        box.text = ItemText(box.hwnd, 0xFFFF);
    } else {
        ADD_FAILURE() << "no message box within " << timeoutMs << " ms; screenshot "
                      << FailureShot("no-box");
    }
    return box;
}

std::vector<HWND> App::Windows() const {
    return FindWindows(pid_, "", nullptr);
}

bool App::WaitExit(DWORD timeoutMs) const {
    // False when the process never started, or when it has not ended within the time-out.
    return process_ && WaitForSingleObject(process_.get(), timeoutMs) == WAIT_OBJECT_0;
}

DWORD App::ExitCode() const {
    // STILL_ACTIVE stays when the process is still running or the call fails.
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_.get(), &code);
    return code;
}

std::string Text(HWND window) {
    wchar_t buffer[4096];
    // WM_GETTEXT is carried across processes by the system. The 4096-character buffer includes the
    // terminator, so longer text comes back cut to 4095 characters.
    LRESULT length = SendMessageW(window, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer));
    return Utf8({buffer, length > 0 ? static_cast<std::size_t>(length) : 0});
}

std::string ItemText(HWND parent, int id) {
    return Text(GetDlgItem(parent, id));
}

bool IsEnabled(HWND parent, int id) {
    return IsWindowEnabled(GetDlgItem(parent, id));
}

bool IsShown(HWND parent, int id) {
    return IsWindowVisible(GetDlgItem(parent, id));
}

std::vector<std::string> ListItems(HWND list) {
    std::vector<std::string> items;
    LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // LB_GETTEXTLEN gives the length without the terminator, hence the +1. LB_GETTEXT gives
        // the copied length, and LB_ERR leaves the item empty.
        std::wstring wide(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1,
                          L'\0');
        LRESULT length = SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(wide.data()));
        wide.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
        items.push_back(Utf8(wide));
    }
    return items;
}

int ListCurrent(HWND list) {
    // -1 (LB_ERR) when no item is selected.
    return static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
}

LRESULT ListItemData(HWND list, int index) {
    return SendMessageA(list, LB_GETITEMDATA, index, 0);
}

bool ListChecked(HWND list, int index) {
    return ListItemData(list, index) != 0;
}

namespace {

// Memory in another program's process, for the messages whose structures Windows
// does not carry across processes.
class RemoteBuffer {
  public:
    // Holds an open process handle and one committed block in the target. If either fails, at_
    // stays null and the object tests false.
    RemoteBuffer(HWND window, std::size_t size) : size_(size) {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        process_.reset(
            OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid));
        if (process_) {
            at_ = VirtualAllocEx(process_.get(), nullptr, size, MEM_COMMIT, PAGE_READWRITE);
        }
    }
    ~RemoteBuffer() {
        // MEM_RELEASE requires size 0 and frees the whole block.
        if (at_) VirtualFreeEx(process_.get(), at_, 0, MEM_RELEASE);
    }
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;
    explicit operator bool() const { return at_ != nullptr; }
    char* at() const { return static_cast<char*>(at_); }
    bool Write(std::size_t offset, const void* bytes, std::size_t size) {
        return WriteProcessMemory(process_.get(), at() + offset, bytes, size, nullptr);
    }
    bool Read(std::size_t offset, void* bytes, std::size_t size) {
        return ReadProcessMemory(process_.get(), at() + offset, bytes, size, nullptr);
    }

  private:
    UniqueHandle process_;
    void* at_ = nullptr;
    std::size_t size_;
};

// The most characters read for one cell or column title.
constexpr int kCellChars = 2048;

// The text of a cell, or a column's title when `row` is -1.
std::string RemoteText(RemoteBuffer& buffer, HWND list, int row, int cell) {
    // The text area starts after the larger of the two structures, so either one written at offset
    // 0 never overlaps the text. RemoteSize reserves both sizes plus the text, which covers this
    // layout.
    const std::size_t textAt =
        sizeof(LVITEMW) > sizeof(LVCOLUMNW) ? sizeof(LVITEMW) : sizeof(LVCOLUMNW);
    LRESULT length = 0;
    if (row < 0) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT;
        column.pszText = reinterpret_cast<wchar_t*>(buffer.at() + textAt);
        column.cchTextMax = kCellChars;
        buffer.Write(0, &column, sizeof column);
        // A column index past the last one gives "(no column)".
        if (!SendMessageW(list, LVM_GETCOLUMNW, cell, reinterpret_cast<LPARAM>(buffer.at())))
            return "(no column)";
    } else {
        LVITEMW item{};
        item.iSubItem = cell;
        item.pszText = reinterpret_cast<wchar_t*>(buffer.at() + textAt);
        item.cchTextMax = kCellChars;
        buffer.Write(0, &item, sizeof item);
        // LVM_GETITEMTEXTW returns the number of characters copied, which sizes the text below.
        // LVM_GETCOLUMNW only returns success, so a title's length comes from its terminator.
        length = SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(buffer.at()));
    }
    std::wstring text(kCellChars, L'\0');
    // The whole text area is read each time, kCellChars wide characters.
    buffer.Read(textAt, text.data(), kCellChars * sizeof(wchar_t));
    text.resize(row < 0 ? wcsnlen(text.c_str(), kCellChars) : static_cast<std::size_t>(length));
    return Utf8(text);
}

std::size_t RemoteSize() {
    return sizeof(LVITEMW) + sizeof(LVCOLUMNW) + kCellChars * sizeof(wchar_t);
}

}  // namespace

std::vector<std::vector<std::string>> ListViewRows(HWND list) {
    std::vector<std::vector<std::string>> rows;
    // One remote buffer serves every cell. The column count comes from the header control, so a
    // list with no header gives rows with no cells.
    RemoteBuffer buffer(list, RemoteSize());
    if (!buffer) return rows;
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    int columns = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        std::vector<std::string> cells;
        for (int cell = 0; cell < columns; ++cell)
            cells.push_back(RemoteText(buffer, list, row, cell));
        rows.push_back(std::move(cells));
    }
    return rows;
}

std::vector<std::string> ListViewColumns(HWND list) {
    std::vector<std::string> titles;
    RemoteBuffer buffer(list, RemoteSize());
    // Empty when the buffer could not be made in the target process.
    if (!buffer) return titles;
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    int columns = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    for (int cell = 0; cell < columns; ++cell) titles.push_back(RemoteText(buffer, list, -1, cell));
    return titles;
}

void ClickListItem(HWND list, int index, int x) {
    LRESULT height = SendMessageA(list, LB_GETITEMHEIGHT, 0, 0);
    RECT client;
    GetClientRect(list, &client);
    LRESULT top = SendMessageA(list, LB_GETTOPINDEX, 0, 0);
    // Scrolls when the item is above the view or its bottom lies below the client area. For
    // example, with height 16, bottom 100, top 0 and index 6: 7×16 = 112 > 100, so it scrolls. Top
    // is read again, because near the end the list may not scroll the item to the top.
    if (index < top || (index - top + 1) * height > client.bottom) {
        SendMessageA(list, LB_SETTOPINDEX, index, 0);
        top = SendMessageA(list, LB_GETTOPINDEX, 0, 0);
    }
    // Aims at the middle of the row: with top 3, index 6 and height 16 this gives y = 3×16 + 8 =
    // 56. Items are taken to share one height.
    ClickAt(list, x, static_cast<int>((index - top) * height + height / 2));
}

void SetText(HWND control, const std::string& text) {
    // The temporary wide string lives until the end of the statement, so the pointer is valid for
    // the whole SendMessageW.
    SendMessageW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Wide(text).c_str()));
}

HWND FocusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    // Reports the focus of the window's GUI thread, which may be a child control; nullptr if the
    // thread's information cannot be read.
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

void Press(HWND parent, int id) {
    // Posted, not sent, so a modal box opened by the click cannot block the test.
    PostMessageA(GetDlgItem(parent, id), BM_CLICK, 0, 0);
}

bool Handled(HWND button, DWORD timeoutMs) {
    auto pushed = [&] {
        DWORD_PTR state = 0;
        // Sent with a time-out, so a hung program makes the check fail instead of hanging the
        // test.
        return SendMessageTimeoutA(button, BM_GETSTATE, 0, 0, SMTO_NORMAL, timeoutMs, &state) &&
               (state & BST_PUSHED);
    };
    for (int round = 0; round < 2; ++round) {
        // Posted messages of one thread are handled in order, so once this posted state shows as
        // pushed, everything posted before it has been handled. A failed post, such as to a window
        // that is gone, gives false at once.
        if (!PostMessageA(button, BM_SETSTATE, TRUE, 0)) return false;
        const bool through = WaitFor(pushed, timeoutMs);
        // The pushed look is put back after each round, whether or not it came through.
        SendMessageTimeoutA(button, BM_SETSTATE, FALSE, 0, SMTO_NORMAL, timeoutMs, nullptr);
        if (!through) return false;
    }
    return true;
}

namespace {

BOOL CALLBACK AnyToPaint(HWND window, LPARAM found) {
    // Stops the enumeration at the first visible child with a pending update region.
    if (IsWindowVisible(window) && GetUpdateRect(window, nullptr, FALSE)) {
        *reinterpret_cast<bool*>(found) = true;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

bool Drawn(HWND window, DWORD timeoutMs) {
    return WaitFor(
        [&] {
            // A window that no longer exists counts as still to paint, so Drawn then waits out the
            // time-out and gives false.
            bool toPaint = !IsWindow(window) || GetUpdateRect(window, nullptr, FALSE);
            // EnumChildWindows visits every descendant, not just direct children.
            if (!toPaint) EnumChildWindows(window, AnyToPaint, reinterpret_cast<LPARAM>(&toPaint));
            return !toPaint;
        },
        timeoutMs);
}

void PressKey(HWND window, WORD key) {
    // lParam 1 is a repeat count of one. 0xC0000001 also sets the previous-state and transition
    // bits, as a real key release carries.
    PostMessageA(window, WM_KEYDOWN, key, 1);
    PostMessageA(window, WM_KEYUP, key, 0xC0000001);
}

void Answer(const Box& box, int buttonId) {
    Press(box.hwnd, buttonId);
}

void ClickAt(HWND control, int x, int y) {
    // Client coordinates packed into lParam. The messages are posted and no mouse movement comes
    // before them.
    LPARAM point = MAKELPARAM(x, y);
    PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, point);
    PostMessageA(control, WM_LBUTTONUP, 0, point);
}

RECT PlaceIn(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    // The RECT's two corners are mapped as two POINTs from screen coordinates to the parent's
    // client area.
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

ScreenDpi::ScreenDpi(DWORD dpi) {
    // RegCreateKeyExA opens the key or creates it. If that fails, key_ stays null and the
    // destructor leaves the setting alone.
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0,
                        KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key_,
                        nullptr) != ERROR_SUCCESS) {
        ADD_FAILURE() << "cannot open the DPI setting";
        key_ = nullptr;
        return;
    }
    DWORD size = sizeof old_;
    // Remembers whether a value existed, so the destructor can either restore it or delete the one
    // added.
    hadOld_ = RegQueryValueExA(key_, "LogPixels", nullptr, nullptr, reinterpret_cast<BYTE*>(&old_),
                               &size) == ERROR_SUCCESS;
    RegSetValueExA(key_, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi),
                   sizeof dpi);
}

ScreenDpi::~ScreenDpi() {
    if (!key_) return;
    if (hadOld_) {
        RegSetValueExA(key_, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&old_),
                       sizeof old_);
    } else {
        RegDeleteValueA(key_, "LogPixels");
    }
    RegCloseKey(key_);
}

std::string Screenshot(const std::string& name, HWND window) {
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // With a window, only its screen rectangle is captured.
    if (window) GetWindowRect(window, &area);
    int width = area.right - area.left;
    int height = area.bottom - area.top;
    WindowDc screen(nullptr);
    UniqueDc memory(CreateCompatibleDC(screen.get()));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A positive height makes the DIB bottom-up, which is the row order a BMP file stores, so the
    // bits are written as they are.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    UniqueBitmap bitmap(CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    {
        SelectedObject copyInto(memory.get(), bitmap.get());
        BitBlt(memory.get(), 0, 0, width, height, screen.get(), area.left, area.top, SRCCOPY);
        // GdiFlush makes sure the copy has finished before the bits are read. The scope deselects
        // the bitmap from the memory DC.
        GdiFlush();
    }

    // Rows are padded to a multiple of 4 bytes: a width of 101 gives 303 bytes, rounded up to 304.
    DWORD stride = ((width * 3 + 3) / 4) * 4;
    DWORD imageSize = stride * height;
    BITMAPFILEHEADER file{};
    // The BMP file signature. The pixels start right after the two headers.
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info.bmiHeader;
    file.bfSize = file.bfOffBits + imageSize;
    info.bmiHeader.biSizeImage = imageSize;
    std::string path = ArtifactsFolder() + "\\" + name + ".bmp";
    UniqueFile out(CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written;
    WriteFile(out.get(), &file, sizeof file, &written, nullptr);
    WriteFile(out.get(), &info.bmiHeader, sizeof info.bmiHeader, &written, nullptr);
    WriteFile(out.get(), bits, imageSize, &written, nullptr);
    // The path is returned even if writing failed.
    return path;
}

}  // namespace e2e
