// kitpack: packs a drag-and-drop kit, or says what an uninstall of one would
// remove. Standard output carries only what was asked for (--check's report,
// --help, --version); progress and the reason of a refusal go to standard error,
// with the exit codes of kit_plan.h.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "common/version.h"
#include "file_places.h"
#include "install_log_reader.h"
#include "kit_plan.h"
#include "links_script.h"
#include "pack.h"
#include "removal_safety.h"

#ifdef _WIN32
#include <windows.h>
// Keep windows.h first.
#include <shellapi.h>

#include "common/win/wide_text.h"
#endif

namespace fs = std::filesystem;
using namespace kitpack;

namespace {

int Refuse(const std::string& why) {
    std::cerr << "kitpack: " << why << "\n";
    return kExitRefused;
}

std::optional<std::string> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Shown(const std::string& value, bool safe) {
    return (safe ? "  " : "  (skipped) ") + value;
}

int Check(const std::string& where) {
    const fs::path folder = PathOf(where);
    auto log = ReadBytes(folder / "Instal.log");
    if (!log) return Refuse("no Instal.log in " + where);
    const uninstal::InstallLog read = uninstal::ReadInstallLog(*log);
    std::cout << "kit: " << where << "\n";
    std::cout << "name: " << read.displayName << "\n";
    std::cout << "install log: " << (read.header.empty() ? "no header line" : "header line present")
              << ", " << (read.lengthMatches ? "sealed" : "not sealed yet (the installer seals it)")
              << "\n";
    std::cout << "an uninstall would remove these files of the program folder:\n";
    for (const auto& file : read.deleteFiles) {
        std::cout << Shown(file, uninstal::IsSafeDeleteFile(file)) << "\n";
    }
    bool folderSafe = uninstal::IsSafeFolderName(read.startMenuFolder);
    if (!read.startMenuFolder.empty()) {
        std::cout << "the Start Menu folder " << read.startMenuPath << "\\" << read.startMenuFolder
                  << (folderSafe ? "" : " (skipped)") << ", with:\n";
        for (const auto& link : read.startMenuLinks) {
            std::cout << Shown(link, folderSafe && uninstal::IsSafeLinkName(link)) << "\n";
        }
    }
    if (!read.desktopLink.empty()) {
        std::cout << "the desktop shortcut:\n"
                  << Shown(read.desktopPath + "\\" + read.desktopLink,
                           uninstal::IsSafeLinkName(read.desktopLink))
                  << "\n";
    }
    if (auto script = ReadBytes(folder / "Links.lst")) {
        auto links = pondrel::ParseLinksScript(*script);
        if (!links) return Refuse("Links.lst holds more than 8 Start Menu shortcuts");
        std::cout << "the installer has yet to make " << links->links.size()
                  << " Start Menu shortcut(s)"
                  << (links->desktopLinkName.empty() ? "" : " and one on the desktop") << "\n";
    }
    if (!read.Accepted()) {
        std::cout << "as it stands the uninstaller would refuse this log and remove nothing\n";
    }
    return 0;
}

#ifdef _WIN32
// A console shows text beyond its code page only through the wide call; a file
// or a pipe gets the UTF-8 bytes as they are. Whole lines go out at once, so no
// letter is cut in two.
class ConsoleText : public std::streambuf {
  public:
    explicit ConsoleText(HANDLE console) : console_(console) {}

  protected:
    int overflow(int c) override {
        if (c == traits_type::eof()) return 0;
        text_ += static_cast<char>(c);
        if (c == '\n') sync();
        return c;
    }
    std::streamsize xsputn(const char* text, std::streamsize size) override {
        text_.append(text, static_cast<std::size_t>(size));
        if (text_.find('\n') != std::string::npos) sync();
        return size;
    }
    int sync() override {
        const std::wstring wide = Wide(text_);
        DWORD written = 0;
        text_.clear();
        return WriteConsoleW(console_, wide.data(), static_cast<DWORD>(wide.size()), &written,
                             nullptr)
                   ? 0
                   : -1;
    }

  private:
    HANDLE console_;
    std::string text_;
};

void ShowOnConsole(std::ostream& stream, DWORD which) {
    HANDLE handle = GetStdHandle(which);
    DWORD mode = 0;
    // Never freed: the streams flush into it until the process ends.
    if (GetConsoleMode(handle, &mode)) stream.rdbuf(new ConsoleText(handle));
}
#endif

// The arguments in UTF-8: on Windows from the wide command line, as the ANSI
// one loses every character outside the code page.
std::vector<std::string> Arguments(int argc, char** argv) {
#ifdef _WIN32
    (void)argc;
    (void)argv;
    std::vector<std::string> args;
    int count = 0;
    if (LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i) args.push_back(Utf8(wide[i]));
        LocalFree(wide);
    }
    return args;
#else
    return std::vector<std::string>(argv + 1, argv + argc);
#endif
}

// The folder that holds kitpack itself, even when it was found on the search path.
fs::path ToolFolder(const char* argv0) {
#ifdef _WIN32
    (void)argv0;
    std::wstring path(32768, L'\0');
    DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length);
    return fs::path(path).parent_path();
#else
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) self = fs::absolute(argv0, error);
    return self.parent_path();
#endif
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    ShowOnConsole(std::cout, STD_OUTPUT_HANDLE);
    ShowOnConsole(std::cerr, STD_ERROR_HANDLE);
#endif
    std::vector<std::string> args = Arguments(argc, argv);
    std::string error;
    auto options = ParseOptions(args, error);
    if (!options) {
        Refuse(error + "\n" + Usage());
        return kExitUsage;
    }
    if (options->help) {
        std::cout << Usage();
        return kExitDone;
    }
    if (options->version) {
        std::cout << "kitpack " KIT_VERSION_TEXT "\n";
        return kExitDone;
    }
    if (!options->check.empty()) return Check(options->check);
    const fs::path kit = options->kit.empty() ? ToolFolder(argv[0]) : PathOf(options->kit);
    return Pack(*options, kit, std::cerr, std::cerr);
}
