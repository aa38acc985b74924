#include "setup/DistributionFiles.h"

#include "platform/Archive.h"
#include "platform/Machine.h"
#include "platform/Sha256.h"
#include "setup/ExtractArchive.h"
#include "setup/InstallState.h"
#include "setup/ProgramFolder.h"
#include "ui/Dialog.h"

#include <vector>

namespace {

// Catalogs and logos are small; anything this large is no file of ours.
constexpr std::uint64_t kLargestWholeFile = 64 * 1024 * 1024;
constexpr std::size_t kBlockSize = 64 * 1024;

enum class Check { Matches, ReadFailed, DoesNotMatch };

// Reads `file` from where it stands to its end, each block into `use` first.
template <typename Use>
bool ReadToEnd(platform::IHeldFile& file, Use&& use)
{
    std::vector<char> block(kBlockSize);
    for (;;) {
        const long long count = file.Read(block.data(), block.size());
        if (count < 0) {
            return false;
        }
        if (count == 0) {
            return true;
        }
        if (!use(block.data(), static_cast<std::size_t>(count))) {
            return false;
        }
    }
}

// Whether a file of `size` bytes may be what the record names, before a byte
// of it is read: a file of another size is not, however long it would take
// to read.
bool SizeMayMatch(const RecordedFile& recorded, std::optional<std::uint64_t> size)
{
    return recorded.present && (!size || *size == recorded.size);
}

bool Matches(const RecordedFile& recorded, std::uint64_t size, const platform::Sha256Digest& digest)
{
    return recorded.present && size == recorded.size && digest == recorded.digest;
}

// Hashes the held file from its start to its end and goes back to its start.
Check CheckHeldFile(platform::IHeldFile& file, const RecordedFile& recorded)
{
    if (!SizeMayMatch(recorded, file.Size())) {
        return Check::DoesNotMatch;
    }
    platform::Sha256 hash;
    std::uint64_t size = 0;
    const bool read = ReadToEnd(file, [&](const char* bytes, std::size_t count) {
        hash.Update(bytes, count);
        size += count;
        return size <= recorded.size; // longer than recorded: no need to read on
    });
    if (size > recorded.size) {
        return Check::DoesNotMatch;
    }
    if (!read || !file.Rewind()) {
        return Check::ReadFailed;
    }
    return Matches(recorded, size, hash.Finish()) ? Check::Matches : Check::DoesNotMatch;
}

} // namespace

std::optional<std::string> ReadDistributionFile(const std::wstring& path, DistributionFile which)
{
    const auto record = ProgramDistributionRecord();
    if (record && !record->Of(which).present) {
        return std::nullopt; // the distribution had no such file: whatever is there now is someone else's
    }
    const auto file = platform::Files().OpenHeld(path);
    if (file == nullptr) {
        return std::nullopt;
    }
    const std::uint64_t limit = record ? record->Of(which).size : kLargestWholeFile;
    std::string bytes;
    const bool read = ReadToEnd(*file, [&](const char* block, std::size_t count) {
        bytes.append(block, count);
        return bytes.size() <= limit;
    });
    if (!read) {
        return std::nullopt;
    }
    if (record && !Matches(record->Of(which), bytes.size(), platform::Sha256Of(bytes))) {
        return std::nullopt;
    }
    return bytes;
}

const std::optional<std::string>& SetupCatalog()
{
    if (!g_setupCatalog.read) {
        g_setupCatalog.read = true;
        const std::wstring folder = ProgramFolder();
        if (!folder.empty()) {
            g_setupCatalog.bytes = ReadDistributionFile(folder + L"version", DistributionFile::VersionCatalog);
        }
    }
    return g_setupCatalog.bytes;
}

int UnpackDistributionArchive(const std::wstring& path, const std::wstring& destinationFolder)
{
    const auto record = ProgramDistributionRecord();
    if (!record) {
        return ExtractArchive(path.c_str(), destinationFolder.c_str());
    }
    auto file = platform::Files().OpenHeld(path);
    if (file == nullptr) {
        ShowOpenArchiveError(platform::kRarOpen, path);
        return 0;
    }
    switch (CheckHeldFile(*file, record->Of(DistributionFile::Archive))) {
    case Check::Matches:
        break;
    case Check::ReadFailed:
        ShowProcessFileError(platform::kRarRead);
        return 0;
    case Check::DoesNotMatch:
        ui::AppMessageBox(path + L" is not the archive this setup program was made with.");
        return 0;
    }
    return ExtractOpenedArchive(std::move(file), path, destinationFolder);
}
