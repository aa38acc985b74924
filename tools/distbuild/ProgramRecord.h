#pragma once
// The distribution record in setup.exe (setup/DistributionRecord.h): found in
// the program's resources the way Windows finds them (RT_RCDATA,
// IDR_DISTRIBUTION_RECORD, its first language), filled in place with the
// size and SHA-256 of the distribution's files, and the header checksum
// written anew, before the program is signed. PE32 and PE32+ programs alike:
// only the optional header's layout differs between them.

#include "setup/DistributionRecord.h"
#include "tools/distbuild/Diagnostics.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace distbuild {

// Why the Windows program `program` cannot take a record: it has no record
// slot of the record's size and marker, or it is signed already (filling the
// slot would break that signature). Nothing when it can.
std::optional<std::string> RecordSlotProblem(std::string_view program);

// Reports a problem of RecordSlotProblem with setup.exe, named `shown`; says
// nothing about a file that is no Windows program (another check does).
void CheckRecordSlot(std::string_view program, const std::string& shown, Report& report);

// Writes `record` into the slot of `program` and the header checksum anew
// (where the linker wrote one; a program without one stays without). The
// problem of RecordSlotProblem, or nothing once done.
std::optional<std::string> FillRecord(std::string& program, const DistributionRecord& record);

// The PE header checksum of `program` as Windows computes it, with the
// checksum field at `checksumOffset` left out.
std::uint32_t PeChecksum(std::string_view program, std::size_t checksumOffset);

// Records the files of the distribution folder `dist` (data/data.rar,
// version, logo/logo.bmp: whatever is there by now) in its setup.exe. A
// problem, or nothing once done.
std::optional<std::string> RecordDistribution(const std::filesystem::path& dist);

} // namespace distbuild
