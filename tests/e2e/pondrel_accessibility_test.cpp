// What a screen reader learns of the installer's "Use Default Folder Name" link,
// asked from another process the way one asks.
#include "e2e/accessible_reader.h"
#include "pondrel_e2e.h"

using namespace accessible_reader;
using namespace pondrel_e2e;

namespace {

// The link is asked through its accessible object, then its default action is tried twice: refused
// while the page's question box is up, and honoured once that box is answered.
TEST(AccessibleLinkTest, TheDefaultFolderLinkIsALinkWhoseDefaultActionClicksIt) {
    ComApartment apartment;
    Kit kit("Mirvane.exe<StartMenu>Mirvane\r\nKit Tools<StartMenuFolder\r\n");
    Installer installer(kit);
    ASSERT_TRUE(installer.welcome) << Screenshot("a11y-link-nowelcome");
    ASSERT_TRUE(installer.OpenFolderPage()) << Screenshot("a11y-link-nopage");
    HWND link = GetDlgItem(installer.page, lblUseDefaultFolderName);

    Com<IAccessible> object;
    ASSERT_EQ(ClientObject(link, object), S_OK);
    EXPECT_EQ(RoleOf(object.get()), ROLE_SYSTEM_LINK);
    EXPECT_EQ(NameOf(object.get()), "Use Default Folder Name");
    EXPECT_EQ(ActionOf(object.get()), "Click");
    EXPECT_TRUE(StateOf(object.get()) & STATE_SYSTEM_LINKED);

    // Not while the page waits for an answer.
    Press(installer.page, cmdNO);
    Box box = installer.app.WaitBox();
    ASSERT_TRUE(box) << Screenshot("a11y-link-nobox");
    // Text typed while the box is up lets the check below show that the refused action did not
    // bring the default name back.
    SetText(installer.Edit(), "Typed Meanwhile");
    EXPECT_EQ(object->accDoDefaultAction(Child(CHILDID_SELF)), E_FAIL);
    EXPECT_TRUE(Handled(GetDlgItem(installer.page, cmdExit)));
    EXPECT_EQ(Text(installer.Edit()), "Typed Meanwhile");
    // Answering No leaves the installer running on the folder page, ready for the second try.
    installer.AnswerBox(IDNO);

    SetText(installer.Edit(), "Something Else");
    // Waiting until the new text has landed means any later "Kit Tools" can only come from the
    // default action.
    ASSERT_TRUE(WaitFor([&] { return Text(installer.Edit()) == "Something Else"; }));
    EXPECT_EQ(object->accDoDefaultAction(Child(CHILDID_SELF)), S_OK);
    // "Kit Tools" is the name the kit's script proposes in its StartMenuFolder line.
    EXPECT_TRUE(WaitFor([&] { return Text(installer.Edit()) == "Kit Tools"; }))
        << "the script's proposal is back, as after a click";
}

}  // namespace
