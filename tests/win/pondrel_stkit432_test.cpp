/*
 * Checks the kit's shortcut routines by loading Stkit432.dll from the built kit, calling its
 * exported functions by name, and reading each shortcut they make back through the shell's
 * IShellLinkA interface. The fixture builds a temporary program folder holding an empty
 * Mirvane.exe target and a Start Menu subfolder named after the process, and its tear-down removes
 * both along with any desktop shortcuts a test has recorded. The tests compare folder listings
 * taken before and after each call, so they show exactly which shortcut appeared or that nothing
 * was written anywhere. Name buffers either end at an inaccessible page or are followed by guard
 * bytes, so a read or write past the given size is caught.
 */
#include <gtest/gtest.h>
#include <objbase.h>
#include <shlobj.h>
#include <windows.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/win/unique_handle.h"
#include "e2e/driver.h"
#include "e2e/what_stays.h"
#include "support/shell_link.h"

// Stkit432.dll as the installer uses it: loaded from the built kit and called by
// name, its shortcuts read back through the shell.

namespace {

using e2e::Exists;
using e2e::Get;
using e2e::KitFile;
using e2e::Put;

using CreateShellLink = int(WINAPI*)(const char*, char*, const char*, const char*);

// Returns an empty string when the shell cannot resolve the folder, and SetUp asserts against
// that; the buffer is MAX_PATH characters, as SHGetFolderPathA requires.
std::string ShellFolder(int csidl) {
    char path[MAX_PATH];
    if (FAILED(SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) return {};
    return path;
}

// Cuts at the last backslash, so "C:\a\b" gives "C:\a"; a path without a backslash comes back
// whole, because substr(0, npos) keeps everything.
std::string Parent(const std::string& path) {
    return path.substr(0, path.find_last_of('\\'));
}

// The set includes "." and ".." for a real folder, and it is empty when the folder is missing.
// Because the set is ordered, two listings compare equal regardless of the order the system
// returns them in.
std::set<std::string> Entries(const std::string& folder) {
    std::set<std::string> names;
    WIN32_FIND_DATAA data;
    UniqueFind find(FindFirstFileA((folder + "\\*").c_str(), &data));
    if (!find) return names;
    do {
        names.insert(data.cFileName);
    } while (FindNextFileA(find.get(), &data));
    return names;
}

// Works depth first, because RemoveDirectoryA removes only an empty folder. Failures are ignored
// so that clean-up never stops a test.
void RemoveTree(const std::string& path) {
    for (const std::string& name : Entries(path)) {
        if (name == "." || name == "..") continue;
        std::string child = path + "\\" + name;
        if (GetFileAttributesA(child.c_str()) & FILE_ATTRIBUTE_DIRECTORY) {
            RemoveTree(child);
        } else {
            DeleteFileA(child.c_str());
        }
    }
    RemoveDirectoryA(path.c_str());
}

// The stored target path, the folder the program starts in, and its command-line arguments, as the
// shortcut records them.
struct Link {
    std::string path;
    std::string workingFolder;
    std::string arguments;
};

// The shortcut as the shell reads it when the user opens it.
std::optional<Link> ReadLink(const std::string& file) {
    ComApartment com;
    wchar_t wide[MAX_PATH] = L"";
    // The shortcut's file name goes through the ANSI code page because the loader takes a wide
    // path, while the tests build their paths as ANSI strings.
    MultiByteToWideChar(CP_ACP, 0, file.c_str(), -1, wide, MAX_PATH);
    auto link = LoadShellLink<IShellLinkA>(wide);
    char path[MAX_PATH] = "";
    char folder[MAX_PATH] = "";
    char arguments[INFOTIPSIZE] = "";
    // SLGP_RAWPATH asks for the path as stored, with no environment variables expanded. Any failed
    // read gives nullopt, which every caller asserts against.
    if (!link || FAILED(link.get()->GetPath(path, MAX_PATH, nullptr, SLGP_RAWPATH)) ||
        FAILED(link.get()->GetWorkingDirectory(folder, MAX_PATH)) ||
        FAILED(link.get()->GetArguments(arguments, INFOTIPSIZE))) {
        return std::nullopt;
    }
    return Link{path, folder, arguments};
}

class Stkit432Test : public ::testing::Test {
  protected:
    void SetUp() override {
        // The library is loaded afresh for each test. The printed path shows where the loader
        // looked if loading fails.
        library_.reset(LoadLibraryA(KitFile("Stkit432.dll").c_str()));
        ASSERT_TRUE(library_) << KitFile("Stkit432.dll");
        // The cast goes through void* so that GetProcAddress's generic function pointer becomes
        // the routine's own signature.
        create_ = reinterpret_cast<CreateShellLink>(
            reinterpret_cast<void*>(GetProcAddress(library_.get(), "fCreateShellLink")));
        ASSERT_NE(create_, nullptr);

        programs_ = ShellFolder(CSIDL_PROGRAMS);
        desktop_ = ShellFolder(CSIDL_DESKTOPDIRECTORY);
        ASSERT_FALSE(programs_.empty());
        ASSERT_FALSE(desktop_.empty());
        const std::string pid = std::to_string(GetCurrentProcessId());
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        // The folder name has spaces, an ampersand and parentheses so that quoting and parsing of
        // the working folder are exercised. The process id keeps concurrent runs apart.
        // CreateDirectoryA makes only one level at a time, so the parent is created first.
        program_ = std::string(temp) + "kit-stkit-" + pid + "\\Drag & Drop (x86)";
        ASSERT_TRUE(CreateDirectoryA(Parent(program_).c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryA(program_.c_str(), nullptr));
        target_ = program_ + "\\Mirvane.exe";
        // The temporary handle closes at once, which leaves an empty file to serve as the
        // shortcut's target.
        UniqueFile(CreateFileA(target_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
        ASSERT_TRUE(Exists(target_));
        subFolder_ = "Kit Stkit " + pid;
        // subFolder_ is set only after the program folder exists, and TearDown checks both for
        // empty, so a SetUp that stops early removes only what it made.
        ASSERT_TRUE(CreateDirectoryA(Folder().c_str(), nullptr));
    }

    void TearDown() override {
        // Desktop shortcuts are deleted one by one because the desktop folder itself has to stay.
        for (const std::string& file : desktopLinks_) DeleteFileA(file.c_str());
        if (!subFolder_.empty()) RemoveTree(Folder());
        if (!program_.empty()) RemoveTree(Parent(program_));
    }

    // The Start Menu folder made for this test, as the installer makes it.
    std::string Folder() const { return programs_ + "\\" + subFolder_; }

    // The routine as the installer calls it: the name in a buffer of MAX_PATH
    // characters, taken back afterwards.
    int Create(const std::string& folder, std::string& name, const std::string& target,
               const char* arguments = "") {
        // The name is copied and padded with NULs to MAX_PATH. Reading it back up to the first NUL
        // shows whether the routine rewrote it.
        std::vector<char> buffer(name.begin(), name.end());
        buffer.resize(MAX_PATH, '\0');
        int result = create_(folder.c_str(), buffer.data(), target.c_str(), arguments);
        name = buffer.data();
        return result;
    }

    UniqueModule library_;
    CreateShellLink create_ = nullptr;
    // programs_ and desktop_ are the user's shell folders. program_ and target_ are the shortcut's
    // working folder and target, and subFolder_ is the Start Menu folder name without a leading
    // backslash.
    std::string programs_, desktop_, program_, target_, subFolder_;
    std::vector<std::string> desktopLinks_;
};

TEST_F(Stkit432Test, MakesTheLinkInTheFolderItNames) {
    struct Case {
        const char* desktopSpelling;  // null: the Start Menu folder of the test
        std::string name;
        const char* arguments;
    };
    // The longest name whose shortcut file still fits in MAX_PATH with its NUL.
    const std::string longest(MAX_PATH - 1 - (Folder().size() + 1 + 4), 'n');
    // longest is sized so the file name fits exactly. For a Folder() of F characters, the file is
    // F + 1 + n + 4 characters; with n = MAX_PATH − 1 − (F + 5) that totals 259, and the NUL makes
    // 260.
    const Case cases[] = {
        {nullptr, "Mirvane", ""},                             // as the installer calls it
        {nullptr, "Mirvane Help (x86)", "/s \"two words\""},  // spaces, quotes
        {nullptr, "No Arguments", nullptr},                   // null: no arguments
        {nullptr, longest, ""},                               // the full MAX_PATH
        {"..\\..\\Desktop", "Mirvane", ""},                   // the user's desktop
        {"..\\..\\dESKTOP", "Kit Stkit Desktop", ""},         // in any case
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder argument that starts with a backslash lies below the user's programs folder.
        // The desktop spellings climb two levels and are expected to land in desktop_, whatever
        // their letter case.
        const std::string folder = c.desktopSpelling ? desktop_ : Folder();
        const std::string argument = c.desktopSpelling ? c.desktopSpelling : "\\" + subFolder_;
        const std::string file = folder + "\\" + c.name + ".lnk";
        // The file is recorded before the call so that TearDown deletes it even when an
        // expectation below fails.
        if (c.desktopSpelling) desktopLinks_.push_back(file);
        // The expected listing is the one from before the call with exactly one new file added, so
        // any stray file or folder also fails the comparison.
        std::set<std::string> expected = Entries(folder);
        expected.insert(c.name + ".lnk");
        // Exactly the name's size: the routine must not write past it.
        std::vector<char> name(c.name.begin(), c.name.end());
        name.push_back('\0');

        // The routine returns 1 when it has made the shortcut and 0 when it refuses.
        EXPECT_EQ(create_(argument.c_str(), name.data(), target_.c_str(), c.arguments), 1);

        EXPECT_STREQ(name.data(), c.name.c_str());
        EXPECT_EQ(Entries(folder), expected);
        std::optional<Link> link = ReadLink(file);
        ASSERT_TRUE(link);
        // Paths are compared without regard to case, since the shell may report a different letter
        // case than the one written.
        EXPECT_STRCASEEQ(link->path.c_str(), target_.c_str());
        // The working folder is expected to be the target's own folder, with no trailing
        // backslash.
        EXPECT_STRCASEEQ(link->workingFolder.c_str(), program_.c_str());
        // A null arguments pointer is expected to leave the shortcut with empty arguments.
        EXPECT_EQ(link->arguments, c.arguments ? c.arguments : "");
    }
}

TEST_F(Stkit432Test, RefusesAndWritesNothing) {
    const std::string sub = "\\" + subFolder_;
    // This is a plain file, passed below as though it were a folder.
    UniqueFile(CreateFileA((Folder() + "\\NotAFolder").c_str(), GENERIC_WRITE, 0, nullptr,
                           CREATE_NEW, 0, nullptr));
    const std::string tooLong(MAX_PATH, 'x');
    // The shortest name whose shortcut file leaves no room for the NUL.
    const std::string oneTooMany(MAX_PATH - (Folder().size() + 1 + 4), 'n');
    struct Case {
        const char* why;
        std::string folder;
        std::optional<std::string> name;
        std::string target;
    };
    // oneTooMany is one character longer than longest in the test above, so its file name is 260
    // characters with no room left for the NUL.
    const Case cases[] = {
        {"empty name", sub, "", target_},
        {"no name", sub, std::nullopt, target_},
        {"backslash in the name", sub, "Sub\\Mirvane", target_},
        {"slash in the name", sub, "Sub/Mirvane", target_},
        {"stream in the name", sub, "Mirvane:x", target_},
        {"wildcard in the name", sub, "Mirvane*", target_},
        {"pipe in the name", sub, "Mir|vane", target_},
        {"back into the same folder", sub + "\\..\\" + subFolder_, "Mirvane", target_},
        {"up at the end", sub + "\\..", "Mirvane", target_},
        {"device as the name", sub, "NUL", target_},
        {"device with an extension", sub, "con.txt", target_},
        {"device in another case", sub, "Com1", target_},
        {"device with blanks", sub, "lpt1 ", target_},
        {"device as a folder", sub + "\\NUL", "Mirvane", target_},
        {"up to the Start Menu", "\\..", "Mirvane", target_},
        {"below the desktop", "..\\..\\Desktop\\..\\Desktop", "Mirvane", target_},
        {"slash as separator", "/" + subFolder_, "Mirvane", target_},
        {"absolute folder", Folder(), "Mirvane", target_},
        {"missing folder", sub + "\\Missing", "Mirvane", target_},
        {"a file, not a folder", sub + "\\NotAFolder", "Mirvane", target_},
        {"folder too long", sub + "\\" + tooLong, "Mirvane", target_},
        {"name too long", sub, tooLong, target_},
        {"shortcut file one past MAX_PATH", sub, oneTooMany, target_},
        {"target too long", sub, "Mirvane", program_ + "\\" + tooLong},
    };
    // These are the places a folder that climbs or is misparsed could write into: the subfolder,
    // the programs folder, the Start Menu above it, the desktop and the program folder.
    const std::vector<std::string> watched = {Folder(), programs_, Parent(programs_), desktop_,
                                              program_};
    std::vector<std::set<std::string>> before;
    for (const std::string& folder : watched) before.push_back(Entries(folder));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A case without a name passes a null name pointer rather than an empty string.
        std::string name = c.name.value_or("");
        if (c.name) {
            EXPECT_EQ(Create(c.folder, name, c.target), 0);
            // A refused call must also leave the caller's name buffer unchanged.
            EXPECT_EQ(name, *c.name);
        } else {
            EXPECT_EQ(create_(c.folder.c_str(), nullptr, c.target.c_str(), ""), 0);
        }
        // Every watched listing is checked after each case, so a stray file is traced to the case
        // that made it.
        for (size_t i = 0; i < watched.size(); ++i) EXPECT_EQ(Entries(watched[i]), before[i]);
    }
    // If every pointer is null, the call is expected to return 0.
    EXPECT_EQ(create_(nullptr, nullptr, nullptr, nullptr), 0);
}

// The routine runs in the caller's thread: it may initialise COM for itself, but
// must leave the thread's apartment as it found it.
TEST_F(Stkit432Test, LeavesTheCallersComAsItFound) {
    struct Case {
        const char* why;
        std::optional<DWORD> callerInit;
        HRESULT probe;  // CoInitializeEx for a multithreaded apartment afterwards
    };
    // The probe shows which apartment is left on the thread. S_OK means none, RPC_E_CHANGED_MODE
    // means a single-threaded one is still there, and S_FALSE means the multithreaded one remains.
    const Case cases[] = {
        {"no COM", std::nullopt, S_OK},
        {"single-threaded apartment", COINIT_APARTMENTTHREADED, RPC_E_CHANGED_MODE},
        {"multithreaded apartment", COINIT_MULTITHREADED, S_FALSE},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case gets its own name, so a shortcut left by an earlier case cannot make a later
        // one fail.
        const std::string name = "Apartment " + std::to_string(++index);
        if (c.callerInit) {
            ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, *c.callerInit)));
        }

        std::string taken = name;
        EXPECT_EQ(Create("\\" + subFolder_, taken, target_), 1);

        HRESULT probe = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        EXPECT_EQ(probe, c.probe);
        // Every successful CoInitializeEx is balanced, the probe first and then the caller's own,
        // so each case starts on a thread without COM.
        if (SUCCEEDED(probe)) CoUninitialize();
        if (c.callerInit) CoUninitialize();
        EXPECT_TRUE(Exists(Folder() + "\\" + name + ".lnk"));
    }
}

// Two dots lead upward only as a whole part of the folder; inside a name they
// are plain characters.
TEST_F(Stkit432Test, TwoDotsInsideANameAreAPlainName) {
    // The folder "Kit..Tools" is created for real, so a routine that reads its dots as a climb
    // would fail to find it or would write somewhere else.
    const std::string dotted = subFolder_ + "\\Kit..Tools";
    ASSERT_TRUE(CreateDirectoryA((programs_ + "\\" + dotted).c_str(), nullptr));
    for (const char* linkName : {"Mirvane..Help", "..Mirvane", "Mirvane.."}) {
        SCOPED_TRACE(linkName);
        std::string name = linkName;
        EXPECT_EQ(Create("\\" + dotted, name, target_), 1);
        EXPECT_EQ(name, linkName);
        std::optional<Link> link = ReadLink(programs_ + "\\" + dotted + "\\" + name + ".lnk");
        ASSERT_TRUE(link);
        EXPECT_STRCASEEQ(link->path.c_str(), target_.c_str());
    }
}

// A buffer of exactly size characters that ends where a page ends, the next page
// inaccessible: a read or a write past it faults at once. Read-only on request,
// as a name in a program's constant data is.
template <typename C>
class EdgeBuffer {
  public:
    // With 4096-byte pages and 10 wide characters (20 bytes), pages = (20 + 4095) / 4096 + 1 = 2.
    // The edge then falls at base + 4096 and the data starts 20 bytes before it.
    EdgeBuffer(const std::basic_string<C>& text, std::size_t size, bool readOnly) {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        const std::size_t page = info.dwPageSize;
        const std::size_t bytes = size * sizeof(C);
        const std::size_t pages = (bytes + page - 1) / page + 1;
        base_ = static_cast<char*>(
            VirtualAlloc(nullptr, pages * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        char* edge = base_ + (pages - 1) * page;
        data_ = reinterpret_cast<C*>(edge - bytes);
        std::copy_n(text.begin(), std::min(text.size(), size), data_);
        // A NUL is written only when there is room. Text that fills the whole size has none, which
        // the "no NUL inside the size" case relies on.
        if (text.size() < size) data_[text.size()] = C{};
        DWORD old = 0;
        // The last page becomes inaccessible. When read-only is asked for, everything before the
        // edge, including the data, loses write access.
        VirtualProtect(edge, page, PAGE_NOACCESS, &old);
        if (readOnly) VirtualProtect(base_, edge - base_, PAGE_READONLY, &old);
    }
    ~EdgeBuffer() { VirtualFree(base_, 0, MEM_RELEASE); }
    EdgeBuffer(const EdgeBuffer&) = delete;
    EdgeBuffer& operator=(const EdgeBuffer&) = delete;
    C* data() { return data_; }

  private:
    char* base_ = nullptr;
    C* data_ = nullptr;
};

// A heap block of exactly size characters followed by guard bytes, which a
// write past the buffer would change.
template <typename C>
class GuardedBuffer {
  public:
    // The number of bytes after the data that must keep the fill pattern.
    static constexpr std::size_t kGuard = 32;
    GuardedBuffer(const std::basic_string<C>& text, std::size_t size)
        : bytes_(size * sizeof(C)),
          block_(static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, bytes_ + kGuard))) {
        // Data and guard bytes are all filled with one pattern first, and the text then overwrites
        // only the data part.
        std::fill(block_, block_ + bytes_ + kGuard, '\xA5');
        C* data = Data();
        std::copy_n(text.begin(), std::min(text.size(), size), data);
        if (text.size() < size) data[text.size()] = C{};
    }
    ~GuardedBuffer() { HeapFree(GetProcessHeap(), 0, block_); }
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;
    C* Data() { return reinterpret_cast<C*>(block_); }
    // Returns true only if every guard byte still holds the fill value.
    bool GuardIntact() const {
        return std::all_of(block_ + bytes_, block_ + bytes_ + kGuard,
                           [](char c) { return c == '\xA5'; });
    }

  private:
    std::size_t bytes_;
    char* block_;
};

using CreateShellLinkW = int(WINAPI*)(const wchar_t*, wchar_t*, const wchar_t*, const wchar_t*,
                                      int);

// The ANSI routine never writes to its arguments: a name that is taken makes
// nothing, and the user's file keeps its name and its bytes.
TEST_F(Stkit432Test, TheAnsiRoutineMakesNothingUnderATakenNameAndWritesNoArgument) {
    const std::string sub = "\\" + subFolder_;
    const std::string mine = Folder() + "\\Tool.lnk";
    // The user's own file sits under the name the routine will try to use, and its content is
    // plain text rather than a shortcut.
    ASSERT_TRUE(Put(mine, "the user's own"));
    const std::string tool = "Tool";
    struct Case {
        const char* why;
        std::string name;
        int result;
    } cases[] = {{"the name taken", tool, 0}, {"a free name", "Free Tool", 1}};
    for (const Case& c : cases) {
        for (bool onTheHeap : {false, true}) {
            SCOPED_TRACE(std::string(c.why) + (onTheHeap ? ", on the heap" : ", read-only"));
            const std::string made = Folder() + "\\" + c.name + ".lnk";
            // A shortcut under the free name is deleted before each pass so the heap pass can make
            // it again after the read-only pass did.
            if (c.result == 1) DeleteFileA(made.c_str());
            std::set<std::string> expected = Entries(Folder());
            if (c.result == 1) expected.insert(c.name + ".lnk");
            // Exactly the name's size, either on the heap with guard bytes after it,
            // or read-only and ending at a page's end.
            std::optional<GuardedBuffer<char>> heap;
            std::optional<EdgeBuffer<char>> edge;
            // Only one of the two buffers is built for each pass. The read-only one proves the
            // routine never writes to the name.
            char* name = onTheHeap ? heap.emplace(c.name, c.name.size() + 1).Data()
                                   : edge.emplace(c.name, c.name.size() + 1, true).data();
            EXPECT_EQ(create_(sub.c_str(), name, target_.c_str(), ""), c.result);
            EXPECT_EQ(std::string(name), c.name);
            if (heap) {
                EXPECT_TRUE(heap->GuardIntact());
            }
            EXPECT_EQ(Entries(Folder()), expected);
        }
    }
    // The ANSI routine must not fall back to a numbered name when the name is taken.
    EXPECT_FALSE(Exists(Folder() + "\\Tool (2).lnk"));
    EXPECT_EQ(Get(mine), "the user's own");
}

// The wide routine takes the next free name and leaves it in the name buffer,
// never beyond the size it was given: a free name that does not fit there
// makes nothing.
TEST_F(Stkit432Test, TheWideRoutineLeavesTheFreeNameOnlyWhereItFits) {
    auto createW = reinterpret_cast<CreateShellLinkW>(
        reinterpret_cast<void*>(GetProcAddress(library_.get(), "fCreateShellLinkW")));
    ASSERT_NE(createW, nullptr);
    const std::wstring sub = L"\\" + std::wstring(subFolder_.begin(), subFolder_.end());
    const std::wstring target(target_.begin(), target_.end());
    const std::string mine = Folder() + "\\Tool.lnk";
    ASSERT_TRUE(Put(mine, "the user's own"));
    const std::wstring tool = L"Tool";
    // fits is 4 + 5 = 9: "Tool (2)" has 8 characters, plus the NUL.
    const int fits = static_cast<int>(tool.size()) + 5;  // "Tool (2)" and its NUL
    struct Case {
        const char* why;
        std::wstring name;
        int size;
        bool readOnly;
        int result;
        std::wstring nameBack;
    } cases[] = {
        {"a free name, read-only, its own size", L"Free Tool", 10, true, 1, L"Free Tool"},
        {"taken, read-only, its own size", tool, 5, true, 0, tool},
        {"taken, one short of the free name", tool, fits - 1, false, 0, tool},
        {"taken, room for the free name", tool, fits, false, 1, L"Tool (2)"},
        {"taken again, the next free name", tool, fits, false, 1, L"Tool (3)"},
        {"no NUL inside the size", L"Tool x", 6, true, 0, L"Tool x"},
        {"no size", tool, 0, true, 0, tool},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::set<std::string> expected = Entries(Folder());
        if (c.result == 1) {
            expected.insert(std::string(c.nameBack.begin(), c.nameBack.end()) + ".lnk");
        }
        // Without a size, a buffer that holds the name.
        const std::size_t size = c.size > 0 ? c.size : c.name.size() + 1;
        std::optional<EdgeBuffer<wchar_t>> edge;
        std::optional<GuardedBuffer<wchar_t>> heap;
        wchar_t* name = nullptr;
        if (c.readOnly) {
            edge.emplace(c.name, size, true);
            name = edge->data();
        } else {
            heap.emplace(c.name, size);
            name = heap->Data();
        }
        EXPECT_EQ(createW(sub.c_str(), name, target.c_str(), L"", c.size), c.result);
        // The name is read only up to the first NUL within size. The "no NUL" buffer has none, and
        // a read past it would fault at the edge.
        EXPECT_EQ(std::wstring(name, std::find(name, name + size, L'\0')), c.nameBack);
        if (heap) {
            EXPECT_TRUE(heap->GuardIntact());
        }
        EXPECT_EQ(Entries(Folder()), expected);
    }
    EXPECT_EQ(Get(mine), "the user's own");

    // A folder of the name is no place for the shortcut either; and with every
    // free name up to 99 taken, nothing is made.
    ASSERT_TRUE(CreateDirectoryA((Folder() + "\\Kit.lnk").c_str(), nullptr));
    // With Full.lnk and Full (2) through Full (99) taken, no free number up to 99 remains for the
    // name Full.
    for (int number = 2; number <= 99; ++number) {
        ASSERT_TRUE(Put(Folder() + "\\Full (" + std::to_string(number) + ").lnk", ""));
    }
    ASSERT_TRUE(Put(Folder() + "\\Full.lnk", ""));
    std::wstring kit = L"Kit";
    kit.resize(MAX_PATH, L'\0');
    EXPECT_EQ(createW(sub.c_str(), kit.data(), target.c_str(), L"", MAX_PATH), 1);
    EXPECT_STREQ(kit.c_str(), L"Kit (2)");
    const std::set<std::string> before = Entries(Folder());
    std::wstring full = L"Full";
    full.resize(MAX_PATH, L'\0');
    EXPECT_EQ(createW(sub.c_str(), full.data(), target.c_str(), L"", MAX_PATH), 0);
    EXPECT_STREQ(full.c_str(), L"Full");
    EXPECT_EQ(Entries(Folder()), before);
}

// "C:" alone would start the program in the drive's current folder.
TEST_F(Stkit432Test, ATargetAtADriveRootStartsInTheRoot) {
    // The target sits directly in the root of C:, and the test removes it again before any
    // assertion can stop it.
    const std::string root = "C:\\kit-stkit-" + std::to_string(GetCurrentProcessId()) + ".exe";
    ASSERT_TRUE(Put(root, "program"));
    std::string name = "At The Root";
    EXPECT_EQ(Create("\\" + subFolder_, name, root), 1);
    std::optional<Link> link = ReadLink(Folder() + "\\At The Root.lnk");
    DeleteFileA(root.c_str());
    ASSERT_TRUE(link);
    EXPECT_STRCASEEQ(link->path.c_str(), root.c_str());
    // The trailing backslash is expected here, so the program starts in the root itself rather
    // than in the drive's current folder.
    EXPECT_EQ(link->workingFolder, "C:\\");
}

// The all-users routine: the same folder names, in all users' Start Menu programs
// folder and desktop, and the same refusals.
TEST_F(Stkit432Test, TheCommonRoutineMakesTheLinksInAllUsersFolders) {
    auto createCommon = reinterpret_cast<int(WINAPI*)(const wchar_t*, wchar_t*, const wchar_t*,
                                                      const wchar_t*, int)>(
        reinterpret_cast<void*>(GetProcAddress(library_.get(), "fCreateCommonShellLinkW")));
    ASSERT_NE(createCommon, nullptr);
    const std::string commonPrograms = ShellFolder(CSIDL_COMMON_PROGRAMS);
    const std::string commonDesktop = ShellFolder(CSIDL_COMMON_DESKTOPDIRECTORY);
    ASSERT_FALSE(commonPrograms.empty());
    ASSERT_FALSE(commonDesktop.empty());
    // The all-users subfolder has the same name as the user's one, so the check at the end can
    // tell where the shortcuts went.
    const std::string common = commonPrograms + "\\" + subFolder_;
    ASSERT_TRUE(CreateDirectoryA(common.c_str(), nullptr));
    const std::wstring sub = L"\\" + std::wstring(subFolder_.begin(), subFolder_.end());
    const std::wstring target(target_.begin(), target_.end());
    // Recorded so that TearDown deletes the all-users desktop shortcut along with the user's ones.
    const std::string desktopLink = commonDesktop + "\\Kit Common " + subFolder_ + ".lnk";
    desktopLinks_.push_back(desktopLink);
    // Pads the name to MAX_PATH and passes MAX_PATH as the size, the way the installer calls the
    // routine.
    auto create = [&](const std::wstring& folder, const std::string& name) {
        std::wstring buffer(name.begin(), name.end());
        buffer.resize(MAX_PATH, L'\0');
        return createCommon(folder.c_str(), buffer.data(), target.c_str(), L"", MAX_PATH);
    };
    EXPECT_EQ(create(sub, "Tool"), 1);
    EXPECT_EQ(create(L"..\\..\\Desktop", "Kit Common " + subFolder_), 1);
    // Climbing two levels out of the subfolder leaves the programs folder, so the call is expected
    // to refuse.
    EXPECT_EQ(create(sub + L"\\..\\..", "Climbs"), 0);
    std::optional<Link> link = ReadLink(common + "\\Tool.lnk");
    ASSERT_TRUE(link);
    EXPECT_STRCASEEQ(link->path.c_str(), target_.c_str());
    EXPECT_TRUE(Exists(desktopLink));
    // The user's own subfolder still holds only "." and "..", so the all-users routine wrote
    // nothing for the user.
    EXPECT_EQ(Entries(Folder()), (std::set<std::string>{".", ".."})) << "nothing for the user";
    // TearDown removes only the user's folders, so the all-users subfolder is removed here.
    RemoveTree(common);
}

}  // namespace
