#pragma once
// The RAR extraction facility over libarchive (RAR 4 and RAR 5 readers only),
// reading the archive and writing the entries through the current machine's
// files, so that the real machine and the simulated one share every rule.
//
// What it reports:
// - opening: kRarOpen when the file cannot be opened, kRarBadArchive when it is
//   no RAR archive (empty and text files included), kRarRead when reading it
//   failed, kRarNoMemory when libarchive could not start;
// - ReadHeader: kRarSuccess, kRarEndArchive, or kRarBadData for every header it
//   could not read (damaged, cut short, encrypted headers, a read error). A
//   caller goes on quietly after any other code, and a header we could not read
//   means the rest of the archive is missing, so it is never anything else;
// - ExtractCurrent: kRarMissingPassword for an encrypted entry, kRarCreate for
//   an entry we refuse (see SafeEntryLevels in PathRules.h; links and special
//   files too) or a file or folder that cannot be created, kRarBadData for
//   damaged or short data, kRarRead when reading the archive failed, kRarWrite
//   when writing failed (a full disk), kRarClose when closing the written file
//   failed.
// The first failure ends the archive: every later call returns the same code.
// A file whose data failed is deleted again, so no half-written file is left
// for an install step to pick up.
//
// Every entry is read until libarchive reports its end, as that is where it
// compares the data with the entry's CRC, stored data included (our build
// carries a patch for that: patches/libarchive). A RAR 5 entry whose encryption
// record libarchive skips fails that CRC like any other damaged data.
//
// What libarchive cannot see, so neither can we: an archive cut at an entry
// boundary or missing its end block, and RAR 5 headers cut short (they read as
// the end of the archive).

#include "platform/Archive.h"

#include <cstddef>
#include <string>

namespace platform {

// How the facility writes the data of large entries: on a second thread, in
// pieces copied out of libarchive's blocks, while the calling thread reads on
// and libarchive checks the CRC. Measured natively on a payload of 1 GiB, one
// thread took 1.3 to 1.6 times as long as a plain copy of the files, the two
// side by side 1.0 to 1.2 times; at 200 MiB, where most entries are a few
// pieces long, it makes no difference either way. At most eight pieces exist at
// a time, whatever the entry's size. The results are the same as when every
// block is written before the next is read: a write that fails wins over
// whatever the reading found after it, and an entry's result is known when its
// extraction returns.
struct ArchiveWriting {
    // Entries of at least this many bytes are written on the second thread,
    // smaller ones on the calling thread (passing them over would cost more
    // than it saves). 0: every entry with data.
    std::size_t alongsideFrom = 256 * 1024;
    // The size of a piece.
    std::size_t pieceSize = 128 * 1024;
};

class LibArchiveFacility : public IArchiveFacility {
public:
    LibArchiveFacility() = default;
    explicit LibArchiveFacility(const ArchiveWriting& writing) : m_writing(writing) {}

    std::unique_ptr<IArchive> OpenForExtraction(const std::wstring& path, int& openResult) override;
    std::unique_ptr<IArchive> OpenStreamForExtraction(std::unique_ptr<IReadStream> source, int& openResult) override;

private:
    ArchiveWriting m_writing;
};

} // namespace platform
