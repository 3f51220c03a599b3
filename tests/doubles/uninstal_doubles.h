/*
 * Stands in for uninstal::UninstalSystem in tests. Each query is answered from a public field that
 * a test may set before the call: folders, environment, short paths, shell folders, shortcut
 * targets and running batches. The two calls with outside effects, SetTopmost and StartHidden,
 * each append a line to the shared EventLog, so a test can check what happened and in what order.
 * UpperCase and FullPath compute their answers rather than look them up. The EventLog is held by
 * reference and must outlive the fake.
 */
#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "doubles/code_pages.h"
#include "doubles/scripted_boxes.h"
#include "uninstal_system.h"

class FakeUninstalSystem final : public uninstal::UninstalSystem {
  public:
    explicit FakeUninstalSystem(EventLog& events) : events_(events) {}

    std::string ProgramFolder() override { return programFolder; }
    // A name missing from the map reads as empty, like an unset variable. The std::map lookup is
    // case-sensitive, so "TEMP" does not find the "Temp" entry.
    std::string EnvironmentVariable(const std::string& name) override {
        auto it = environment.find(name);
        return it == environment.end() ? std::string() : it->second;
    }
    std::string SystemTempFolder() override { return systemTemp; }
    // Folds only ASCII a to z by subtracting 32. Every other byte passes unchanged, including
    // bytes above 127.
    std::string UpperCase(const std::string& text) override {
        std::string upper = text;
        for (char& c : upper) {
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        }
        return upper;
    }
    const CodePage& Oem() override { return *oem; }
    // Gives nullopt for any path not listed in shortPaths, so by default no path has a short form.
    std::optional<std::string> ShortPath(const std::string& path) override {
        auto it = shortPaths.find(path);
        if (it == shortPaths.end()) return std::nullopt;
        return it->second;
    }
    // A place missing from shellFolders gives an empty string, not nullopt.
    std::string ShellFolder(uninstal::ShellPlace place) override {
        auto it = shellFolders.find(place);
        return it == shellFolders.end() ? std::string() : it->second;
    }
    std::vector<std::string> ShellKeptFolders() override { return keptFolders; }
    // Relative paths hang off C:\; "." and ".." parts are resolved, a trailing
    // backslash kept, as Windows does.
    std::string FullPath(const std::string& path) override {
        if (path.empty()) return {};
        // A path without a drive letter gets "C:\" in front. For example, "a\.\b\..\c" becomes
        // "C:\a\.\b\..\c", then parts "C:", "a", "c", then "C:\a\c".
        std::string full = path.size() > 1 && path[1] == ':' ? path : "C:\\" + path;
        std::vector<std::string> parts;
        std::size_t start = 0;
        for (std::size_t i = 0; i <= full.size(); ++i) {
            if (i < full.size() && full[i] != '\\') continue;
            std::string part = full.substr(start, i - start);
            start = i + 1;
            if (part == ".") continue;
            if (part == "..") {
                // ".." never removes the first part, the drive, so "C:\.." resolves to "C:\".
                if (parts.size() > 1) parts.pop_back();
                continue;
            }
            // Empty parts from doubled backslashes are dropped, but the empty part after a final
            // backslash is kept, which is how the trailing backslash survives: "C:\a\" gives parts
            // "C:", "a", "" and joins back to "C:\a\".
            if (part.empty() && i < full.size()) continue;
            parts.push_back(part);
        }
        std::string joined;
        for (std::size_t i = 0; i < parts.size(); ++i) joined += (i ? "\\" : "") + parts[i];
        // With only the drive left, "C:" gets its root backslash, so "C:" and "C:\" both come back
        // as "C:\".
        return parts.size() == 1 ? joined + "\\" : joined;
    }
    // A shortcut not named in linkTargets is one the installer made.
    std::optional<std::string> ShellLinkTarget(const std::string& path) override {
        auto it = linkTargets.find(path);
        // The default target is the program folder's Mirvane.exe, so tests only list the shortcuts
        // that differ.
        if (it == linkTargets.end()) return programFolder + "\\Mirvane.exe";
        return it->second;
    }
    bool SetTopmost(bool topmost) override {
        events_.push_back(topmost ? "topmost on" : "topmost off");
        return true;
    }
    const CodePage& Ansi() override { return WesternCodePage(); }
    bool SelfRemovable() override { return selfRemovable; }
    // The batches a test holds as running keep their files.
    BatchWrite WriteBatch(FileSystem& fs, const std::string& path,
                          const std::string& text) override {
        // A path in runningBatches gives Taken without touching fs. Otherwise the result of
        // fs.TryWrite picks the outcome: true is reported as Failed and false as Written.
        if (runningBatches.count(path)) return BatchWrite::Taken;
        return fs.TryWrite(path, text) ? BatchWrite::Failed : BatchWrite::Written;
    }
    bool StartHidden(const std::string& batchPath) override {
        events_.push_back("start " + batchPath);
        return startSucceeds;
    }

    std::string programFolder = "C:\\Program Files\\Mirvane";
    std::string systemTemp = "C:\\Windows\\Temp";
    std::map<std::string, std::string> environment{{"Temp", "C:\\Temp"}};
    std::map<uninstal::ShellPlace, std::string> shellFolders{
        {uninstal::ShellPlace::Programs, "C:\\Users\\me\\Start Menu\\Programs"},
        {uninstal::ShellPlace::CommonPrograms, "C:\\ProgramData\\Start Menu\\Programs"},
        {uninstal::ShellPlace::Desktop, "C:\\Users\\me\\Desktop"},
        {uninstal::ShellPlace::CommonDesktop, "C:\\Users\\Public\\Desktop"}};
    std::vector<std::string> keptFolders{
        "C:\\Users\\me\\Start Menu\\Programs\\Startup",
        "C:\\Users\\me\\Start Menu\\Programs\\Administrative Tools",
        "C:\\ProgramData\\Start Menu\\Programs\\Startup",
        "C:\\ProgramData\\Start Menu\\Programs\\Administrative Tools\\"};
    // A pointer, so a test can point the OEM page elsewhere. Ansi always gives the Western page.
    const CodePage* oem = &OemLettersPage();
    // The short forms the volume keeps; a path not here has none.
    std::map<std::string, std::string> shortPaths;
    // Shortcut files by full path: what they point at, nullopt for a file that is
    // no shell link.
    std::map<std::string, std::optional<std::string>> linkTargets;
    std::set<std::string> runningBatches;
    // What StartHidden reports; the start is logged either way.
    bool startSucceeds = true;
    bool selfRemovable = true;

  private:
    EventLog& events_;
};
