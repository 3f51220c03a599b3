// Finish: best effort throughout. Each step that fails is skipped and the next one
// runs; the program always reaches its end.
#include "common/eraseme_batch.h"
#include "common/file_tests.h"
#include "installer_batch.h"
#include "start_menu_page.h"

namespace pondrel {

namespace {

constexpr const char* kKitFiles[] = {"\\VB6Test.bat", "\\VB6Test.pif", "\\Installation Aborted",
                                     "\\Links.lst"};

}  // namespace

Ending StartMenuPage::Finish() {
    if (finished_) return Ending::End;
    finished_ = true;
    for (const char* file : kKitFiles) ports_.fs.DeleteFiles(programFolder_ + file);

    // A test that fails lets the line it guards through: the bare name.
    const bool bareLibrary = TryFileExists(ports_.fs, programFolder_ + "\\stkit432").value_or(true);
    std::string temp = ports_.system.EnvironmentVariable("Temp");
    if (temp.empty()) temp = ports_.system.SystemTempFolder();

    // cmd reads the batch in the OEM code page. A path that cannot be written there
    // as it is would make the batch delete something else, or run part of the name.
    auto oemFolder = ports_.system.ToOem(programFolder_);
    auto oemTemp = ports_.system.ToOem(temp);
    if (!oemFolder || !oemTemp || BreaksBatchLine(*oemFolder) || BreaksBatchLine(*oemTemp)) {
        return RemoveByHand("");
    }
    // del skips read-only, hidden and system files, and an executable the user may
    // not delete stays: either would keep the batch's loop going for ever.
    const std::string exe = programFolder_ + "\\Pondrel.exe";
    auto attributes = ports_.fs.Attributes(exe);
    if (!attributes ||
        !ports_.fs.SetAttributes(
            exe, *attributes & ~(attr::kReadOnly | attr::kHidden | attr::kSystem)) ||
        !ports_.system.SelfRemovable()) {
        return RemoveByHand(", with administrator rights");
    }
    const std::string batch = temp + "\\" + std::string(kEraseMeBatchName);
    if (ports_.fs.WriteFile(batch, InstallerBatch(*oemFolder, *oemTemp, bareLibrary))) {
        ports_.system.StartHidden(batch);
    }
    visible = false;
    return Ending::End;
}

Ending StartMenuPage::RemoveByHand(const char* how) {
    ports_.boxes.Show(
        {"The installer could not remove itself. Please delete Pondrel.exe and "
         "Stkit432.dll from the program folder by hand" +
             std::string(how) + ":\r\n" + programFolder_,
         "Remove by hand", Buttons::Ok, Icon::Warning});
    return Ending::End;
}

}  // namespace pondrel
