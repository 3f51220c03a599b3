// Finish: best effort throughout. Each step that fails is skipped and the next one
// runs; the program always reaches its end.
#include "common/file_tests.h"
#include "common/self_removal.h"
#include "start_menu_page.h"

namespace pondrel {

namespace {

constexpr const char* kKitFiles[] = {"\\VB6Test.bat", "\\VB6Test.pif", "\\Installation Aborted",
                                     "\\Links.lst"};

}  // namespace

Ending StartMenuPage::Finish() {
    if (finished_) return Ending::End;
    finished_ = true;
    for (const char* file : kKitFiles) ports_.fs.TryRemoveFile(programFolder_ + file);

    // A test that fails lets the line it guards through: the bare name.
    const bool bareLibrary = TryFileExists(ports_.fs, programFolder_ + "\\stkit432").value_or(true);
    const SelfRemovalPlan plan = PlanSelfRemoval(
        ports_.fs, ports_.system, programFolder_,
        bareLibrary ? EraseMe::InstallerBareLibrary : EraseMe::Installer, kGiveUpAfterTwoMinutes);
    switch (plan.outcome) {
        case SelfRemovalPlan::Outcome::Unwritable:
            return RemoveByHand("");
        case SelfRemovalPlan::Outcome::NeedsRights:
            return RemoveByHand(", with administrator rights");
        case SelfRemovalPlan::Outcome::Batch:
            // A full or missing Temp, or a batch that cannot be started.
            if (!StartSelfRemoval(ports_.fs, ports_.system, plan)) return RemoveByHand("");
            break;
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
