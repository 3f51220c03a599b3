#include "start_menu_page.h"

#include "common/file_tests.h"
#include "common/install_log_format.h"
#include "folder_name.h"

namespace pondrel {

namespace {

const MessageBoxSpec kIllegalCharactersBox{kIllegalCharactersText,
                                           "Illegal characters in folder name", Buttons::Ok,
                                           Icon::Error};
const MessageBoxSpec kOfferManualWayBox{"Would you prefer to create start Menu Shortcuts manually?",
                                        "Problem creating Start Menu folder", Buttons::YesNo,
                                        Icon::Question, true};
const MessageBoxSpec kConfirmManualWayBox{
    "Are you sure you wish to create Start Menu shortcuts manually?", "Confirm exit",
    Buttons::YesNo, Icon::None, true};
const MessageBoxSpec kExitWithoutShortcutBox{
    "Are you sure you wish to exit without creating start menu shortcuts?", "Are you sure?",
    Buttons::YesNo, Icon::Error, true};

constexpr int kFlashInterval = 200;
constexpr char kLogFatalText[] =
    "A fatal error occurred when creating the Instal Log. Cannot continue.";

const MessageBoxSpec kDeviceNameBox{kDeviceNameText, "Illegal folder name", Buttons::Ok,
                                    Icon::Error};

std::string Quoted(const std::string& name) {
    return "\"" + name + "\"";
}

std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// A path as Windows compares it: any case, without the trailing dots and blanks
// that it drops from a name, without a trailing backslash.
std::string Comparable(std::string path) {
    while (!path.empty() && (path.back() == '.' || path.back() == ' ' || path.back() == '\\')) {
        path.pop_back();
    }
    return Lower(std::move(path));
}

}  // namespace

StartMenuPage::StartMenuPage(Ports ports, InstallerState& state)
    : ports_(ports), state_(state), programFolder_(ports.system.ProgramFolder()) {}

void StartMenuPage::EnsureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    topmost = true;
    lblAlreadyExists = "Folder\r\nalready\r\nexists.";
}

void StartMenuPage::SetSubFolderText(const std::string& text) {
    EnsureLoaded();
    SubFolderChange(text);
}

// Change handling: a change that leaves the text as it was is no change.
void StartMenuPage::SubFolderChange(const std::string& text) {
    if (text == txtSubFolder.text) return;
    txtSubFolder.text = text;
    ShowFolderExists();
    if (std::string stripped = StripLeadingSpaces(text); stripped != text) {
        SubFolderChange(stripped);
    }
}

bool StartMenuPage::SubFolderKeyPress(char typed) const {
    return !IsIllegalFolderCharacter(typed);
}

std::string StartMenuPage::FolderPath() const {
    return state_.programsPath + "\\" + txtSubFolder.text;
}

std::string StartMenuPage::LogPath() const {
    return programFolder_ + "\\" + std::string(install_log::kFileName);
}

// The folder is, or holds, one that the shell keeps (Startup and the like): the
// kit's folder is removed with everything the log names in it.
bool StartMenuPage::ShellKeepsFolder() {
    const std::string folder = Comparable(FolderPath());
    for (const std::string& kept : ports_.system.ShellKeptFolders()) {
        const std::string path = Comparable(kept);
        if (path == folder || path.starts_with(folder + "\\")) return true;
    }
    return false;
}

void StartMenuPage::ShowFolderExists() {
    txtSubFolder.existsLook = FolderExists(ports_.fs, FolderPath());
    if (txtSubFolder.existsLook) {
        tmrFlashInterval = kFlashInterval;
    } else {
        tmrFlashInterval = 0;
        lblAlreadyExistsVisible = false;
    }
}

void StartMenuPage::FlashTimer() {
    lblAlreadyExistsVisible = !lblAlreadyExistsVisible;
    if (tmrFlashInterval == 0) lblAlreadyExistsVisible = false;
}

void StartMenuPage::UseDefaultFolderNameClick() {
    SetSubFolderText(state_.defaultFolderName);
}

// The first refused name gets the illegal-characters box; every later one also
// offers to leave and make the shortcuts by hand.
StartMenuPage::Validation StartMenuPage::ValidateFolderName(const std::string& name) {
    if (!HasIllegalFolderCharacter(name)) return Validation::Legal;
    ports_.boxes.Show(kIllegalCharactersBox);
    if (state_.nameRefusedBefore && ports_.boxes.Show(kOfferManualWayBox) == kAnswerYes) {
        return ports_.boxes.Show(kConfirmManualWayBox) == kAnswerYes ? Validation::ManualWay
                                                                     : Validation::Refused;
    }
    state_.nameRefusedBefore = true;
    return Validation::Refused;
}

Ending StartMenuPage::CreateShortcutClick() {
    switch (ValidateFolderName(txtSubFolder.text)) {
        case Validation::ManualWay:
            return Ending::End;
        case Validation::Refused:
            return Ending::Stay;
        case Validation::Legal:
            break;
    }
    const std::string name = txtSubFolder.text;
    const std::string path = FolderPath();
    if (IsDeviceName(name)) {
        ports_.boxes.Show(kDeviceNameBox);
        return Ending::Stay;
    }
    if (FolderExists(ports_.fs, path)) {
        ports_.boxes.Show(
            {"Start Menu folder " + Quoted(name) + " already exists. Cannot continue.",
             "Select only a unique folder path", Buttons::Ok, Icon::None});
        return Ending::Stay;
    }
    // Missing now, such a folder is made again by the shell, which puts its own
    // shortcuts in it.
    if (ShellKeepsFolder()) {
        ports_.boxes.Show({"Start Menu folder " + Quoted(name) +
                               " is a folder that Windows keeps. Please choose another name.",
                           "Select only a unique folder path", Buttons::Ok, Icon::None});
        return Ending::Stay;
    }
    if (ports_.boxes.Show({"Confirm to create Start Menu folder " + Quoted(name) + " ?",
                           "Confirm to create folder", Buttons::YesNo, Icon::None}) != kAnswerYes) {
        return Ending::Stay;
    }
    // Whether the log can take the records is known before anything is made.
    if (!ReportLogWrite(CheckLogSealable(ports_.fs, LogPath(), LongestShortcutRecords(state_, name),
                                         ports_.ansi))) {
        return Ending::End;
    }
    if (ErrorCode error = ports_.fs.TryMakeFolder(path)) {
        // A name Windows refuses (too long) or missing rights: say so and let
        // the user choose another name; nothing has been written.
        ports_.boxes.Show({"Unable to create the Start Menu folder " + Quoted(path) + ". " +
                               ports_.fs.ErrorText(error) + "\r\n\r\nPlease choose another name.",
                           "Cannot create folder", Buttons::Ok, Icon::Error});
        return Ending::Stay;
    }
    ports_.ui.Refresh();
    return CreateShortcuts();
}

Ending StartMenuPage::ExitWithoutShortcutClick() {
    if (ports_.boxes.Show(kExitWithoutShortcutBox) != kAnswerYes) return Ending::Stay;
    outOfSight = true;
    ports_.ui.Refresh();
    if (!ReportLogWrite(SealInstallLog(ports_.fs, LogPath()))) return Ending::End;
    return Finish();
}

Ending StartMenuPage::Terminate() {
    return Finish();
}

// Every outcome but Sealed gets its box and ends the program without finishing:
// the kit stays in place for another try.
bool StartMenuPage::ReportLogWrite(LogWriteResult result) {
    switch (result.outcome) {
        case LogWrite::Sealed:
            return true;
        case LogWrite::TooLong:
            ports_.boxes.Show(
                {"The install log is too long to be sealed: it may hold at most 99,989 "
                 "bytes before sealing. Cannot continue.",
                 "Error", Buttons::Ok, Icon::Error});
            return false;
        case LogWrite::AlreadySealed:
            ports_.boxes.Show(kAlreadyInstalledBox);
            return false;
        case LogWrite::NoHeader:
            ports_.boxes.Show({kLogFatalText, "Error", Buttons::Ok, Icon::Error});
            return false;
        case LogWrite::Failed:
            // Windows' reason tells a full disk from missing rights.
            ports_.boxes.Show(
                {std::string(kLogFatalText) + "\r\n\r\n" + ports_.fs.ErrorText(result.error),
                 "Error", Buttons::Ok, Icon::Error});
            return false;
    }
    return false;
}

}  // namespace pondrel
