#include "platform/archive/LibArchiveFacility.h"

namespace platform {

std::unique_ptr<IArchive> LibArchiveFacility::OpenForExtraction(const std::wstring&, int& openResult)
{
    openResult = kRarOpen; // replaced by the libarchive reader
    return nullptr;
}

} // namespace platform
