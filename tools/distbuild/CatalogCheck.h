#pragma once
// The two text catalogs, read as the programs read them (setup's own profile
// reader) and held to the table of every text the programs read
// (setup/CatalogKeys.h). A missing file, section or key is never fatal for the
// programs: the English default shows, so those are warnings; a file the
// profile reader would misread is an error.

#include "setup/CatalogKeys.h"
#include "tools/distbuild/Diagnostics.h"

#include <filesystem>
#include <string>

namespace distbuild {

// `host` is the file on the build host, `shown` how messages name it.
void CheckCatalog(CatalogFile which, const std::filesystem::path& host, const std::string& shown, Report& report);

} // namespace distbuild
