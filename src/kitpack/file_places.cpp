/*
 * Converts between kitpack's UTF-8 strings and platform paths, and answers where paths lie on
 * disk. IsInside resolves both paths to an absolute, link-resolved, normalised form, then walks
 * the folder's parts against the leading parts of the path, comparing each part as the platform's
 * file system would. MoveNoReplace renames without overwriting anything. On Linux, where the
 * no-replace flag is missing, it falls back to a hard link for a file or an existence check for a
 * folder. PartialBeside picks the first unused ".partial" sibling name.
 */
#include "file_places.h"

#include <cerrno>
#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace kitpack {

namespace {

bool SamePart(const fs::path& a, const fs::path& b) {
#ifdef _WIN32
    // As the file system compares names: without regard to case, in every script.
    return CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
#else
    return a == b;
#endif
}

// When absolute fails, the path as given is only normalised lexically. weakly_canonical resolves
// links in the existing prefix and keeps a not-yet-existing tail; if it fails, the absolute path
// is used instead. Normalising drops "." and "..", so "out/../kit" compares as "kit".
fs::path Resolved(const fs::path& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    if (error) return path.lexically_normal();
    fs::path resolved = fs::weakly_canonical(absolute, error);
    return (error ? absolute : resolved).lexically_normal();
}

}  // namespace

fs::path PathOf(const std::string& utf8) {
    // The bytes become char8_t, so the path decodes them as UTF-8 whatever the platform's narrow
    // encoding is.
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Of(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string LeafOf(const fs::path& path) {
    fs::path leaf = path.filename();
    // "out/kit/" has an empty filename, so its parent "out/kit" supplies "kit".
    if (leaf.empty()) leaf = path.parent_path().filename();
    return Utf8Of(leaf);
}

bool IsInside(const fs::path& path, const fs::path& folder) {
    const fs::path inner = Resolved(path);
    const fs::path outer = Resolved(folder);
    auto at = inner.begin();
    for (const auto& part : outer) {
        if (part.empty()) continue;  // the trailing separator of "dir/"
        // A path with fewer parts than the folder, or any differing part, is outside. Parts left
        // over after the loop mean deeper inside, so "a/b/c" is inside "a/b", and "a/b" is inside
        // itself.
        if (at == inner.end() || !SamePart(*at, part)) return false;
        ++at;
    }
    return true;
}

bool MoveNoReplace(const fs::path& from, const fs::path& to, std::error_code& error) {
#ifdef _WIN32
    // Without MOVEFILE_REPLACE_EXISTING, Windows fails on anything at `to`.
    if (MoveFileExW(from.c_str(), to.c_str(), 0)) return true;
    error = std::error_code(static_cast<int>(GetLastError()), std::system_category());
    return false;
#else
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // RENAME_NOREPLACE makes the call fail with EEXIST when `to` exists. EINVAL or ENOSYS mean the
    // flag or the call is unsupported, and only those two lead to the fallback below.
    if (errno != EINVAL && errno != ENOSYS) {
        error = std::error_code(errno, std::generic_category());
        return false;
    }
    // A file system without the flag: a hard link fails on anything at `to`; a
    // folder is looked for first.
    std::error_code absent;
    if (fs::is_directory(fs::symlink_status(from, absent))) {
        if (fs::exists(fs::symlink_status(to, absent))) {
            error = std::make_error_code(std::errc::file_exists);
            return false;
        }
        fs::rename(from, to, error);
        return !error;
    }
    if (link(from.c_str(), to.c_str()) != 0) {
        error = std::error_code(errno, std::generic_category());
        return false;
    }
    // Once the hard link exists, both names refer to the file, and removing the old one completes
    // the move.
    unlink(from.c_str());
    return true;
#endif
}

fs::path PartialBeside(const fs::path& path) {
    // For "out/kit/" the folder is "out/kit", so candidates lie in "out" either way:
    // "out/kit.partial", then "out/kit.partial-2", "out/kit.partial-3", and so on.
    const fs::path folder = path.filename().empty() ? path.parent_path() : path;
    const std::string leaf = LeafOf(path);
    for (int n = 1;; ++n) {
        fs::path candidate = folder.parent_path() /
                             PathOf(leaf + ".partial" + (n == 1 ? "" : "-" + std::to_string(n)));
        std::error_code error;
        // A status that cannot be read is not counted as existing, so that candidate is returned.
        // The loop ends only at the first such name.
        if (!fs::exists(fs::symlink_status(candidate, error))) return candidate;
    }
}

}  // namespace kitpack
