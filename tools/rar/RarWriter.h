#pragma once
// Writes RAR archives: the payload packer's output and the test archives of
// the extraction tests. The old format (RAR 1.5 to 4.x) and RAR 5.0 with every
// entry stored, so the setup program is proven against either kind a vendor
// may ship, and RAR 5.0 solid and compressed (Rar5Compressor.h), the small
// payload of a distribution.

#include "tools/rar/Rar5Compressor.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rarpack {

enum class Format { Rar4, Rar5, Rar5Compressed };

struct Entry {
    std::string path; // UTF-8, '/'-separated, relative, e.g. "data/dvr/file"; written with '\' separators
    bool folder = false;
    std::string data;                   // file bytes (empty for folders)
    bool readOnly = false;              // Windows read-only attribute
    std::uint32_t dosTime = 0x5A8E5C00; // fixed default so archives are byte-reproducible
};

// Deliberate damage for tests; index = position in `entries`.
struct Damage {
    enum class Kind {
        None,
        BadHeaderCrc,       // the entry's header CRC no longer matches its header
        BadDataCrc,         // the entry's recorded data CRC no longer matches its data (header CRC stays valid)
        TruncateInData,     // the archive ends inside the entry's data (half of it kept)
        TruncateAfterEntry, // the archive ends right after the entry's data: later entries and the end block are gone
        EncryptedFlag,      // the entry is marked encrypted and its stored bytes are scrambled
        MissingEndBlock,    // the archive is complete except for its end block (`entry` is not used)
        TruncateInHeader,   // the archive ends halfway through the entry's header
    };
    Kind kind = Kind::None;
    std::size_t entry = 0;
};

// The whole archive as bytes. Names are written as given, unchecked, so tests
// can also build archives with hostile names. Throws std::invalid_argument for
// what cannot be written: a name that is not UTF-8 or holds a NUL, a folder
// with data, an invalid DOS time, a RAR 4 file of 2 GiB or more, or damage
// aimed at an entry that does not exist or cannot carry it.
// Rar5Compressed also refuses a payload of 4 GiB or more. Empty files are
// stored (they have no data), every other file compressed.
std::string WriteArchive(const std::vector<Entry>& entries, Format format, const Damage& damage = {});

// Rar5Compressed with settings of its own (a small dictionary for the tests).
std::string WriteCompressedArchive(const std::vector<Entry>& entries, const CompressionSettings& settings,
                                   const Damage& damage = {});

// Every folder and file below `root` (host file system, std::filesystem), folders first then files, sorted,
// each path prefixed with `topFolder` + "/" (the top folder itself is an entry too). Read-only host files
// (no owner write bit) become readOnly entries. Throws std::runtime_error (std::filesystem::filesystem_error
// among them) when `root` is not a folder, holds a symbolic link or another special file, or cannot be read.
std::vector<Entry> CollectFolder(const std::filesystem::path& root, const std::string& topFolder);

} // namespace rarpack
