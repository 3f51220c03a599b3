// A restore reads the five keys once the reset file is imported: a value the backup
// lacks that is still there stops it before any import, with a box of its own. The
// note keeps what was told, and the next start says it again.
#include <gtest/gtest.h>

#include "doubles/mirvane_doubles.h"

namespace {

const std::string kHkcuSettings =
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
const std::string kHklmSettings =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";
const std::string kHklm = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Internet Explorer";
const std::string kHkcu = "HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer";
const std::string kBackup = "230101000000";
const std::string kLabel = "01 Jan 23 at 00:00:00";

std::string Export(const std::string& lines) {
    return "REGEDIT4\r\n\r\n" + lines + "\r\n";
}

// The backup: the proxy off, and the version the system keeps.
void AddBackup(MirvaneRig& rig) {
    rig.AddBackup(kBackup, "before the proxy");
    rig.fs.AddFile(rig.Path(kBackup + "\\IE_hkcu_settings.dat"),
                   Export("[" + kHkcuSettings + "]\r\n\"ProxyEnable\"=dword:00000000\r\n"));
    rig.fs.AddFile(rig.Path(kBackup + "\\IEhklm.dat"),
                   Export("[" + kHklm + "]\r\n\"Version\"=\"11\"\r\n"));
}

// The registry since: a proxy set after the backup.
void SetProxy(FakeRegistry& registry) {
    registry.Import(ReadRegistryExport(Export("[" + kHkcuSettings +
                                              "]\r\n\"ProxyEnable\"=dword:00000001\r\n"
                                              "\"ProxyServer\"=\"evil:8080\"\r\n"))
                        .content);
    registry.Import(
        ReadRegistryExport(Export("[" + kHklm + "]\r\n\"Version\"=\"11\"\r\n")).content);
}

const std::string kNothingImported =
    " None of the backup was imported: the settings are as they were before, less what the "
    "reset could delete.";

TEST(RestoreResetTest, AResetThatLeftAValueTheBackupLacksIsToldAndTheNextStartSaysIt) {
    const struct {
        const char* what;
        std::function<void(FakeRegistry&)> arrange;
        std::string text;
    } cases[] = {
        {"a reset the editor did not make", [](FakeRegistry& r) { r.kept.insert(kHkcuSettings); },
         "The Internet Explorer keys could not be reset: the value \"ProxyServer\" of the key "
         "\"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\\r\nCurrentVersion\\Internet "
         "Settings\" is still there." +
             kNothingImported},
        {"the default value left, the rest gone",
         [](FakeRegistry& r) {
             r.Delete(kHkcuSettings);
             r.Set(kHkcuSettings, {"", false, kRegSz, std::string("x\0\0\0", 4)});
             r.kept.insert(kHkcuSettings);
         },
         "The Internet Explorer keys could not be reset: the default value of the key "
         "\"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\\r\nCurrentVersion\\Internet "
         "Settings\" is still there." +
             kNothingImported},
        {"a key that cannot be read",
         [](FakeRegistry& r) { r.unreadable[kHkcuSettings] = error_code::kAccessDenied; },
         "The Internet Explorer keys may not have been reset: the key "
         "\"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\\r\nCurrentVersion\\Internet "
         "Settings\" could not be read to check it: Access is denied." +
             kNothingImported},
    };
    for (const auto& c : cases) {
        MirvaneRig rig;
        AddBackup(rig);
        rig.core.Load();
        SetProxy(rig.editor.registry);
        c.arrange(rig.editor.registry);
        rig.Check(0);
        rig.ui.boxAnswers = {kAnswerOk, kAnswerNo};
        rig.core.InstallEarlierBackupClick();

        ASSERT_EQ(rig.ui.boxes.size(), 3u) << c.what;
        EXPECT_EQ(rig.ui.boxes[2].text, c.text) << c.what;
        EXPECT_EQ(rig.ui.boxes[2].icon, Icon::Error) << c.what;
        EXPECT_EQ(rig.editor.calls.size(), 1u) << c.what << ": the reset, no import";
        EXPECT_EQ(rig.c().tmrDone.interval, 0) << c.what;
        EXPECT_TRUE(rig.c().cmdExit.enabled) << c.what;
        EXPECT_EQ(rig.fs.Content(rig.Path("Restoring.txt")),
                  kBackup + "\r\n\r\nReported:\r\n" + c.text + "\r\n")
            << c.what;

        // The next start tells what was found, and offers to finish as before.
        MirvaneRig next;
        next.fs = rig.fs;
        next.ui.boxAnswers = {kAnswerNo};
        next.core.Load();
        ASSERT_EQ(next.ui.boxes.size(), 1u) << c.what;
        EXPECT_EQ(next.ui.boxes[0].text,
                  "A restore of the backup \"" + kLabel + "\" did not end as asked. " + c.text +
                      "\r\n\r\nFinish restoring \"" + kLabel +
                      "\" now? If you answer No, you will be asked again at the next start.")
            << c.what;
        EXPECT_EQ(next.ui.boxes[0].buttons, Buttons::YesNo);
        EXPECT_TRUE(next.editor.calls.empty()) << c.what;
        EXPECT_TRUE(next.fs.Has(next.Path("Restoring.txt"))) << c.what;
    }
}

// With a backup made just before, the failure offers it back, and the note keeps
// both backups for the next start.
TEST(RestoreResetTest, AResetThatLeftAValueOffersTheSettingsOfJustBefore) {
    MirvaneRig rig;
    AddBackup(rig);
    rig.core.Load();
    SetProxy(rig.editor.registry);
    rig.editor.registry.kept.insert(kHkcuSettings);
    rig.Check(0);
    rig.clock.now = {2023, 6, 1, 9, 0, 0};
    rig.ui.boxAnswers = {kAnswerOk, kAnswerYes, kAnswerNo};
    rig.core.InstallEarlierBackupClick();
    ASSERT_EQ(rig.ui.boxes.size(), 3u);
    const std::string told =
        "The Internet Explorer keys could not be reset: the value \"ProxyServer\" of the key "
        "\"HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\\r\nCurrentVersion\\Internet "
        "Settings\" is still there." +
        kNothingImported;
    EXPECT_EQ(rig.ui.boxes[2].text, told +
                                        "\r\n\r\nPut back the settings of just before the "
                                        "restore, from the backup \"01 Jun 23 at 09:00:00\"?");
    EXPECT_EQ(rig.fs.Content(rig.Path("Restoring.txt")),
              kBackup + "\r\n230601090000\r\nReported:\r\n" + told + "\r\n");
    EXPECT_EQ(rig.c().tmrDone.interval, 0);
}

// What a real machine does is no fault: a subkey only the system may delete stays,
// and so do the values of a key it keeps that the backup holds; Windows writes a
// value into a subkey as soon as the reset has ended.
TEST(RestoreResetTest, WhatTheSystemKeepsOrWritesBackIsNoFault) {
    MirvaneRig rig;
    AddBackup(rig);
    rig.core.Load();
    SetProxy(rig.editor.registry);
    FakeRegistry& registry = rig.editor.registry;
    registry.Set(kHklmSettings + "\\Zones\\3", {"1200", false, kRegDword, std::string(4, '\3')});
    registry.kept = {kHklmSettings + "\\Zones", kHklm};
    rig.editor.afterRunning = [&](const FakeRegistryEditor::Call& call) {
        if (call.commandLine.find("CleanIE.dat") == std::string::npos) return;
        registry.Set(kHkcuSettings + "\\Connections",
                     {"DefaultConnectionSettings", false, kRegBinary, "\x46"});
        registry.Set(kHkcu + "\\Main\\WindowsSearch",
                     {"Version", false, kRegSz, std::string(2, '\0')});
    };
    rig.Check(0);
    rig.ui.boxAnswers = {kAnswerOk, kAnswerNo};
    rig.core.InstallEarlierBackupClick();
    EXPECT_EQ(rig.ui.boxes.size(), 2u) << rig.ui.boxes.back().text;
    EXPECT_EQ(rig.editor.calls.size(), 6u);
    EXPECT_EQ(rig.c().tmrDone.interval, 1);
    EXPECT_FALSE(rig.fs.Has(rig.Path("Restoring.txt")));
    RegistryKeyContent settings;
    ASSERT_EQ(registry.ReadKey(kHkcuSettings, settings), 0u);
    EXPECT_EQ(settings.values.size(), 1u) << "the proxy server is gone";
}

}  // namespace
