#pragma once
#include <filesystem>
#include <ostream>
#include <system_error>

#include "file_places.h"
#include "kit_plan.h"

namespace kitpack {

// How the pack puts a finished kit and zip in place: MoveNoReplace, or a test's
// double.
using Move = bool (*)(const std::filesystem::path& from, const std::filesystem::path& to,
                      std::error_code& error);

// Makes the kit that `options` describe from the kit's own files in `kitFolder`:
// into a folder beside --out that is renamed into place once whole, and the zip
// beside --zip, put in place once it reads back. Progress goes to `say`, a refusal
// or failure to `complain`, and then nothing of the pack is left behind. The exit
// code: 0 once the kit (and the zip) are in place, 1 otherwise.
int Pack(const Options& options, const std::filesystem::path& kitFolder, std::ostream& say,
         std::ostream& complain, Move move = MoveNoReplace);

}  // namespace kitpack
