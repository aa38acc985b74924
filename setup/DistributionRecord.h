#pragma once
// The distribution record: the size and SHA-256 of each file the setup
// program reads from beside it, which the distribution builder writes into
// setup.exe before the program is signed, so that the signature covers them.
//
// setup.exe carries it as its raw data resource IDR_DISTRIBUTION_RECORD
// (setup/res/setup.rc), kDistributionRecordSize bytes. As built it is blank;
// distbuild fills it in place, changing no other byte of the program but its
// header checksum. Little-endian, fixed offsets:
//
//   0  16  marker "DVR distribution"
//  16   4  format, 1
//  20   4  state: 0 blank (the program was not made into a distribution), 1 filled
//  24  48  data\data.rar
//  72  48  version
// 120  48  logo\logo.bmp
//
// Each file: 4 bytes 1 when the distribution has it (0 when it has not: a
// distribution without a logo), 4 bytes 0, 8 bytes its size, 32 bytes its
// SHA-256.

#include "platform/Sha256.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::size_t kDistributionRecordSize = 168;

// The files of a distribution folder the record covers, in the record's order.
enum class DistributionFile { Archive, VersionCatalog, Logo };
inline constexpr std::size_t kDistributionFileCount = 3;

// The file's path below the distribution folder, with backslashes.
std::wstring_view DistributionFileName(DistributionFile file);

struct RecordedFile {
    bool present = false;
    std::uint64_t size = 0;
    platform::Sha256Digest digest{};
};

struct DistributionRecord {
    std::array<RecordedFile, kDistributionFileCount> files;

    RecordedFile& Of(DistributionFile file) { return files[static_cast<std::size_t>(file)]; }
    const RecordedFile& Of(DistributionFile file) const { return files[static_cast<std::size_t>(file)]; }
};

// The bytes of a record as setup.exe is built with it, and their layout check.
std::string BlankDistributionRecord();
// Whether `bytes` have the record's size, marker and format (blank or filled).
bool IsDistributionRecordSlot(std::string_view bytes);

std::string SerializeDistributionRecord(const DistributionRecord& record);
// The filled record in `bytes`; nothing for a blank one or anything else.
std::optional<DistributionRecord> ParseDistributionRecord(std::string_view bytes);

// The record the running program carries; nothing when it carries a blank
// one or none (a setup.exe that was not made into a distribution by distbuild).
std::optional<DistributionRecord> ProgramDistributionRecord();
