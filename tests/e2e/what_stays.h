#pragma once
// What a fault must leave as it was, taken before and after: the files under a
// folder, the five keys Mirvane backs up; and the ways a test makes a fault:
// entries made immutable, a file of the Windows folder moved aside.
#include <windows.h>

#include <map>
#include <string>

namespace e2e {

// Every file under a folder with its content, by path relative to it. Small files
// as they are, larger ones by size and checksum, so that a failure stays readable.
using Files = std::map<std::string, std::string>;
Files Snapshot(const std::string& folder);

// One file's content as Snapshot shows it; "(missing)" when there is none.
std::string Get(const std::string& path);

// The five keys Mirvane backs up and restores, with their values and subkeys, as
// text; a key is "(absent)" only when Windows says so.
std::string MirvaneKeys();

// Whether the folder takes no new entry.
bool RefusesNewFiles(const std::string& folder);
// Whether the file's attributes cannot be changed.
bool RefusesChanges(const std::string& file);

// Wine runs as root here, so neither attributes nor access lists stop a write.
// The immutable flag of the Unix file system does: nobody may change, add or
// remove an entry under it. Set with chattr through Wine's Unix side, whose
// processes cannot be waited for: the flag is waited for by its effect.
class Immutable {
  public:
    Immutable(const std::string& path, bool folder);
    ~Immutable();
    Immutable(const Immutable&) = delete;
    Immutable& operator=(const Immutable&) = delete;

    bool set = false;

  private:
    bool Chattr(const char* flag);

    bool (*refused_)(const std::string&);
    std::string path_;
    std::string unix_;
    bool started_ = false;
};

// A file of the Windows folder moved aside for the scene's life.
class MovedAside {
  public:
    explicit MovedAside(std::string path);
    ~MovedAside();
    MovedAside(const MovedAside&) = delete;
    MovedAside& operator=(const MovedAside&) = delete;

    bool moved = false;

  private:
    std::string path_;
};

}  // namespace e2e
