#pragma once
#include <string>
#include <vector>

// The state of frmKeldor's controls as plain values. The core changes them; the
// window mirrors them onto the real controls.

struct Button {
    std::string caption;
    bool enabled = true;
    bool visible = true;
    bool operator==(const Button&) const = default;
};

// A shown picture that takes one of the two looks of its picture pair.
enum class Look { Enabled = 0, Disabled = 1 };
struct Picture {
    Look look = Look::Enabled;
    bool visible = true;
    bool operator==(const Picture&) const = default;
};

// One change of the list since the window last showed it. An insert carries its
// text and mark, so that the edits replay in order whatever came after them.
struct ListEdit {
    enum class Kind { Insert, Remove, Check };
    Kind kind;
    int index;
    bool checked = false;
    std::string text;
};

// What changed in the list since the window last mirrored it, so that a change of
// one entry costs the window one entry, whatever the list's length. Bookkeeping,
// not state: two lists with the same entries are equal whatever their journals.
struct ListChanges {
    bool reset = true;  // the window shows the whole list anew
    std::vector<ListEdit> edits;
    void Clear() {
        reset = false;
        edits.clear();
    }
    bool operator==(const ListChanges&) const { return true; }
};

// The list with a check box per entry. Commands change it through the members
// below, which keep its journal.
struct CheckList {
    std::vector<std::string> items;
    std::vector<bool> checked;  // parallel to items
    // Parallel to items: the backup folder each entry stands for. Commands act on
    // it, never on the label turned back, which a locale's month names can garble.
    std::vector<std::string> folders;
    int current = -1;  // the highlighted entry, -1 for none
    bool visible = true;
    ListChanges changes;

    int CheckedCount() const;
    // The entry that stands for a backup folder, -1 for none.
    int IndexOf(const std::string& folder) const;
    void Insert(int index, const std::string& label, const std::string& folder);
    void Append(const std::string& label, const std::string& folder) {
        Insert(static_cast<int>(items.size()), label, folder);
    }
    void Remove(int index);
    void SetChecked(int index, bool mark);
    // Empties the list; the window then shows it anew as a whole.
    void Clear();
    bool operator==(const CheckList&) const = default;
};

struct TextBox {
    std::string text;
    bool visible = true;
    bool operator==(const TextBox&) const = default;
};

// A timer is stopped while its interval is 0.
struct Timer {
    int interval = 0;
    bool operator==(const Timer&) const = default;
};

enum class Focus { Unchanged, Dummy, List };
enum class Pointer { Normal, Hourglass };

struct KeldorControls {
    std::string caption = "Mirvane";

    Picture imgArrowTwistRight{Look::Enabled};
    Button cmdCreateNewBackup{"&Backup Current IE settings"};
    Picture imgArrowDoBackup{Look::Enabled};
    CheckList lstPreviousFolders;
    TextBox txtFreeText;
    bool lblDoHighlightVisible = true;
    bool picDoneVisible = false;  // the done panel over the list, label and note
    Picture imgArrowInsert{Look::Disabled};
    Button cmdInstallEarlierBackup{"&Install selected backup", false};
    Picture imgArrowTwistUp{Look::Disabled};
    Picture imgArrowDoDumpRight{Look::Disabled};
    Button cmdDeletePrevious{"&Delete selected backups", false};
    Picture imgArrowTrash{Look::Disabled};
    Picture imgTrashCan{Look::Disabled};
    Button cmdExit{"&End"};
    // The computer picture: index 0 of imgComputerDone is the screen, index 1 the
    // green DONE burst.
    int imgComputer = 0;

    Timer tmrBackedUp;
    Timer tmrDone;

    Pointer pointer = Pointer::Normal;
    // Where the keyboard focus was last sent; the window applies it and resets it
    // to Unchanged.
    Focus focus = Focus::Unchanged;

    // The three groups: a button with its pictures, enabled or greyed together.
    void SetBackupGroup(bool enabled);
    void SetInstallGroup(bool enabled);
    void SetDeleteGroup(bool enabled);

    bool operator==(const KeldorControls&) const = default;
};
