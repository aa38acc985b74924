#pragma once
// The RAR extraction facility over libarchive (RAR 4 and RAR 5 readers only),
// reading the archive and writing the entries through the current machine's
// files, so that the real machine and the simulated one share every rule.

#include "platform/Archive.h"

namespace platform {

class LibArchiveFacility : public IArchiveFacility {
public:
    std::unique_ptr<IArchive> OpenForExtraction(const std::wstring& path, int& openResult) override;
};

} // namespace platform
