#pragma once
// The machine's files over the real POSIX file system, for the native run of the
// extraction benchmark: the simulated machine keeps files in memory, which would
// compare our path against bsdtar writing to disk. Windows paths map one to one:
// a backslash is a slash, the UTF-16 text is UTF-8.
//
// Only what the extraction path calls is here; the rest aborts, like the rest of
// the benchmark's machine (ExtractionMachine.h).

#include "platform/Machine.h"

namespace bench {

class PosixFiles final : public platform::IFiles {
public:
    // Used by the extraction path.
    std::unique_ptr<platform::IReadStream> OpenForReading(const std::wstring& path) override;
    std::unique_ptr<platform::IWriteStream> CreateForWriting(const std::wstring& path) override;
    bool Delete(const std::wstring& path) override;
    bool CreateFolder(const std::wstring& path) override;
    std::optional<unsigned> GetAttributes(const std::wstring& path) override;
    bool SetAttributes(const std::wstring& path, unsigned attributes) override;

    // Not used by the extraction path: they abort.
    bool ReadFile(const std::wstring& path, std::string& bytes) override;
    bool WriteFile(const std::wstring& path, std::string_view bytes) override;
    bool FileExists(const std::wstring& path) override;
    bool FolderExists(const std::wstring& path) override;
    bool Copy(const std::wstring& from, const std::wstring& to, bool failIfExists) override;
    bool RemoveFolder(const std::wstring& path) override;
    bool MoveReplacing(const std::wstring& from, const std::wstring& to) override;
    std::vector<platform::FileInUse> FilesInUse(const std::vector<std::wstring>& paths) override;
    bool DeleteAtRestart(const std::wstring& path) override;
    bool ListFolder(const std::wstring& path, std::vector<platform::FolderEntry>& entries) override;
    std::unique_ptr<platform::IFolderHold> CreatePrivateFolder(const std::wstring& path) override;
    bool CopyBelow(const std::wstring& from, const std::wstring& folder, const std::wstring& relative) override;
    bool DeleteBelow(const std::wstring& folder, const std::wstring& relative) override;
    std::unique_ptr<platform::IHeldFile> OpenHeld(const std::wstring& path) override;
    std::unique_ptr<platform::IInstallFolder> HoldInstallFolder(const std::wstring& path, bool mayCreate) override;
};

} // namespace bench
