// What a screen reader learns of Mirvane's window, asked from another process the
// way one asks: the check list with its entries and marks, and the pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "e2e/accessible_reader.h"
#include "e2e/mirvane_e2e.h"

using namespace e2e;
using namespace mirvane_e2e;
using namespace accessible_reader;

namespace {

// One list entry as either side reports it: its text and its check mark. The defaulted == lets
// whole lists from the list box and from the reader be compared in one assertion.
struct Entry {
    std::string name;
    bool checked;
    bool operator==(const Entry&) const = default;
};

// Prints an entry as "[x] name" or "[ ] name", so a failed comparison of two lists shows each
// entry's mark.
std::ostream& operator<<(std::ostream& out, const Entry& entry) {
    return out << (entry.checked ? "[x] " : "[ ] ") << entry.name;
}

// The entries as the list box holds them, and as a screen reader reads them.
std::vector<Entry> Shown(HWND list) {
    std::vector<Entry> entries;
    // List box indexes start at 0, so entry i here is accessible child i + 1 in Read.
    auto items = ListItems(list);
    for (std::size_t i = 0; i < items.size(); ++i)
        entries.push_back({items[i], ListChecked(list, static_cast<int>(i))});
    return entries;
}

// Child 0 is the list itself (CHILDID_SELF), so the entries are children 1 to count.
std::vector<Entry> Read(IAccessible* list) {
    std::vector<Entry> entries;
    long count = 0;
    // If the count cannot be read the result is empty, which then differs from any non-empty Shown
    // list.
    if (FAILED(list->get_accChildCount(&count))) return entries;
    for (long child = 1; child <= count; ++child) {
        entries.push_back(
            {NameOf(list, child), (StateOf(list, child) & STATE_SYSTEM_CHECKED) != 0});
    }
    return entries;
}

// Three backups, none checked, the last current.
class AccessibleListTest : public ::testing::Test {
  protected:
    // The test expects the entries in this order: child 1 is labelled with the first stamp, and
    // child 3 is the current one.
    void SetUp() override {
        folder.CopyKitFile("Mirvane.exe");
        WriteBackup(folder, "230115143022", "first");
        WriteBackup(folder, "230220091500", "second");
        WriteBackup(folder, "230301120000", "third");
    }
    // Members are built in declaration order and destroyed in reverse, so the COM apartment exists
    // before the folder and outlives it, and everything the test body creates.
    ComApartment apartment;
    TempFolder folder;
};

TEST_F(AccessibleListTest, ReadsEntriesAndMarksSetByKeyAndByTheDefaultAction) {
    App app(folder / "Mirvane.exe", folder.path());
    HWND window = app.WaitWindow(kCaption);
    ASSERT_TRUE(window) << Screenshot("a11y-list-nowindow");
    HWND list = List(window);
    // Hears every event from EVENT_OBJECT_FOCUS to EVENT_OBJECT_STATECHANGE in the app's process.
    // It is made before any key is pressed so no event is missed.
    Hook hook(app.pid(), EVENT_OBJECT_FOCUS, EVENT_OBJECT_STATECHANGE);
    ASSERT_TRUE(hook);

    Com<IAccessible> object;
    ASSERT_EQ(ClientObject(list, object), S_OK);
    EXPECT_EQ(RoleOf(object.get()), ROLE_SYSTEM_LIST);
    // The lists are compared whole first; the count and names are checked only after both sides
    // agree.
    ASSERT_EQ(Read(object.get()), Shown(list));
    ASSERT_EQ(Read(object.get()).size(), 3u);
    EXPECT_EQ(NameOf(object.get(), 1), Label("230115143022"));
    for (long child : {1, 2, 3}) {
        EXPECT_EQ(RoleOf(object.get(), child), ROLE_SYSTEM_LISTITEM);
        EXPECT_EQ(ActionOf(object.get(), child), "Check");
        long state = StateOf(object.get(), child);
        EXPECT_TRUE(state & STATE_SYSTEM_SELECTABLE) << child;
        // Only child 3 is selected, since the third backup is the current one.
        EXPECT_EQ((state & STATE_SYSTEM_SELECTED) != 0, child == 3) << "the current entry";
    }

    // Where an entry is, and which entry is at a point, as a reader's highlight and
    // the mouse ask; moving from entry to entry within the list.
    RECT item{};
    // wParam 1 is zero-based, so this is the second entry: accessible child 2. MapWindowPoints
    // converts the rect's two corners from list-client to screen coordinates, which accLocation
    // uses.
    SendMessageA(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&item), 2);
    long left = 0, top = 0, width = 0, height = 0;
    EXPECT_EQ(object->accLocation(&left, &top, &width, &height, Child(2)), S_OK);
    RECT located{left, top, left + width, top + height};
    EXPECT_TRUE(EqualRect(&located, &item));
    VARIANT at;
    VariantInit(&at);
    // The centre of the rect located for child 2 must hit-test back to child 2, returned as a
    // VT_I4.
    EXPECT_EQ(object->accHitTest(left + width / 2, top + height / 2, &at), S_OK);
    EXPECT_EQ(at.vt, VT_I4);
    EXPECT_EQ(at.lVal, 2);
    // From 0 (the list itself), first and last child give 1 and 3. NEXT from 3 and PREVIOUS from 1
    // step off the ends, so the expected result is S_FALSE with no child, written as -1.
    for (auto [from, direction, to] : {std::tuple{0L, NAVDIR_FIRSTCHILD, 1L},
                                       {0L, NAVDIR_LASTCHILD, 3L},
                                       {1L, NAVDIR_NEXT, 2L},
                                       {2L, NAVDIR_PREVIOUS, 1L},
                                       {3L, NAVDIR_NEXT, -1L},
                                       {1L, NAVDIR_PREVIOUS, -1L}}) {
        VARIANT end;
        VariantInit(&end);
        HRESULT hr = object->accNavigate(direction, Child(from), &end);
        EXPECT_EQ(to < 0 ? S_FALSE : S_OK, hr) << from << " " << direction;
        // Any variant that is not VT_I4 maps to -1, so an end of list compares equal to a "to" of
        // -1.
        EXPECT_EQ(end.vt == VT_I4 ? end.lVal : -1L, to) << from << " " << direction;
    }
    Com<IDispatch> parent;
    EXPECT_EQ(object->get_accParent(reinterpret_cast<IDispatch**>(parent.put())), S_OK);
    EXPECT_TRUE(parent.get());

    // By key: the first entry made current, then Space.
    ASSERT_TRUE(BringToFront(window));
    ClickText(window, 0);
    ASSERT_TRUE(WaitFor([&] { return ListCurrent(list) == 0; }));
    // Moving through the entries tells where the keyboard is.
    PressKey(list, VK_DOWN);
    ASSERT_TRUE(WaitFor([&] { return ListCurrent(list) == 1; }));
    // The focus event names the child by index + 1: entry 1 is child 2.
    EXPECT_TRUE(PumpUntil([&] { return HeardOf({EVENT_OBJECT_FOCUS, list, OBJID_CLIENT, 2}); }));
    PressKey(list, VK_UP);
    ASSERT_TRUE(WaitFor([&] { return ListCurrent(list) == 0; }));
    EXPECT_TRUE(PumpUntil([&] { return HeardOf({EVENT_OBJECT_FOCUS, list, OBJID_CLIENT, 1}); }));
    // Both arrow moves have been pumped, so a mark event for child 1 would already have arrived by
    // now.
    EXPECT_FALSE(HeardOf({EVENT_OBJECT_STATECHANGE, list, OBJID_CLIENT, 1})) << "moving is no mark";
    PressKey(list, VK_SPACE);
    ASSERT_TRUE(WaitFor([&] { return ListChecked(list, 0); }));
    EXPECT_EQ(Read(object.get()), Shown(list));
    EXPECT_TRUE(StateOf(object.get(), 1) & STATE_SYSTEM_CHECKED);
    EXPECT_TRUE(StateOf(object.get(), 1) & STATE_SYSTEM_FOCUSED)
        << "the current entry has the keys";
    EXPECT_EQ(ActionOf(object.get(), 1), "Uncheck");
    VARIANT focus;
    VariantInit(&focus);
    // The focused child comes back as VT_I4 1, which is the entry Space just marked.
    EXPECT_EQ(object->get_accFocus(&focus), S_OK);
    EXPECT_EQ(focus.vt, VT_I4);
    EXPECT_EQ(focus.lVal, 1);
    EXPECT_TRUE(PumpUntil([&] {
        return HeardOf({EVENT_OBJECT_STATECHANGE, list, OBJID_CLIENT, 1});
    })) << "the hook hears the mark change";

    // By the default action: the same event as Space, so the buttons follow.
    EXPECT_EQ(object->accDoDefaultAction(Child(3)), S_OK);
    ASSERT_TRUE(WaitFor([&] { return ListChecked(list, 2); }));
    EXPECT_EQ(Read(object.get()), Shown(list));
    EXPECT_EQ(ActionOf(object.get(), 3), "Uncheck");
    // Entries 1 and 3 are now marked. With two marks, restore is off and delete is on.
    EXPECT_TRUE(WaitFor([&] { return InstallGroupDisabled(window) && DeleteGroupEnabled(window); }))
        << "two marks: delete only";
    EXPECT_TRUE(PumpUntil([&] {
        return HeardOf({EVENT_OBJECT_STATECHANGE, list, OBJID_CLIENT, 3});
    }));
    // Unmarking child 1 leaves one mark, on the third entry, so both the install and delete groups
    // are enabled.
    EXPECT_EQ(object->accDoDefaultAction(Child(1)), S_OK);
    ASSERT_TRUE(WaitFor([&] { return !ListChecked(list, 0); }));
    EXPECT_EQ(Read(object.get()), (std::vector<Entry>{{Label("230115143022"), false},
                                                      {Label("230220091500"), false},
                                                      {Label("230301120000"), true}}));
    EXPECT_TRUE(WaitFor([&] { return InstallGroupEnabled(window) && DeleteGroupEnabled(window); }));

    // While a command waits for an answer, the marks stay as the command found them.
    Press(window, keldor_id::cmdInstallEarlierBackup);
    Box box = app.WaitBox();
    ASSERT_TRUE(box) << Screenshot("a11y-list-nobox");
    EXPECT_EQ(object->accDoDefaultAction(Child(1)), E_FAIL);
    EXPECT_TRUE(Handled(GetDlgItem(window, keldor_id::cmdExit)));
    EXPECT_FALSE(ListChecked(list, 0));
    Answer(box, IDCANCEL);
    // Waits for the box to go and the window to be enabled again, so the calls that follow see the
    // idle window.
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(box.hwnd) && IsWindowEnabled(window); }));

    // Children that are not there are refused.
    EXPECT_EQ(object->accDoDefaultAction(Child(4)), E_INVALIDARG);
    EXPECT_EQ(object->accDoDefaultAction(Child(-1)), E_INVALIDARG);

    Press(window, keldor_id::cmdExit);
    EXPECT_TRUE(app.WaitExit());
}

// Whether a picture is hidden from a screen reader: it answers, without a name
// and with the invisible state.
bool HiddenFromReaders(HWND picture) {
    Com<IAccessible> object;
    // A picture without a client object does not count as hidden.
    if (ClientObject(picture, object) != S_OK) return false;
    return NameOf(object.get()).empty() && (StateOf(object.get()) & STATE_SYSTEM_INVISIBLE);
}

std::string PictureName(HWND picture) {
    Com<IAccessible> object;
    // This text never equals "DONE" or "", so a missing object fails every name check made against
    // it.
    if (ClientObject(picture, object) != S_OK) return "(no object)";
    return NameOf(object.get());
}

TEST_F(AccessibleListTest, ANewBackupRefillsTheListAndTheDonePictureIsNamedWhileItShows) {
    using namespace keldor_id;
    App app(folder / "Mirvane.exe", folder.path());
    HWND window = app.WaitWindow(kCaption);
    ASSERT_TRUE(window) << Screenshot("a11y-refill-nowindow");
    HWND list = List(window);
    // The done picture is a child of the picDone panel, so it is looked up in two steps.
    HWND done = GetDlgItem(GetDlgItem(window, picDone), imgDone);

    for (int id : {imgLogo, imgComputer, imgArrowTwistRight, imgArrowDoBackup, imgArrowInsert,
                   imgArrowTwistUp, imgArrowDoDumpRight, imgArrowTrash, imgTrashCan}) {
        EXPECT_TRUE(HiddenFromReaders(GetDlgItem(window, id))) << id;
    }
    EXPECT_TRUE(HiddenFromReaders(done)) << "the DONE picture is not there while hidden";
    EXPECT_EQ(PictureName(GetDlgItem(window, imgTitle)),
              "Backup & Restore Internet Explorer Settings");

    // Only reorder events are heard. The hook is set before the backup so the list's refill cannot
    // be missed.
    Hook hook(app.pid(), EVENT_OBJECT_REORDER, EVENT_OBJECT_REORDER);
    Press(window, cmdCreateNewBackup);
    HWND box = app.WaitWindow("Add a reference note");
    ASSERT_TRUE(box) << Screenshot("a11y-refill-nobox");
    // Accepts the note box with its default note, which starts the backup.
    Press(box, IDOK);
    // While the done panel shows, its picture is named; then the list is back.
    // A sample counts only when the panel did not come or go while it was read.
    struct Sample {
        // Values: 1 shown, 0 hidden, -1 when the panel came or went during the read.
        int shown;  // 1 shown, 0 hidden, -1 changing
        std::string name;
        bool operator==(const Sample&) const = default;
    };
    auto seen = Observe(
        [&] {
            bool before = IsShown(window, picDone);
            std::string name = PictureName(done);
            bool after = IsShown(window, picDone);
            // If visibility differs before and after the read, the name cannot be tied to either
            // state, so the sample is marked -1.
            return Sample{before == after ? int(after) : -1, name};
        },
        [&](const std::vector<Sample>& states) {
            bool came = std::any_of(states.begin(), states.end(),
                                    [](const Sample& s) { return s.shown == 1; });
            return came && states.back().shown == 0;
        },
        30000);
    // At least one stable sample must have the panel shown and the name DONE.
    EXPECT_NE(std::find(seen.begin(), seen.end(), Sample{1, "DONE"}), seen.end());
    // Every stable sample must agree with its state. For example, {0, "DONE"} fails; -1 samples
    // are skipped.
    for (const auto& [shown, name] : seen) {
        if (shown >= 0) {
            EXPECT_EQ(name, shown ? "DONE" : "");
        }
    }

    EXPECT_TRUE(PumpUntil([&] {
        return HeardOf({EVENT_OBJECT_REORDER, list, OBJID_CLIENT, CHILDID_SELF});
    })) << "the refilled list is announced";
    Com<IAccessible> object;
    ASSERT_EQ(ClientObject(list, object), S_OK);
    // Four entries: the three from SetUp plus the one just made.
    ASSERT_EQ(Read(object.get()).size(), 4u);
    EXPECT_EQ(Read(object.get()), Shown(list));

    Press(window, cmdExit);
    EXPECT_TRUE(app.WaitExit());
}

TEST(AccessibleComputerTest, TheComputerIsNamedDoneOnlyWhileItShowsTheBurst) {
    using namespace keldor_id;
    // There is no fixture here, so the folder holds no backups and the app makes one itself before
    // its window appears.
    ComApartment apartment;
    TempFolder folder;
    folder.CopyKitFile("Mirvane.exe");
    App app(folder / "Mirvane.exe", folder.path());
    HWND window = app.WaitWindow(kCaption);  // after the first backup, made at start-up
    ASSERT_TRUE(window) << Screenshot("a11y-computer-nowindow");
    HWND computer = GetDlgItem(window, imgComputer);
    EXPECT_TRUE(HiddenFromReaders(computer));

    // Checked through the reader, restored without a backup first.
    Com<IAccessible> object;
    ASSERT_EQ(ClientObject(List(window), object), S_OK);
    // Child 1 is that start-up backup. Marking it through the reader enables the install group
    // checked next.
    ASSERT_EQ(object->accDoDefaultAction(Child(1)), S_OK);
    ASSERT_TRUE(WaitFor([&] { return InstallGroupEnabled(window); }));
    // IDNO answers the question so the restore runs without a backup first.
    ASSERT_TRUE(StartRestore(app, window, IDNO)) << Screenshot("a11y-computer-nobox");

    // A sample counts only when the look did not change while it was read.
    struct Sample {
        // The test requires the name DONE when the look is 1 and an empty name for any other
        // stable look. -1 means the look changed during the read.
        int look;  // -1 changing
        std::string name;
        bool operator==(const Sample&) const = default;
    };
    auto seen = Observe(
        [&] {
            int before = PictureLook(window, imgComputer);
            std::string name = PictureName(computer);
            int after = PictureLook(window, imgComputer);
            return Sample{before == after ? after : -1, name};
        },
        [](const std::vector<Sample>& states) {
            bool came = std::any_of(states.begin(), states.end(),
                                    [](const Sample& s) { return s.look == 1; });
            // Stops once look 1 (the burst) has been seen and the latest stable sample is back at
            // look 0.
            return came && states.back().look == 0;
        },
        30000);
    EXPECT_NE(std::find(seen.begin(), seen.end(), Sample{1, "DONE"}), seen.end());
    for (const auto& [look, name] : seen) {
        if (look >= 0) {
            EXPECT_EQ(name, look == 1 ? "DONE" : "");
        }
    }
    // After the burst the computer picture is hidden from readers again, as it was before the
    // restore.
    EXPECT_TRUE(HiddenFromReaders(computer));

    Press(window, cmdExit);
    EXPECT_TRUE(app.WaitExit());
}
}  // namespace
