#pragma once
#include <filesystem>
#include <string>
#include <system_error>

// Paths as kitpack names them: UTF-8 inside, whatever the platform's own form.
namespace kitpack {

std::filesystem::path PathOf(const std::string& utf8);
std::string Utf8Of(const std::filesystem::path& path);

// The last part of a path, trailing separators ignored: "kit" of "out/kit/".
std::string LeafOf(const std::filesystem::path& path);

// True when `path` is `folder` or lies anywhere inside it, links resolved and
// Windows names compared without regard to case.
bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder);

// Renames a file or folder, failing rather than replacing anything at `to`.
bool MoveNoReplace(const std::filesystem::path& from, const std::filesystem::path& to,
                   std::error_code& error);

// A name beside `path` that nothing has yet: PATH.partial, PATH.partial-2, ...
std::filesystem::path PartialBeside(const std::filesystem::path& path);

}  // namespace kitpack
