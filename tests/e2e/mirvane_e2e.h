#pragma once
// What the end-to-end tests of Mirvane share: backup folders as the program
// writes them, its window's controls, and the registry through reg.exe.
#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/win/wide_text.h"
#include "e2e/driver.h"
#include "mirvane/win/keldor_ids.h"

namespace mirvane_e2e {

inline constexpr char kCaption[] = "Mirvane - ver 1.0.0";
inline constexpr const char* kBackupFiles[] = {"IEhkcu.dat",           "IEhklm.dat",
                                               "IEhkus.dat",           "IE_hkcu_settings.dat",
                                               "IE_hklm_settings.dat", "CleanIE.dat"};
// The tests' own key under the current user's Internet Explorer key.
inline constexpr char kTestKey[] = "Software\\Microsoft\\Internet Explorer\\Mirvane E2E";

// The reset file every backup holds, 367 bytes.
inline constexpr char kResetText[] =
    "REGEDIT4\r\n\r\n"
    "[-HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings]\r\n\r\n"
    "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Internet Settings]\r\n\r\n"
    "[-HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer]\r\n\r\n"
    "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Internet Explorer]\r\n\r\n"
    "[-HKEY_USERS\\.DEFAULT\\Software\\Microsoft\\Internet Explorer]\r\n\r\n";

// A backup folder with the first `files` backup files and, when given, a note.
// The exports are those of keys that were absent.
inline void WriteBackup(const e2e::TempFolder& folder, const std::string& name, const char* note,
                        int files = 6, DWORD attributes = 0) {
    folder.MakeFolder(name, attributes);
    for (int i = 0; i < files; ++i) {
        folder.Write(name + "\\" + kBackupFiles[i],
                     std::string(kBackupFiles[i]) == "CleanIE.dat" ? kResetText : "REGEDIT4\r\n");
    }
    if (note) folder.Write(name + "\\FreeText.txt", std::string(note) + "\r\n");
}

// Mirvane started in a fresh program folder that holds one complete backup,
// 230115143022 with the given note, and its window looked for.
struct WithOneBackup {
    explicit WithOneBackup(const char* note)
        : app(Prepare(folder, note), folder.path()), window(app.WaitWindow(kCaption)) {}

    e2e::TempFolder folder;
    e2e::App app;
    HWND window;

  private:
    static std::string Prepare(const e2e::TempFolder& folder, const char* note) {
        folder.CopyKitFile("Mirvane.exe");
        WriteBackup(folder, "230115143022", note);
        return folder / "Mirvane.exe";
    }
};

// The label the list shows for a folder name in an English locale.
inline std::string Label(const std::string& name) {
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    int month = std::stoi(name.substr(2, 2));
    return name.substr(4, 2) + " " + months[month - 1] + " " + name.substr(0, 2) + " at " +
           name.substr(6, 2) + ":" + name.substr(8, 2) + ":" + name.substr(10, 2);
}

// The twelve-digit folders of a folder, in the order the file system gives them.
inline std::vector<std::string> BackupFolders(const e2e::TempFolder& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW data;
    UniqueFind find(FindFirstFileW(Wide(folder / "*").c_str(), &data));
    if (!find) return names;
    do {
        std::string name = Utf8(data.cFileName);
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name.size() == 12 &&
            name.find_first_not_of("0123456789") == std::string::npos) {
            names.push_back(name);
        }
    } while (FindNextFileW(find.get(), &data));
    return names;
}

inline HWND List(HWND window) {
    return GetDlgItem(window, keldor_id::lstPreviousFolders);
}
inline std::string Note(HWND window) {
    return e2e::ItemText(window, keldor_id::txtFreeText);
}

// The look a picture shows: 0 enabled (or the computer screen), 1 disabled (or DONE).
inline int PictureLook(HWND window, int id) {
    return static_cast<int>(SendMessageA(GetDlgItem(window, id), kPictureGetLook, 0, 0));
}

// Whether the install and delete groups are enabled: the button and all its pictures.
// Whether the computer's done burst (look 1) came and went within a minute.
inline bool SawDone(HWND window) {
    auto looks = e2e::Observe(
        [&] { return PictureLook(window, keldor_id::imgComputer); },
        [](const std::vector<int>& seen) {
            return std::find(seen.begin(), seen.end(), 1) != seen.end() && seen.back() == 0;
        },
        60000);
    return std::find(looks.begin(), looks.end(), 1) != looks.end();
}

inline bool InstallGroupEnabled(HWND window) {
    using namespace keldor_id;
    return e2e::IsEnabled(window, cmdInstallEarlierBackup) &&
           PictureLook(window, imgArrowTwistUp) == 0 && PictureLook(window, imgArrowInsert) == 0;
}
inline bool InstallGroupDisabled(HWND window) {
    using namespace keldor_id;
    return !e2e::IsEnabled(window, cmdInstallEarlierBackup) &&
           PictureLook(window, imgArrowTwistUp) == 1 && PictureLook(window, imgArrowInsert) == 1;
}
inline bool DeleteGroupEnabled(HWND window) {
    using namespace keldor_id;
    return e2e::IsEnabled(window, cmdDeletePrevious) &&
           PictureLook(window, imgArrowDoDumpRight) == 0 &&
           PictureLook(window, imgArrowTrash) == 0 && PictureLook(window, imgTrashCan) == 0;
}
inline bool DeleteGroupDisabled(HWND window) {
    using namespace keldor_id;
    return !e2e::IsEnabled(window, cmdDeletePrevious) &&
           PictureLook(window, imgArrowDoDumpRight) == 1 &&
           PictureLook(window, imgArrowTrash) == 1 && PictureLook(window, imgTrashCan) == 1;
}

// Clicks the check box of a list entry.
inline void ClickBox(HWND window, int index) {
    HWND list = List(window);
    e2e::ClickListItem(list, index,
                       static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0)) / 2);
}
// Clicks the text of a list entry, which makes it current.
inline void ClickText(HWND window, int index) {
    e2e::ClickListItem(List(window), index, 60);
}

inline GUITHREADINFO ThreadInfo(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) info.flags = 0;
    return info;
}

// Makes the window the active one of its program, so that the keyboard goes to
// it: as a user's click elsewhere and back on it does.
inline bool BringToFront(HWND window) {
    return e2e::WaitFor(
        [&] {
            if (ThreadInfo(window).hwndActive == window) return true;
            SetForegroundWindow(GetDesktopWindow());
            SetForegroundWindow(window);
            Sleep(100);
            return ThreadInfo(window).hwndActive == window;
        },
        5000);
}

// Mirvane started in the folder until its window is up, then closed.
inline bool StartAndClose(const e2e::TempFolder& folder) {
    e2e::App app(folder / "Mirvane.exe", folder.path());
    HWND window = app.WaitWindow(kCaption, 60000);
    if (!window) return false;
    e2e::Press(window, keldor_id::cmdExit);
    return app.WaitExit();
}

// Checks the first entry unless the install button is enabled already, presses
// the install button and answers OK to its first box: gives the box that comes
// next (whether to make a backup first, or why not); empty when a step failed.
inline e2e::Box AskToRestore(const e2e::App& app, HWND window) {
    if (!InstallGroupEnabled(window)) ClickBox(window, 0);
    if (!e2e::WaitFor([&] { return InstallGroupEnabled(window); })) return {};
    e2e::Press(window, keldor_id::cmdInstallEarlierBackup);
    e2e::Box first = app.WaitBox();
    if (!first) return {};
    e2e::Answer(first, IDOK);
    e2e::WaitFor([&] { return !IsWindow(first.hwnd); });
    return app.WaitBox();
}

// The same, with the box that comes next answered `backupFirst` (IDYES or IDNO):
// gives that box once it has gone; empty when it did not come or go.
inline e2e::Box StartRestore(const e2e::App& app, HWND window, int backupFirst) {
    e2e::Box second = AskToRestore(app, window);
    if (!second) return {};
    e2e::Answer(second, backupFirst);
    if (!e2e::WaitFor([&] { return !IsWindow(second.hwnd); })) return {};
    return second;
}

// The program's popup menu, once it shows; null when none shows in time.
inline HWND WaitMenu(const e2e::App& app, DWORD timeoutMs = 3000) {
    HWND popup = nullptr;
    e2e::WaitFor(
        [&] {
            for (HWND w : app.Windows()) {
                char name[16];
                GetClassNameA(w, name, sizeof name);
                if (lstrcmpA(name, "#32768") == 0) popup = w;
            }
            return popup != nullptr;
        },
        timeoutMs);
    return popup;
}

// Whether the thread of a window is tracking a menu.
inline bool InMenu(HWND window) {
    return ThreadInfo(window).flags & GUI_INMENUMODE;
}

// Runs reg.exe with the arguments and waits for it; true when it succeeded.
inline bool Reg(const std::string& arguments) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    std::string line = "reg.exe " + arguments;
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        nullptr, &startup, &info)) {
        return false;
    }
    UniqueHandle process(info.hProcess);
    UniqueHandle thread(info.hThread);
    WaitForSingleObject(info.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(info.hProcess, &code);
    return code == 0;
}

inline const std::string kHkcuTestKey = std::string("HKCU\\") + kTestKey;

// The test key's value Colour set to "before", then Mirvane started once in the
// folder, which backs the settings up at start: that one backup's folder name, or
// "" when it was not made.
inline std::string FirstBackupOfBefore(e2e::TempFolder& folder) {
    Reg("delete \"" + kHkcuTestKey + "\" /f");
    if (!Reg("add \"" + kHkcuTestKey + "\" /v Colour /d before /f")) return {};
    folder.CopyKitFile("Mirvane.exe");
    if (!StartAndClose(folder)) return {};
    const std::vector<std::string> names = BackupFolders(folder);
    return names.size() == 1 ? names[0] : std::string();
}

// A string value under the current user, nullopt when it or its key is missing.
inline std::optional<std::string> HkcuString(const std::string& subKey, const char* value) {
    char buffer[1024];
    DWORD size = sizeof buffer;
    if (RegGetValueA(HKEY_CURRENT_USER, subKey.c_str(), value, RRF_RT_REG_SZ, nullptr, buffer,
                     &size) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    return std::string(buffer);
}

inline bool HkcuKeyExists(const std::string& subKey) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    UniqueKey owned(key);
    return true;
}

// Text as the registry editor of this Windows writes its exports: UTF-16.
inline std::string Utf16(const std::string& text) {
    std::string wide;
    for (char c : text) {
        wide.push_back(c);
        wide.push_back('\0');
    }
    return wide;
}

// Makes a key of the current user unreadable for the test's life: an access list
// that lets nobody read it. Its owner may still put the old list back.
class UnreadableKey {
  public:
    explicit UnreadableKey(const char* subKey) {
        if (RegOpenKeyExA(HKEY_CURRENT_USER, subKey, 0, READ_CONTROL | WRITE_DAC, &key_) !=
            ERROR_SUCCESS) {
            return;
        }
        DWORD size = sizeof old_;
        if (RegGetKeySecurity(key_, DACL_SECURITY_INFORMATION, old_, &size) != ERROR_SUCCESS) {
            return;
        }
        SECURITY_DESCRIPTOR sd;
        InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION);
        ACL empty;
        InitializeAcl(&empty, sizeof empty, ACL_REVISION);
        SetSecurityDescriptorDacl(&sd, TRUE, &empty, FALSE);
        denied = RegSetKeySecurity(key_, DACL_SECURITY_INFORMATION, &sd) == ERROR_SUCCESS;
    }
    ~UnreadableKey() {
        if (denied) RegSetKeySecurity(key_, DACL_SECURITY_INFORMATION, old_);
        if (key_) RegCloseKey(key_);
    }
    bool denied = false;

  private:
    HKEY key_ = nullptr;
    alignas(8) char old_[4096];
};

// The Windows folder's registry editor replaced by the tests' wrapper for the
// test's life (tests/helpers/regedit_wrapper.cpp says what it does); `wish` goes
// to it through the environment, which the programs started pass on.
class WrappedRegistryEditor {
  public:
    explicit WrappedRegistryEditor(const std::string& wish = "") {
        char windows[MAX_PATH];
        UINT length = GetWindowsDirectoryA(windows, MAX_PATH);
        editor_ = std::string(windows, length) + "\\regedit.exe";
        std::string real = std::string(windows, length) + "\\mirvane-real-regedit";
        real_ = real + "\\regedit.exe";
        CreateDirectoryA(real.c_str(), nullptr);
        // Once kept, the real one stays: a test cut off may have left the wrapper.
        if (GetFileAttributesA(real_.c_str()) == INVALID_FILE_ATTRIBUTES) {
            CopyFileA(editor_.c_str(), real_.c_str(), TRUE);
        }
        placed =
            GetFileAttributesA(real_.c_str()) != INVALID_FILE_ATTRIBUTES &&
            CopyFileA(e2e::TestDataFile("regedit_wrapper.exe").c_str(), editor_.c_str(), FALSE);
        SetEnvironmentVariableA("MIRVANE_WRAPPER", wish.empty() ? nullptr : wish.c_str());
    }
    ~WrappedRegistryEditor() {
        SetEnvironmentVariableA("MIRVANE_WRAPPER", nullptr);
        if (placed) CopyFileA(real_.c_str(), editor_.c_str(), FALSE);
    }
    WrappedRegistryEditor(const WrappedRegistryEditor&) = delete;
    WrappedRegistryEditor& operator=(const WrappedRegistryEditor&) = delete;
    bool placed = false;

  private:
    std::string editor_;
    std::string real_;
};

// A slow machine: while this lives and is not opened, every import of the wrapped
// editor waits for it.
class ImportGate {
  public:
    ImportGate()
        : go_(CreateEventW(nullptr, TRUE, FALSE, L"Local\\MirvaneWrapperGo")),
          waiting_(CreateEventW(nullptr, TRUE, FALSE, L"Local\\MirvaneWrapperWaiting")) {}
    ~ImportGate() { Open(); }
    // Until an import waits at the gate.
    bool WaitForImport(DWORD timeoutMs = 60000) {
        return WaitForSingleObject(waiting_.get(), timeoutMs) == WAIT_OBJECT_0;
    }
    void Open() { SetEvent(go_.get()); }

  private:
    UniqueHandle go_;
    UniqueHandle waiting_;
};

}  // namespace mirvane_e2e
