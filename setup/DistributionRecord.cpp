#include "setup/DistributionRecord.h"

#include "platform/LittleEndian.h"
#include "platform/Machine.h"
#include "setup/resource.h"

namespace {

constexpr std::string_view kMarker = "DVR distribution";
constexpr std::uint32_t kFormat = 1;
constexpr std::uint32_t kBlank = 0;
constexpr std::uint32_t kFilled = 1;
constexpr std::size_t kFormatOffset = 16;
constexpr std::size_t kStateOffset = 20;
constexpr std::size_t kFilesOffset = 24;
constexpr std::size_t kFileSize = 48;

static_assert(kMarker.size() == kFormatOffset);
static_assert(kFilesOffset + kDistributionFileCount * kFileSize == kDistributionRecordSize);

using platform::ReadLittleEndian;
using platform::WriteLittleEndian;

std::string Slot(std::uint32_t state)
{
    std::string bytes(kDistributionRecordSize, '\0');
    bytes.replace(0, kMarker.size(), kMarker);
    WriteLittleEndian(bytes, kFormatOffset, 4, kFormat);
    WriteLittleEndian(bytes, kStateOffset, 4, state);
    return bytes;
}

} // namespace

std::wstring_view DistributionFileName(DistributionFile file)
{
    // In the order of the enumeration.
    constexpr std::array<std::wstring_view, kDistributionFileCount> kNames = {L"data\\data.rar", L"version",
                                                                              L"logo\\logo.bmp"};
    const auto index = static_cast<std::size_t>(file);
    return index < kNames.size() ? kNames[index] : std::wstring_view{};
}

std::string BlankDistributionRecord() { return Slot(kBlank); }

bool IsDistributionRecordSlot(std::string_view bytes)
{
    return bytes.size() == kDistributionRecordSize && bytes.substr(0, kMarker.size()) == kMarker &&
           ReadLittleEndian(bytes, kFormatOffset, 4) == kFormat;
}

std::string SerializeDistributionRecord(const DistributionRecord& record)
{
    std::string bytes = Slot(kFilled);
    for (std::size_t i = 0; i < kDistributionFileCount; ++i) {
        const RecordedFile& file = record.files[i];
        const std::size_t at = kFilesOffset + i * kFileSize;
        WriteLittleEndian(bytes, at, 4, file.present ? 1 : 0);
        WriteLittleEndian(bytes, at + 8, 8, file.size);
        for (std::size_t j = 0; j < file.digest.size(); ++j) {
            bytes[at + 16 + j] = static_cast<char>(file.digest[j]);
        }
    }
    return bytes;
}

std::optional<DistributionRecord> ParseDistributionRecord(std::string_view bytes)
{
    if (!IsDistributionRecordSlot(bytes) || ReadLittleEndian(bytes, kStateOffset, 4) != kFilled) {
        return std::nullopt;
    }
    DistributionRecord record;
    for (std::size_t i = 0; i < kDistributionFileCount; ++i) {
        RecordedFile& file = record.files[i];
        const std::size_t at = kFilesOffset + i * kFileSize;
        file.present = ReadLittleEndian(bytes, at, 4) == 1;
        file.size = ReadLittleEndian(bytes, at + 8, 8);
        for (std::size_t j = 0; j < file.digest.size(); ++j) {
            file.digest[j] = static_cast<std::uint8_t>(bytes[at + 16 + j]);
        }
    }
    return record;
}

std::optional<DistributionRecord> ProgramDistributionRecord()
{
    const auto bytes = platform::System().ProgramResource(IDR_DISTRIBUTION_RECORD);
    return bytes ? ParseDistributionRecord(*bytes) : std::nullopt;
}
