#pragma once
// A stand-in setup.exe for the distribution builder's tests.

#include "setup/DistributionRecord.h"
#include "setup/resource.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace testing_support {

inline void PutLittleEndian(std::string& bytes, std::size_t offset, std::size_t width, std::uint64_t value)
{
    for (std::size_t i = 0; i < width; ++i) {
        bytes[offset + i] = static_cast<char>(value >> (8 * i) & 0xFF);
    }
}

// A Windows program cut down to what the builder reads, as the linker lays it
// out: DOS and PE headers (PE32 or PE32+), one section ".rsrc" at address
// 0x1000 whose resource directory holds RT_RCDATA / IDR_DISTRIBUTION_RECORD /
// 0x409 with `record` as its data, and a header checksum (any nonzero value).
struct MinimalProgram {
    static constexpr std::size_t kPe = 0x40;
    static constexpr std::size_t kOptional = kPe + 24;
    static constexpr std::size_t kChecksum = kOptional + 64;
    static constexpr std::size_t kSection = 0x200;
    static constexpr std::size_t kRecord = kSection + 0x58; // in the file

    static std::string Make(bool pe32Plus, std::string_view record = BlankDistributionRecord())
    {
        const std::size_t optionalSize = pe32Plus ? 240 : 224;
        const std::size_t resources = 0x58 + record.size();
        std::string bytes(kSection + (resources + 0x1FF) / 0x200 * 0x200, '\0');
        bytes.replace(0, 2, "MZ");
        PutLittleEndian(bytes, 0x3C, 4, kPe);
        bytes.replace(kPe, 4, std::string("PE\0\0", 4));
        PutLittleEndian(bytes, kPe + 4, 2, pe32Plus ? 0x8664 : 0x14C); // machine
        PutLittleEndian(bytes, kPe + 6, 2, 1);                         // one section
        PutLittleEndian(bytes, kPe + 20, 2, optionalSize);
        PutLittleEndian(bytes, kOptional, 2, pe32Plus ? 0x20B : 0x10B);
        PutLittleEndian(bytes, kChecksum, 4, 0x1234);
        const std::size_t directories = kOptional + (pe32Plus ? 112 : 96);
        PutLittleEndian(bytes, directories - 4, 4, 16);
        PutLittleEndian(bytes, directories + 2 * 8, 4, 0x1000); // resources
        PutLittleEndian(bytes, directories + 2 * 8 + 4, 4, resources);
        const std::size_t section = kOptional + optionalSize;
        bytes.replace(section, 5, ".rsrc");
        PutLittleEndian(bytes, section + 8, 4, resources);
        PutLittleEndian(bytes, section + 12, 4, 0x1000);
        PutLittleEndian(bytes, section + 16, 4, bytes.size() - kSection);
        PutLittleEndian(bytes, section + 20, 4, kSection);
        // Three directory levels of one numbered entry each, then the data entry.
        const std::uint64_t levels[][2] = {{10, 0x80000018}, {IDR_DISTRIBUTION_RECORD, 0x80000030}, {0x409, 0x48}};
        for (std::size_t i = 0; i < 3; ++i) {
            PutLittleEndian(bytes, kSection + i * 0x18 + 14, 2, 1);
            PutLittleEndian(bytes, kSection + i * 0x18 + 16, 4, levels[i][0]);
            PutLittleEndian(bytes, kSection + i * 0x18 + 20, 4, levels[i][1]);
        }
        PutLittleEndian(bytes, kSection + 0x48, 4, 0x1000 + 0x58);
        PutLittleEndian(bytes, kSection + 0x4C, 4, record.size());
        bytes.replace(kRecord, record.size(), record);
        return bytes;
    }
};

} // namespace testing_support
