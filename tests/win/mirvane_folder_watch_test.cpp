// The watch of the program folder on the real Windows (here Wine): what other
// programs do in the folder and in its backup folders is reported by name.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "e2e/driver.h"
#include "mirvane/win/folder_watch.h"

using namespace mirvane;

namespace {

// What the watch reports within a few seconds, gathered over several looks.
FolderWatch::Changes Gather(FolderWatch& watch, const std::vector<std::string>& expected) {
    FolderWatch::Changes all;
    for (int i = 0; i < 100; ++i) {
        FolderWatch::Changes now = watch.Take();
        all.any = all.any || now.any;
        all.all = all.all || now.all;
        for (auto& name : now.names) {
            if (std::find(all.names.begin(), all.names.end(), name) == all.names.end()) {
                all.names.push_back(name);
            }
        }
        bool seen = std::all_of(expected.begin(), expected.end(), [&](const std::string& name) {
            return std::find(all.names.begin(), all.names.end(), name) != all.names.end();
        });
        if (all.all || (all.any && seen)) break;
        Sleep(50);
    }
    return all;
}

TEST(FolderWatchTest, NamesTheFoldersMadeRemovedOrChangedInsideAndOnlyThose) {
    e2e::TempFolder folder;
    folder.MakeFolder("230101000000");
    folder.MakeFolder("230102000000");
    FolderWatch watch;
    ASSERT_TRUE(watch.Start(folder.path()));
    EXPECT_FALSE(watch.Take().any) << "nothing changed yet";

    folder.MakeFolder("230103000000");              // made
    e2e::RemoveTree(folder / "230102000000");       // removed
    folder.Write("230101000000\\IEhkcu.dat", "x");  // a file inside another
    FolderWatch::Changes changes = Gather(watch, {"230103000000", "230102000000"});
    ASSERT_TRUE(changes.any);
    EXPECT_FALSE(changes.all);
    std::sort(changes.names.begin(), changes.names.end());
    // Windows names the folder the file went into too; Wine watches only the
    // folder's own names.
    std::vector<std::string> withInside = {"230101000000", "230102000000", "230103000000"};
    std::vector<std::string> without = {"230102000000", "230103000000"};
    EXPECT_TRUE(changes.names == withInside || changes.names == without)
        << ::testing::PrintToString(changes.names);
    EXPECT_TRUE(watch.Watching());
    EXPECT_FALSE(watch.Take().any) << "each change is reported once";
}

}  // namespace
