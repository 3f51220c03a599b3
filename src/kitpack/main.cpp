// kitpack: packs a drag-and-drop kit, or says what an uninstall of one would
// remove. Short lines of progress on standard output, the reason of a refusal on
// standard error with a non-zero exit.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "install_log_reader.h"
#include "kit_plan.h"
#include "links_script.h"
#include "removal_safety.h"
#include "zip_writer.h"

namespace fs = std::filesystem;
using namespace kitpack;

namespace {

// Windows names compare without regard to case.
bool SameName(const std::string& a, const std::string& b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

int Refuse(const std::string& why) {
    std::cerr << "kitpack: " << why << "\n";
    return 1;
}

std::optional<std::string> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string Shown(const std::string& value, bool safe) {
    return (safe ? "  " : "  (skipped) ") + value;
}

int Check(const fs::path& folder) {
    auto log = ReadBytes(folder / "Instal.log");
    if (!log) return Refuse("no Instal.log in " + folder.string());
    const uninstal::InstallLog read = uninstal::ReadInstallLog(*log);
    std::cout << "kit: " << folder.string() << "\n";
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

int Pack(const Options& options, const fs::path& tool) {
    const fs::path from = options.from;
    const fs::path kit = options.kit.empty() ? tool.parent_path() : fs::path(options.kit);
    std::error_code error;
    if (!fs::is_directory(from, error))
        return Refuse("--from " + options.from + " is not a folder");

    std::vector<std::pair<std::string, fs::path>> sources;
    for (const auto& name : kKitFiles) {
        if (!fs::is_regular_file(kit / name, error)) {
            return Refuse("the kit's own file " + name + " is not in " + kit.string() +
                          " (see --kit)");
        }
        sources.push_back({name, kit / name});
    }
    std::vector<fs::path> own;
    for (const auto& entry : fs::directory_iterator(from, error)) own.push_back(entry.path());
    std::sort(own.begin(), own.end());
    for (const auto& path : own) {
        const std::string name = path.filename().string();
        if (!fs::is_regular_file(path, error)) {
            return Refuse(name + " in --from is a folder; a kit is one flat folder");
        }
        if (name == "Instal.log" || name == "Links.lst")
            return Refuse(name + " is written by kitpack itself");
        for (const auto& [kitName, kitPath] : sources) {
            if (SameName(kitName, name)) {
                return Refuse(name + " in --from has the name of one of the kit's own files");
            }
        }
        sources.push_back({name, path});
    }

    std::vector<std::string> files;
    for (const auto& source : sources) files.push_back(source.first);
    files.push_back("Links.lst");
    files.push_back("Instal.log");
    if (std::string why = RefusalOf(options, files); !why.empty()) return Refuse(why);

    const fs::path out = options.out;
    if (fs::exists(out, error) && !fs::is_empty(out, error)) {
        return Refuse("--out " + options.out + " is not empty");
    }
    fs::create_directories(out, error);
    if (error) return Refuse("cannot make " + options.out + ": " + error.message());

    std::vector<std::pair<std::string, std::string>> archive;
    for (const auto& [name, path] : sources) {
        auto bytes = ReadBytes(path);
        if (!bytes || !WriteBytes(out / name, *bytes))
            return Refuse("cannot copy " + path.string());
        archive.push_back({name, *bytes});
        std::cout << "copied " << name << "\n";
    }
    const std::string script = LinksScriptText(options);
    const std::string log = InstallLogText(options.name, files);
    if (!WriteBytes(out / "Links.lst", script) || !WriteBytes(out / "Instal.log", log)) {
        return Refuse("cannot write the shortcut script or the install log in " + options.out);
    }
    archive.push_back({"Links.lst", script});
    archive.push_back({"Instal.log", log});
    std::cout << "wrote Links.lst (" << options.links.size() << " Start Menu shortcut(s)"
              << (options.desktop ? ", one on the desktop" : "") << ", folder \""
              << FolderName(options) << "\")\n";
    std::cout << "wrote Instal.log (" << files.size() << " files to delete on uninstall)\n";
    if (!options.zip.empty()) {
        if (!WriteBytes(options.zip, ZipArchive(archive)))
            return Refuse("cannot write " + options.zip);
        std::cout << "zipped into " << options.zip << "\n";
    }
    std::cout << "kit ready in " << options.out << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = ParseOptions(args, error);
    if (!options) return Refuse(error + "\n" + Usage());
    if (options->help) {
        std::cout << Usage();
        return 0;
    }
    if (!options->check.empty()) return Check(options->check);
    return Pack(*options, fs::absolute(argv[0]));
}
