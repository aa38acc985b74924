#pragma once
// The files of the distribution folder beside setup.exe, read as the record
// in the signed program says (DistributionRecord.h). Each is opened once, on
// a handle that lets nobody else write, replace or delete it, checked against
// its size and SHA-256, and read from that same handle: what was checked is
// what is used. A file that does not match is not used at all. A program
// without a record (built, but not made into a distribution by distbuild)
// reads the files as they are, each once all the same.

#include "setup/DistributionRecord.h"

#include <optional>
#include <string>

// The whole file `path`, which the record knows as `file`: its bytes, or
// nothing when it is missing, cannot be read or does not match.
std::optional<std::string> ReadDistributionFile(const std::wstring& path, DistributionFile file);

// The setup catalog "version" beside the program, read with
// ReadDistributionFile at its first use in the run and kept: every later
// label comes from those bytes, never from the file again. Nothing when it is
// missing or does not match (every label then shows its English default).
const std::optional<std::string>& SetupCatalog();

// Unpacks the payload archive `path` below `destinationFolder` as
// ExtractArchive does, from the handle it was checked on. An archive that does
// not match is not unpacked at all: its message, and 0.
int UnpackDistributionArchive(const std::wstring& path, const std::wstring& destinationFolder);
