#pragma once
// Pondrel as a user meets it: a copied kit folder, the welcome page and the
// folder page, driven through their windows.
#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "common/win/wide_text.h"
#include "doubles/sealed_log.h"
#include "e2e/driver.h"
#include "pondrel/win/pondrel_ids.h"

namespace pondrel_e2e {

using namespace e2e;
using namespace pondrel_ids;

inline const std::string kWelcomeCaption = "Drag and Drop Installation";
inline const std::string kFolderCaption = "Creating Start Menu Links";
inline const std::string kPackedLog = kLogHeader +
                                      "\r\nMirvane<Caption\r\nMirvane.exe<DeleteFile\r\nInstal.log<"
                                      "DeleteFile\r\nUninstal.exe<DeleteFile\r\n";

inline std::string ShellFolder(int csidl) {
    wchar_t path[MAX_PATH];
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
    return Utf8(path);
}

inline std::string TempBatch() {
    return TempPath() + "\\~eraseme.bat";
}

struct Link {
    std::string path, workingFolder;
};

// A shortcut read back as the shell reads it, in wide text, so that any name
// shows as it is: the target through its item list, as Wine keeps beside it a
// path in the ANSI code page only. COM must be started on the calling thread.
inline Link ReadLink(const std::string& file) {
    Link link;
    IShellLinkW* shellLink = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&shellLink)))) {
        return link;
    }
    IPersistFile* persist = nullptr;
    if (SUCCEEDED(
            shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist)))) {
        if (SUCCEEDED(persist->Load(Wide(file).c_str(), STGM_READ))) {
            wchar_t buffer[MAX_PATH] = {};
            PIDLIST_ABSOLUTE items = nullptr;
            if (SUCCEEDED(shellLink->GetIDList(&items)) && items &&
                SHGetPathFromIDListW(items, buffer)) {
                link.path = Utf8(buffer);
            } else if (SUCCEEDED(shellLink->GetPath(buffer, MAX_PATH, nullptr, SLGP_RAWPATH))) {
                link.path = Utf8(buffer);
            }
            CoTaskMemFree(items);
            buffer[0] = L'\0';
            shellLink->GetWorkingDirectory(buffer, MAX_PATH);
            link.workingFolder = Utf8(buffer);
        }
        persist->Release();
    }
    shellLink->Release();
    return link;
}

// A copied kit: the installer, its library, a script and the packed log, in a
// program folder whose name holds a blank and a "%".
struct Kit {
    explicit Kit(const std::string& script, bool withLibrary = true) {
        base.MakeFolder("My Kit 100%");
        folder = base / "My Kit 100%";
        for (const char* file : {"Pondrel.exe", "Stkit432.dll", "Uninstal.exe"}) {
            if (withLibrary || std::string(file) != "Stkit432.dll") {
                Copy(KitFile(file), folder + "\\" + file);
            }
        }
        Write("Links.lst", script);
        Write("Instal.log", kPackedLog);
        Write("Mirvane.exe", "the program");
    }
    void Write(const std::string& name, const std::string& bytes) const {
        base.Write("My Kit 100%\\" + name, bytes);
    }
    std::string Read(const std::string& name) const { return base.Read("My Kit 100%\\" + name); }
    bool Has(const std::string& name) const { return Exists(folder + "\\" + name); }

    TempFolder base;
    std::string folder;
};

// Pondrel started in its kit, up to its welcome page.
struct Installer {
    explicit Installer(const Kit& kit) : app(kit.folder + "\\Pondrel.exe", kit.folder) {
        welcome = app.WaitWindow(kWelcomeCaption);
    }
    ~Installer() {
        // A batch of this run may still be at work: let it finish before the next
        // test writes its own under the same name.
        if (app.WaitExit(0)) WaitFor([] { return !Exists(TempBatch()); }, 30000);
    }
    // The welcome page's button, up to the folder page.
    HWND OpenFolderPage() {
        Press(welcome, cmdCreateLink);
        page = app.WaitWindow(kFolderCaption);
        return page;
    }
    // Answers the box that is up with the button and waits for it to go.
    void AnswerBox(int button) {
        Box box = app.WaitBox();
        ASSERT_TRUE(box) << Screenshot("pondrel-no-box");
        Answer(box, button);
        WaitFor([&] { return !IsWindow(box.hwnd); });
    }
    HWND Edit() const { return GetDlgItem(page, txtSubFolder); }

    App app;
    HWND welcome = nullptr;
    HWND page = nullptr;
};

// Uninstal from the kit's folder through its page: Uninstal, Yes to the
// confirmation, OK to "Successfully removed", and its end.
inline void UninstallThroughThePage(const std::string& folder, const char* shot) {
    e2e::App uninstal(folder + "\\Uninstal.exe", folder);
    HWND page = uninstal.WaitWindow("Uninstal");
    ASSERT_TRUE(page) << e2e::Screenshot(shot);
    PostMessageA(GetDlgItem(page, 101), BM_CLICK, 0, 0);  // cmdUninstal
    e2e::Box confirm = uninstal.WaitBox();
    ASSERT_EQ(confirm.title, "Confirm uninstal");
    e2e::Answer(confirm, IDYES);
    e2e::WaitFor([&] { return !IsWindow(confirm.hwnd); });
    e2e::Box result = uninstal.WaitBox();
    EXPECT_EQ(result.title, "Successfully removed") << result.text;
    e2e::Answer(result, IDOK);
    ASSERT_TRUE(uninstal.WaitExit());
}

}  // namespace pondrel_e2e
