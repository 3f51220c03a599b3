/*
 * Builds a kit folder from the kit's own files and the files of --from, and when asked a zip of
 * it, and puts each in place only once it is whole. Packer::Run takes the steps in order. Gather
 * lists the sources, RefuseOut and RefuseZip check the destinations, and the kit is then made in a
 * partial folder beside --out and filled with copies and two written files. It is then zipped
 * beside --zip, read back and moved into place. Each path made is kept in a Packer field until it
 * is in place, and a scope guard hands those fields to TakeAway on any early return. The zip
 * entries carry the size, CRC-32 and DOS time taken as each file was copied or written, and the
 * zip is checked against those same entries.
 */
#include "pack.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "common/scope_exit.h"
#include "file_places.h"
#include "name_case.h"
#include "windows_names.h"
#include "zip_check.h"
#include "zip_pieces.h"
#include "zip_time.h"
#include "zip_writer.h"

namespace fs = std::filesystem;

namespace kitpack {

namespace {

// One file of the kit: its name in the kit and the zip, where it is read from, and its size as
// measured when it was gathered.
struct Source {
    std::string name;
    fs::path path;
    std::uint64_t size = 0;
};

// Copies a file into the new kit in pieces, taking its size and CRC-32 on the way.
// The copy keeps the file's modification time, as a copy on Windows does, and the
// zip carries it.
bool CopyInto(const fs::path& from, const fs::path& to, ZipEntry& entry) {
    // Both the time to keep on the copy and the DOS time for the zip are taken from the source
    // before it is read; failing to get either refuses the copy.
    std::error_code error;
    const auto modified = fs::last_write_time(from, error);
    const auto time = DosTimeOf(from);
    if (error || !time) return false;
    entry.time = *time;
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    if (!in || !out) return false;
    // Pieces is given no size, so it reads to the end of the stream; each piece is written as it
    // comes, so a file of any size needs only the one buffer.
    Pieces pieces(in);
    for (std::string_view piece = pieces.Next(); !piece.empty(); piece = pieces.Next())
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    // Read and Crc count the bytes read from the source, so the entry describes the source even
    // when a write to the copy failed; that failure shows in out after the close.
    entry.size = pieces.Read();
    entry.crc = pieces.Crc();
    // Closing flushes the copy, so a write that fails at the flush is seen when out is tested.
    out.close();
    // Whole asks that the source was read to its end without a hard error; a read that stopped
    // early leaves it false.
    if (!pieces.Whole() || !out) return false;
    // The copy's time is set only after it is closed, since a later write to it would change the
    // time again.
    fs::last_write_time(to, modified, error);
    return !error;
}

// Writes a text the pack makes itself and fills its entry. The time comes from the written file,
// so it is read after the close; a missing time leaves 0 in the entry and makes the result false,
// as a failed write does.
bool WriteInto(const fs::path& to, const std::string& bytes, ZipEntry& entry) {
    std::ofstream out(to, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    entry.size = bytes.size();
    entry.crc = Crc32(0, bytes);
    const auto time = DosTimeOf(to);
    entry.time = time.value_or(0);
    return out && time;
}

// The zip of the kit's files, written in pieces from the new kit and read back.
std::string WriteZip(const fs::path& zip, const fs::path& kit,
                     const std::vector<ZipEntry>& entries) {
    {
        // The writer and the stream live only in this block, so both are closed and gone before
        // the zip is opened again for reading.
        std::ofstream out(zip, std::ios::binary);
        if (!out) return "cannot be written";
        ZipWriter writer(out);
        for (const auto& entry : entries) {
            // Each entry's data is read from the partial kit, not from the sources, so the zip
            // holds exactly the bytes the kit holds.
            std::ifstream data(kit / PathOf(entry.name), std::ios::binary);
            if (!writer.Add(entry, data)) return "cannot be written (at " + entry.name + ")";
        }
        if (!writer.Finish()) return "cannot be written";
        out.close();
        if (!out) return "cannot be written";
        // A last file stored over its deflated form may leave bytes beyond the end.
        std::error_code error;
        if (fs::file_size(zip, error) != writer.Length())
            fs::resize_file(zip, writer.Length(), error);
        if (error) return "cannot be written: " + error.message();
    }
    std::ifstream back(zip, std::ios::binary);
    if (!back) return "cannot be read back";
    // ZipCheck reads the file against the same entries, so a zip that lists, times or inflates
    // differently from the kit is refused; an empty result means it matches.
    std::string wrong = ZipCheck(back, entries);
    return wrong.empty() ? wrong : "does not read back: " + wrong;
}

// The folders above `folder` that do not exist yet, nearest first.
std::vector<fs::path> MissingParents(const fs::path& folder) {
    // Example: for --out /a/b/kit where only /a exists, the walk pushes /a/b, stops at /a and
    // returns {/a/b}. symlink_status makes a link, even a broken one, end the walk, so a link is
    // never listed for removal.
    std::vector<fs::path> missing;
    std::error_code error;
    for (fs::path parent = fs::absolute(folder, error).parent_path();
         !parent.empty() && !fs::exists(fs::symlink_status(parent, error));
         parent = parent.parent_path()) {
        missing.push_back(parent);
        // At the root a path is its own parent; the break keeps a missing root from looping for
        // ever.
        if (parent == parent.parent_path()) break;
    }
    return missing;
}

// One pack: the options and streams for the whole run, the sources Gather found, and each path
// made and not yet in place, so that TakeAway knows what to undo.
class Packer {
  public:
    Packer(const Options& options, std::ostream& say, std::ostream& complain, Move move)
        : options_(options), say_(say), complain_(complain), move_(move) {}

    // Writes the reason after the program's name and gives 1, so each check can end with return
    // Refuse(...) as the exit code.
    int Refuse(const std::string& why) {
        complain_ << "kitpack: " << why << "\n";
        return 1;
    }

    int Run(const fs::path& kitFolder);

  private:
    int Gather(const fs::path& kitFolder);
    int RefuseZip();
    int RefuseOut();
    int MakePartialKit();
    int FillPartialKit(const std::vector<std::string>& files, std::vector<ZipEntry>& entries);
    int Zip(const std::vector<ZipEntry>& entries);
    int PutInPlace();
    void TakeAway();

    // A reference: the options must outlive the Packer, which Pack keeps to one call.
    const Options& options_;
    std::ostream& say_;
    std::ostream& complain_;
    // Does both renames in PutInPlace.
    Move move_;
    // The kit's own files first, in kKitFiles order, then the --from files sorted by path; this is
    // also the order of the copies and the zip's entries.
    std::vector<Source> sources_;
    // What the pack has made and not yet put in place: it goes again unless the
    // pack ends whole.
    std::vector<fs::path> parents_;  // of --out, nearest first
    // The folder beside --out being filled; cleared once it has been renamed to --out.
    fs::path partial_;
    // The zip beside --zip while it is written and read back; cleared once it is moved.
    fs::path zipPartial_;
    // The zip once moved to --zip, kept here only until the kit lands too, so that a failed kit
    // move takes the zip away again.
    fs::path zipPlaced_;
};

// Fills sources_ with the kit's own files, then every entry of --from, refusing at the first entry
// that is not a plain file inside --from or whose name clashes with one already listed.
int Packer::Gather(const fs::path& kitFolder) {
    const fs::path from = PathOf(options_.from);
    std::error_code error;
    if (!fs::is_directory(from, error))
        return Refuse("--from " + options_.from + " is not a folder");
    for (const auto& name : kKitFiles) {
        const fs::path path = kitFolder / PathOf(name);
        if (!fs::is_regular_file(path, error)) {
            return Refuse("the kit's own file " + name + " is not in " + Utf8Of(kitFolder) +
                          " (see --kit)");
        }
        sources_.push_back({name, path, fs::file_size(path, error)});
    }
    // Indexes below kitCount are the kit's own files, which the clash check below reports
    // differently.
    const std::size_t kitCount = sources_.size();
    std::vector<fs::path> own;
    fs::directory_iterator it(from, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) own.push_back(it->path());
    if (error) return Refuse("cannot read --from " + options_.from + ": " + error.message());
    // Sorting makes the order of copies, entries and messages the same on every run, whatever
    // order the directory lists them in.
    std::sort(own.begin(), own.end());
    for (const auto& path : own) {
        const std::string name = Utf8Of(path.filename());
        // symlink_status looks at the entry itself and status at what it leads to, so a link with
        // no target fails exists on the second.
        const fs::file_status link = fs::symlink_status(path, error);
        const fs::file_status status = fs::status(path, error);
        if (fs::is_symlink(link) && !fs::exists(status))
            return Refuse(name + " in --from is a broken link");
        // The kit ships what --from holds, never a file elsewhere that a link reaches.
        if (fs::is_symlink(link) && !IsInside(path, from))
            return Refuse(name + " in --from is a link that leads out of --from");
        if (fs::is_directory(status))
            return Refuse(name + " in --from is a folder; a kit is one flat folder");
        if (!fs::is_regular_file(status)) return Refuse(name + " in --from is not a plain file");
        // These two names are written into the kit after the copies, so a file of --from by either
        // name would clash with them.
        if (SameWindowsName(name, "Instal.log") || SameWindowsName(name, "Links.lst"))
            return Refuse(name + " is written by kitpack itself");
        // Each name is compared, as SameWindowsName compares, with every name gathered before it;
        // the first clash ends the pack.
        for (std::size_t i = 0; i < sources_.size(); ++i) {
            if (!SameWindowsName(sources_[i].name, name)) continue;
            if (i < kitCount)
                return Refuse(name + " in --from has the name of one of the kit's own files");
            return Refuse(name + " and " + sources_[i].name + " in --from" +
                          HowNamesMeet(name, sources_[i].name));
        }
        sources_.push_back({name, path, fs::file_size(path, error)});
    }
    return 0;
}

int Packer::RefuseZip() {
    const std::string& zip = options_.zip;
    if (zip.empty()) return 0;
    const fs::path path = PathOf(zip);
    std::error_code error;
    if (ControlCharacterIn(zip)) return Refuse("--zip holds a control character");
    if (IsDeviceName(LeafOf(path))) return Refuse("--zip " + zip + " names a device, not a file");
    if (fs::exists(fs::symlink_status(path, error)))
        return Refuse("--zip " + zip + " already exists; kitpack never replaces a file");
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    if (!fs::is_directory(folder, error))
        return Refuse("--zip " + zip + " goes into a folder that does not exist");
    if (IsInside(path, PathOf(options_.from)))
        return Refuse("--zip " + zip + " lies inside --from; put the zip elsewhere");
    if (IsInside(path, PathOf(options_.out))) {
        return Refuse("--zip " + zip +
                      " lies inside --out, where the uninstaller would leave it behind; put "
                      "the zip elsewhere");
    }
    return 0;
}

int Packer::RefuseOut() {
    const fs::path out = PathOf(options_.out);
    if (IsDeviceName(LeafOf(out)))
        return Refuse("--out " + options_.out + " names a device, not a folder");
    std::error_code error;
    const fs::file_status status = fs::symlink_status(out, error);
    if (!fs::exists(status)) return 0;
    if (!fs::is_directory(status)) return Refuse("--out " + options_.out + " is not a folder");
    if (!fs::is_empty(out, error)) return Refuse("--out " + options_.out + " is not empty");
    return 0;
}

// Every refusal here comes before anything is made, so these returns leave nothing behind.
int Packer::Run(const fs::path& kitFolder) {
    if (int refused = Gather(kitFolder)) return refused;
    std::vector<std::string> files;
    // files lists every name the kit holds, in the order the entries take: sources, then the
    // script, then the log. RefusalOf judges the options against all of them, and the install log
    // lists all of them.
    for (const auto& source : sources_) files.push_back(source.name);
    files.push_back("Links.lst");
    files.push_back("Instal.log");
    if (std::string why = RefusalOf(options_, files); !why.empty()) return Refuse(why);
    if (int refused = RefuseOut()) return refused;
    if (int refused = RefuseZip()) return refused;

    // Set up just before the first thing is made; on success PutInPlace has cleared every field,
    // so TakeAway then removes nothing.
    ScopeExit takeAway([&] { TakeAway(); });
    std::vector<ZipEntry> entries;
    if (int failed = MakePartialKit()) return failed;
    if (int failed = FillPartialKit(files, entries)) return failed;
    if (int failed = Zip(entries)) return failed;
    if (int failed = PutInPlace()) return failed;
    if (!options_.zip.empty()) say_ << "zipped into " << options_.zip << "\n";
    say_ << "kit ready in " << options_.out << "\n";
    return 0;
}

// The folder beside --out that the kit is made in, and the folders above it.
int Packer::MakePartialKit() {
    const fs::path out = PathOf(options_.out);
    std::error_code error;
    // The missing parents are noted before they are made, so TakeAway removes just those;
    // create_directories on the nearest one also makes the rest above it.
    parents_ = MissingParents(out);
    if (!parents_.empty()) fs::create_directories(parents_.front(), error);
    if (!error) {
        const fs::path partial = PartialBeside(out);
        if (fs::create_directory(partial, error)) {
            // partial_ is set only when this call made the folder, so TakeAway never removes a
            // folder it did not make.
            partial_ = partial;
        } else if (!error) {
            // Someone else's since the name was chosen.
            error = std::make_error_code(std::errc::file_exists);
        }
    }
    if (error) return Refuse("cannot make " + options_.out + ": " + error.message());
    // Checked again against the partial folder, which did not exist when RefuseZip ran; a zip
    // placed inside it would end up inside --out once the folder is renamed.
    if (!options_.zip.empty() && IsInside(PathOf(options_.zip), partial_)) {
        return Refuse("--zip " + options_.zip +
                      " lies inside --out, where the uninstaller would leave it behind; put "
                      "the zip elsewhere");
    }
    return 0;
}

// The files copied, the shortcut script and the install log written, each with
// its zip entry.
int Packer::FillPartialKit(const std::vector<std::string>& files, std::vector<ZipEntry>& entries) {
    // Each entry is pushed only after its copy succeeds; a failure returns at once, and TakeAway
    // removes the partial folder with whatever was copied.
    for (const auto& source : sources_) {
        ZipEntry entry{source.name};
        if (!CopyInto(source.path, partial_ / PathOf(source.name), entry))
            return Refuse("cannot copy " + Utf8Of(source.path));
        entries.push_back(entry);
        say_ << "copied " << source.name << "\n";
    }
    ZipEntry script{"Links.lst"};
    ZipEntry log{"Instal.log"};
    // The script and the log are written after the copies and their entries pushed last, matching
    // the order of files in Run.
    if (!WriteInto(partial_ / "Links.lst", LinksScriptText(options_), script) ||
        !WriteInto(partial_ / "Instal.log", InstallLogText(options_.name, files), log)) {
        return Refuse("cannot write the shortcut script or the install log in " + options_.out);
    }
    entries.push_back(script);
    entries.push_back(log);
    say_ << "wrote Links.lst (" << options_.links.size() << " Start Menu shortcut(s)"
         << (options_.desktop ? ", one on the desktop" : "") << ", folder \""
         << FolderName(options_) << "\")\n";
    say_ << "wrote Instal.log (" << files.size() << " files to delete on uninstall)\n";
    return 0;
}

// The zip beside --zip, when one is asked for.
int Packer::Zip(const std::vector<ZipEntry>& entries) {
    // With no --zip nothing is made, and zipPartial_ stays empty, so PutInPlace skips the zip.
    if (options_.zip.empty()) return 0;
    // zipPartial_ is set before the zip is written, so even a half-written zip is taken away on
    // failure.
    zipPartial_ = PartialBeside(PathOf(options_.zip));
    if (std::string wrong = WriteZip(zipPartial_, partial_, entries); !wrong.empty())
        return Refuse("the zip " + options_.zip + " " + wrong);
    return 0;
}

// The zip first, then the kit: a zip in place is one file of ours to take away
// again when the kit cannot follow it.
int Packer::PutInPlace() {
    std::error_code error;
    if (!zipPartial_.empty()) {
        const fs::path zip = PathOf(options_.zip);
        // When the move fails, zipPartial_ is still set and TakeAway removes the zip from there.
        if (!move_(zipPartial_, zip, error))
            return Refuse("cannot put the zip at " + options_.zip + ": " + error.message());
        // From here the zip is only at --zip, so zipPlaced_ takes over.
        zipPartial_.clear();
        zipPlaced_ = zip;
    }
    // An empty --out gives way to the kit; anything else there stops the rename.
    const fs::path out = PathOf(options_.out);
    std::error_code absent;
    // absent is kept apart so that a failed status check on --out is not taken as a failed
    // removal. fs::remove drops only a file or an empty folder, so anything placed in --out since
    // RefuseOut ran makes the removal fail here.
    if (fs::exists(fs::symlink_status(out, absent))) fs::remove(out, error);
    if (error || !move_(partial_, out, error))
        return Refuse("cannot put the kit at " + options_.out + ": " + error.message());
    // All three are cleared together: the pack is whole, and TakeAway must keep the zip, the kit
    // and the parents they now sit in.
    partial_.clear();
    zipPlaced_.clear();
    parents_.clear();
    return 0;
}

// Runs through the scope guard on every return from Run once the kit is started. Each field names
// only what this run made, and errors are ignored so that one failed removal does not stop the
// rest.
void Packer::TakeAway() {
    std::error_code ignored;
    if (!zipPlaced_.empty()) fs::remove(zipPlaced_, ignored);
    if (!zipPartial_.empty()) fs::remove(zipPartial_, ignored);
    if (!partial_.empty()) fs::remove_all(partial_, ignored);
    // Nearest first, so each folder has already lost the one below it when its turn comes.
    for (const auto& parent : parents_) fs::remove(parent, ignored);  // only if empty
}

}  // namespace

// The Packer lives for this one call, so the references it keeps to the options and streams stay
// valid.
int Pack(const Options& options, const fs::path& kitFolder, std::ostream& say,
         std::ostream& complain, Move move) {
    return Packer(options, say, complain, move).Run(kitFolder);
}

}  // namespace kitpack
