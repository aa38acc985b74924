#pragma once
// A copy of the vendor's payload folder that the build may change (signing
// the uninstallers, putting the built uninstaller in): the vendor's own folder
// is never changed.

#include <filesystem>

namespace distbuild {

// Copies the files and folders below `from` into the new folder `to`.
void StagePayload(const std::filesystem::path& from, const std::filesystem::path& to);

// Puts `uninstaller` into each product folder of the staged payload `root`
// (dvr/ and lumaris/) as the uninstaller, replacing one there in any letter
// case.
void PlaceUninstaller(const std::filesystem::path& uninstaller, const std::filesystem::path& root);

} // namespace distbuild
