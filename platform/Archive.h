#pragma once
// The RAR extraction facility: open an archive for extraction from a wide path,
// step through its headers, extract the current entry with its stored relative
// path below a destination folder, close. Results are the RAR library's result
// codes, which the setup program tells apart in its messages.

#include "platform/Machine.h"

#include <memory>
#include <string>

namespace platform {

enum RarResult : int {
    kRarSuccess = 0,
    kRarEndArchive = 10,
    kRarNoMemory = 11,
    kRarBadData = 12,
    kRarBadArchive = 13,
    kRarUnknownFormat = 14,
    kRarOpen = 15,
    kRarCreate = 16,
    kRarClose = 17,
    kRarRead = 18,
    kRarWrite = 19,
    kRarSmall = 20,
    kRarUnknown = 21,
    kRarMissingPassword = 22,
};

// One archive open for extraction. Closing is the owner's last call; destroying
// an open archive closes it.
class IArchive {
public:
    virtual ~IArchive() = default;
    // kRarSuccess when the next entry's header was read, otherwise a result code
    // (kRarEndArchive after the last entry).
    virtual int ReadHeader() = 0;
    // Extracts the entry whose header was read last, below `destinationFolder`.
    virtual int ExtractCurrent(const std::wstring& destinationFolder) = 0;
    virtual void Close() = 0;
};

class IArchiveFacility {
public:
    virtual ~IArchiveFacility() = default;
    // Opens `path` for extraction. On failure returns null and sets `openResult`
    // to the result code; on success sets it to kRarSuccess.
    virtual std::unique_ptr<IArchive> OpenForExtraction(const std::wstring& path, int& openResult) = 0;
    // The same for a file the caller opened already (and checked): the archive
    // is read from `source`, from where it stands, and never by its name.
    virtual std::unique_ptr<IArchive> OpenStreamForExtraction(std::unique_ptr<IReadStream> source, int& openResult) = 0;
};

} // namespace platform
