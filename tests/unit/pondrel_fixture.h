#pragma once
#include <gtest/gtest.h>

#include "doubles/code_pages.h"
#include "doubles/pondrel_doubles.h"
#include "doubles/sealed_log.h"
#include "front_page.h"
#include "start_menu_page.h"

// One installer run against the doubles: a program folder with a script and an
// install log, the user's shell folders, and both pages.
struct Installer {
    EventLog events;
    MemoryFileSystem fs;
    ScriptedBoxes boxes{events};
    FakePondrelSystem system{events};
    ScriptedShellLinks links{events};
    RecordingUi ui{events};
    pondrel::Ports ports{fs, boxes, system, links, ui, WesternCodePage()};
    pondrel::InstallerState state;
    pondrel::StartMenuPage folderPage{ports, state};
    pondrel::FrontPage frontPage{ports, state, folderPage};

    const std::string folder = "C:\\Program Files\\Mirvane";
    const std::string programs = "C:\\users\\ann\\Start Menu\\Programs";
    const std::string log = folder + "\\Instal.log";
    const std::string packedLog = kLogHeader + "\r\nMirvane<Caption\r\nMirvane.exe<DeleteFile\r\n";

    Installer() {
        fs.AddFolder(folder);
        fs.AddFolder(programs);
        fs.AddFolder("C:\\users\\ann\\Desktop");
        fs.AddFolder("C:\\Temp");
        fs.AddFolder("C:\\Windows\\Temp");
        fs.AddFile(folder + "\\Pondrel.exe");
        fs.AddFile(folder + "\\Stkit432.dll");
        fs.AddFile(log, packedLog);
    }

    // Main with this script; the welcome page is then up unless start-up ended.
    pondrel::Ending Start(const std::string& script) {
        fs.AddFile(folder + "\\Links.lst", script);
        return pondrel::Main(ports, frontPage);
    }

    // Start-up with the script, then the welcome page's button.
    void OpenFolderPage(const std::string& script) {
        ASSERT_EQ(Start(script), pondrel::Ending::Stay);
        frontPage.CreateLinkClick();
        events.clear();
    }

    // The folder page with this name, confirmed: the shortcuts are made.
    pondrel::Ending CreateIn(const std::string& name, const std::string& script) {
        OpenFolderPage(script);
        folderPage.SubFolderChange(name);
        boxes.answers = {kAnswerYes};
        boxes.shown.clear();
        return folderPage.CreateShortcutClick();
    }
    int CallsFor(const std::string& name) const {
        int count = 0;
        for (const auto& call : links.calls) count += call.linkName == name;
        return count;
    }
    // The title of the last box shown.
    std::string Outcome() const { return boxes.shown.empty() ? "" : boxes.shown.back().title; }
};

struct InstallerFixture : ::testing::Test, Installer {};
