#include "tools/distbuild/ProgramRecord.h"

#include "platform/LittleEndian.h"
#include "platform/Sha256.h"
#include "setup/resource.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace distbuild {

namespace {

constexpr std::uint32_t kRtRcData = 10;
constexpr std::uint16_t kPe32 = 0x10B;
constexpr std::uint16_t kPe32Plus = 0x20B;
constexpr std::size_t kResourceDirectory = 2;
constexpr std::size_t kCertificateDirectory = 4;
constexpr std::uint32_t kSubdirectory = 0x80000000u;

// Little-endian fields of a file that may be cut short anywhere: every read
// says whether the bytes were there.
class Bytes {
public:
    explicit Bytes(std::string_view bytes) : m_bytes(bytes) {}
    bool Has(std::size_t offset, std::size_t size) const
    {
        return offset <= m_bytes.size() && size <= m_bytes.size() - offset;
    }
    std::optional<std::uint32_t> Read(std::size_t offset, std::size_t size) const
    {
        if (!Has(offset, size)) {
            return std::nullopt;
        }
        return static_cast<std::uint32_t>(platform::ReadLittleEndian(m_bytes, offset, size));
    }

private:
    std::string_view m_bytes;
};

struct Section {
    std::uint32_t address;
    std::uint32_t virtualSize;
    std::uint32_t rawSize;
    std::uint32_t rawOffset;
};

struct Layout {
    std::size_t checksumOffset = 0;
    std::size_t slotOffset = 0;
};

class PeReader {
public:
    explicit PeReader(std::string_view program) : m_bytes(program) {}

    // The layout, or why there is none.
    std::optional<std::string> Locate(Layout& layout)
    {
        const auto pe = m_bytes.Read(0x3C, 4);
        if (!pe || m_bytes.Read(*pe, 4) != 0x4550u) { // "PE\0\0"
            return "no Windows program (no MZ/PE header)";
        }
        const std::size_t coff = *pe + 4;
        const auto sectionCount = m_bytes.Read(coff + 2, 2);
        const auto optionalSize = m_bytes.Read(coff + 16, 2);
        const std::size_t optional = coff + 20;
        const auto magic = m_bytes.Read(optional, 2);
        if (!sectionCount || !optionalSize || !magic || (*magic != kPe32 && *magic != kPe32Plus)) {
            return "its PE header is neither PE32 nor PE32+";
        }
        // The data directories follow the optional header's fixed part, which
        // the 64-bit image base makes 16 bytes longer in PE32+.
        const std::size_t directories = optional + (*magic == kPe32 ? 96 : 112);
        const auto directoryCount = m_bytes.Read(directories - 4, 4);
        if (!directoryCount || directories + *directoryCount * 8 > optional + *optionalSize) {
            return "its PE header is cut short";
        }
        layout.checksumOffset = optional + 64;
        if (*directoryCount > kCertificateDirectory &&
            m_bytes.Read(directories + kCertificateDirectory * 8 + 4, 4).value_or(0) != 0) {
            return "it is signed already: the record goes in before signing, so give the program as it was built";
        }
        for (std::size_t i = 0; i < *sectionCount; ++i) {
            const std::size_t at = optional + *optionalSize + i * 40;
            const auto virtualSize = m_bytes.Read(at + 8, 4);
            const auto address = m_bytes.Read(at + 12, 4);
            const auto rawSize = m_bytes.Read(at + 16, 4);
            const auto rawOffset = m_bytes.Read(at + 20, 4);
            if (!virtualSize || !address || !rawSize || !rawOffset) {
                return "its section table is cut short";
            }
            m_sections.push_back({*address, *virtualSize, *rawSize, *rawOffset});
        }
        const auto resources =
            *directoryCount > kResourceDirectory ? m_bytes.Read(directories + kResourceDirectory * 8, 4) : std::nullopt;
        const auto root = resources ? FileOffset(*resources, 16) : std::nullopt;
        const auto slot = root ? FindRecord(*root) : std::nullopt;
        if (!slot) {
            return "it carries no distribution record (raw data resource " + std::to_string(IDR_DISTRIBUTION_RECORD) +
                   "): a setup.exe of another build";
        }
        layout.slotOffset = *slot;
        return std::nullopt;
    }

private:
    // Where the `size` bytes at the address `address` of the loaded image lie
    // in the file, when they lie in one section's data.
    std::optional<std::size_t> FileOffset(std::uint32_t address, std::size_t size) const
    {
        for (const Section& section : m_sections) {
            if (address >= section.address && address - section.address <= section.rawSize &&
                size <= section.rawSize - (address - section.address)) {
                const std::size_t offset = section.rawOffset + (address - section.address);
                return m_bytes.Has(offset, size) ? std::optional<std::size_t>(offset) : std::nullopt;
            }
        }
        return std::nullopt;
    }

    // The entry of the resource directory at file offset `directory` with the
    // number `id` (any entry: nothing), as the offset it holds.
    std::optional<std::uint32_t> Entry(std::size_t directory, std::optional<std::uint32_t> id) const
    {
        const auto named = m_bytes.Read(directory + 12, 2);
        const auto numbered = m_bytes.Read(directory + 14, 2);
        if (!named || !numbered) {
            return std::nullopt;
        }
        // Named entries come first; numbered ones follow, in rising order.
        const std::size_t first = id ? *named : 0;
        for (std::size_t i = first; i < *named + *numbered; ++i) {
            const auto name = m_bytes.Read(directory + 16 + i * 8, 4);
            const auto offset = m_bytes.Read(directory + 20 + i * 8, 4);
            if (!name || !offset) {
                return std::nullopt;
            }
            if (!id || *name == *id) {
                return offset;
            }
        }
        return std::nullopt;
    }

    std::optional<std::size_t> Subdirectory(std::size_t root, std::optional<std::uint32_t> offset) const
    {
        if (!offset || (*offset & kSubdirectory) == 0 || !m_bytes.Has(root + (*offset & ~kSubdirectory), 16)) {
            return std::nullopt;
        }
        return root + (*offset & ~kSubdirectory);
    }

    // The record's bytes: type RT_RCDATA, name IDR_DISTRIBUTION_RECORD, the
    // first language (as FindResource takes it), which must hold a slot.
    std::optional<std::size_t> FindRecord(std::size_t root) const
    {
        const auto names = Subdirectory(root, Entry(root, kRtRcData));
        const auto languages = names ? Subdirectory(root, Entry(*names, IDR_DISTRIBUTION_RECORD)) : std::nullopt;
        const auto data = languages ? Entry(*languages, std::nullopt) : std::nullopt;
        if (!data || (*data & kSubdirectory) != 0) {
            return std::nullopt;
        }
        const auto address = m_bytes.Read(root + *data, 4);
        const auto size = m_bytes.Read(root + *data + 4, 4);
        if (!address || size != kDistributionRecordSize) {
            return std::nullopt;
        }
        return FileOffset(*address, *size);
    }

    Bytes m_bytes;
    std::vector<Section> m_sections;
};

std::optional<std::string> Locate(std::string_view program, Layout& layout)
{
    PeReader reader(program);
    if (auto problem = reader.Locate(layout)) {
        return problem;
    }
    if (!IsDistributionRecordSlot(program.substr(layout.slotOffset, kDistributionRecordSize))) {
        return "its raw data resource " + std::to_string(IDR_DISTRIBUTION_RECORD) + " is no distribution record";
    }
    return std::nullopt;
}

// The size and SHA-256 of the file at `path`, read in blocks (an archive may
// be large); not present when there is no such file.
std::optional<RecordedFile> Recorded(const std::filesystem::path& path, std::string& problem)
{
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        return RecordedFile{};
    }
    std::ifstream in(path, std::ios::binary);
    platform::Sha256 hash;
    RecordedFile file;
    std::vector<char> block(1 << 16);
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        hash.Update(block.data(), static_cast<std::size_t>(in.gcount()));
        file.size += static_cast<std::uint64_t>(in.gcount());
    }
    if (in.bad() || !in.eof()) {
        problem = "cannot read " + path.string();
        return std::nullopt;
    }
    file.present = true;
    file.digest = hash.Finish();
    return file;
}

} // namespace

std::optional<std::string> RecordSlotProblem(std::string_view program)
{
    Layout layout;
    return Locate(program, layout);
}

void CheckRecordSlot(std::string_view program, const std::string& shown, Report& report)
{
    const Bytes bytes(program);
    const auto pe = bytes.Read(0x3C, 4);
    if (program.substr(0, 2) != "MZ" || !pe || bytes.Read(*pe, 4) != 0x4550u) {
        return; // no Windows program: the program check says so
    }
    if (auto problem = RecordSlotProblem(program)) {
        report.Error(shown, 0, "cannot take the record of the distribution: " + *problem);
    }
}

std::uint32_t PeChecksum(std::string_view program, std::size_t checksumOffset)
{
    // The 16-bit one's-complement sum of the file's words, the field left
    // out, plus the file's length.
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < program.size(); i += 2) {
        if (i == checksumOffset || i == checksumOffset + 2) {
            continue;
        }
        std::uint32_t word = static_cast<unsigned char>(program[i]);
        if (i + 1 < program.size()) {
            word |= static_cast<std::uint32_t>(static_cast<unsigned char>(program[i + 1])) << 8;
        }
        sum += word;
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint32_t>(sum + program.size());
}

std::optional<std::string> FillRecord(std::string& program, const DistributionRecord& record)
{
    Layout layout;
    if (auto problem = Locate(program, layout)) {
        return problem;
    }
    program.replace(layout.slotOffset, kDistributionRecordSize, SerializeDistributionRecord(record));
    if (Bytes(program).Read(layout.checksumOffset, 4).value_or(0) != 0) {
        platform::WriteLittleEndian(program, layout.checksumOffset, 4, PeChecksum(program, layout.checksumOffset));
    }
    return std::nullopt;
}

std::optional<std::string> RecordDistribution(const std::filesystem::path& dist)
{
    DistributionRecord record;
    std::string problem;
    for (const DistributionFile file :
         {DistributionFile::Archive, DistributionFile::VersionCatalog, DistributionFile::Logo}) {
        std::wstring name(DistributionFileName(file));
        std::replace(name.begin(), name.end(), L'\\', L'/');
        const auto recorded = Recorded(dist / std::filesystem::path(name), problem);
        if (!recorded) {
            return problem;
        }
        record.Of(file) = *recorded;
    }
    const std::filesystem::path setup = dist / "setup.exe";
    std::string program;
    {
        std::ifstream in(setup, std::ios::binary);
        program.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) {
            return "cannot read " + setup.string();
        }
    }
    if (auto failed = FillRecord(program, record)) {
        return "setup.exe " + *failed;
    }
    std::ofstream out(setup, std::ios::binary | std::ios::trunc);
    out.write(program.data(), static_cast<std::streamsize>(program.size()));
    out.close();
    if (!out) {
        return "cannot write " + setup.string();
    }
    return std::nullopt;
}

} // namespace distbuild
