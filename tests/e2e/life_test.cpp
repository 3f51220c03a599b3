// One installation's whole life, as a user lives it: a packed kit is copied,
// Pondrel makes the shortcuts, Mirvane backs up, restores and deletes, and
// Uninstal takes the kit away. Each step prints one line and leaves a screenshot
// (life-NN-*.bmp); ./run shows them as one contact sheet.
#include "e2e/life.h"

using namespace e2e;

namespace {

TEST(LifeTest, PackInstallBackUpRestoreDeleteUninstall) {
    Life life({"life", "Life Kit", "Life Tools", "Life Mirvane", "after the change"});
    ASSERT_NO_FATAL_FAILURE(life.Pack());
    ASSERT_NO_FATAL_FAILURE(life.Install());
    ASSERT_NO_FATAL_FAILURE(life.BackUp());
    ASSERT_NO_FATAL_FAILURE(life.RestoreAndDelete());
    ASSERT_NO_FATAL_FAILURE(life.Uninstall());
    life.CheckNothingLeft();
}

}  // namespace
