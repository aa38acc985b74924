#pragma once
// A vendor's own data.rar, made by any RAR tool: every entry read through
// libarchive, the reader the setup program unpacks with, so that a damaged
// entry (its CRC, its size, a cut-short archive) is found here and not on the
// user's PC; the files land in a private folder where the payload's checks
// read them as they read a payload folder.

#include "tools/distbuild/Diagnostics.h"
#include "tools/distbuild/Progress.h"

#include <filesystem>
#include <string>

namespace distbuild {

// Unpacks `archive` into the empty private folder `into`; `shown` names the
// archive in messages. Returns whether every entry was read whole and sound;
// the problems are errors of `report`. Refused: an archive libarchive cannot
// read or finds damaged, encrypted entries, links and other special entries,
// names that are absolute, climb out or are not UTF-8, the same name twice,
// and entries outside the top folder "data" the setup program reads.
bool UnpackArchive(const std::filesystem::path& archive, const std::filesystem::path& into, const std::string& shown,
                   Progress& progress, Report& report);

} // namespace distbuild
