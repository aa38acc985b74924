#pragma once
// A vendor's inputs in a folder of their own: the demo payload with the card
// driver's INF (and a stand-in for its driver file), a stand-in setup.exe
// with the headers of a Windows program, the demo's "version" catalog and
// logo; and what the distribution builder made of them.

#include "platform/TextEncoding.h"
#include "setup/DistributionRecord.h"
#include "setup/resource.h"
#include "tools/distbuild/DistBuild.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>

namespace testing_support {

namespace fs = std::filesystem;

// The headers a PE file starts with: "MZ", the offset of "PE\0\0" at 0x3C.
inline std::string MinimalPeHeaders()
{
    std::string bytes = "MZ";
    bytes.resize(0x3C, '\0');
    bytes += std::string("\x40\0\0\0", 4);
    bytes += std::string("PE\0\0", 4);
    bytes.resize(0x100, '\0');
    return bytes;
}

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

inline std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// UTF-16 LE with its byte-order mark, from UTF-8 text, as the demo's catalogs are.
inline std::string Utf16Catalog(const std::string& utf8)
{
    return std::string(platform::kUtf16LeBom) + platform::EncodeUtf16Le(platform::Utf8ToWide(utf8));
}

// The text of a UTF-16 LE catalog, as UTF-8.
inline std::string CatalogText(const std::string& bytes)
{
    return platform::WideToUtf8(platform::DecodeUtf16Le(bytes.substr(platform::kUtf16LeBom.size())));
}

// What a distribution folder's setup.exe must be: the program given, with
// its record holding the size and SHA-256 of each file beside it (nothing for
// a missing logo) and its header checksum written anew; no other byte changed.
inline std::string ExpectedProgram(const std::string& given, const fs::path& dist)
{
    DistributionRecord record;
    for (const auto& [file, name] :
         {std::pair{DistributionFile::Archive, "data/data.rar"}, std::pair{DistributionFile::VersionCatalog, "version"},
          std::pair{DistributionFile::Logo, "logo/logo.bmp"}}) {
        if (fs::exists(dist / name)) {
            const std::string bytes = ReadBytes(dist / name);
            record.Of(file) = {true, bytes.size(), platform::Sha256Of(bytes)};
        }
    }
    std::string expected = given;
    expected.replace(MinimalProgram::kRecord, kDistributionRecordSize, SerializeDistributionRecord(record));
    const std::string written = ReadBytes(dist / "setup.exe");
    if (written.size() == expected.size()) {
        expected.replace(MinimalProgram::kChecksum, 4, written.substr(MinimalProgram::kChecksum, 4));
    }
    return expected;
}

class DistWorld {
public:
    DistWorld()
    {
        char pattern[] = "/tmp/distbuild-test-XXXXXX";
        root = ::mkdtemp(pattern);
        payload = root / "payload";
        fs::copy(fs::path(DVR_DEMO_DIR) / "payload", payload, fs::copy_options::recursive);
        fs::create_directories(payload / "driver");
        fs::copy_file(DVR_CARD_DRIVER_INF, payload / "driver" / "VID1204.inf");
        WriteBytes(payload / "driver" / "VID1204.sys", "the card's driver");
        options.setup = root / "setup.exe";
        WriteBytes(options.setup, MinimalProgram::Make(true));
        options.versionCatalog = root / "version";
        fs::copy_file(fs::path(DVR_DEMO_DIR) / "version", options.versionCatalog);
        options.logo = root / "logo.bmp";
        fs::copy_file(fs::path(DVR_DEMO_DIR) / "logo" / "logo.bmp", options.logo);
        options.payload = payload;
        options.out = root / "out";
    }
    ~DistWorld()
    {
        std::error_code ignored;
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root, ignored);
    }
    DistWorld(const DistWorld&) = delete;
    DistWorld& operator=(const DistWorld&) = delete;

    // Runs the builder; its findings and its summary land in `errors`.
    int Build()
    {
        std::ostringstream out;
        std::ostringstream err;
        const int status = distbuild::BuildDistribution(options, out, err);
        output = out.str();
        errors = err.str();
        return status;
    }

    fs::path root;
    fs::path payload;
    distbuild::Options options;
    std::string output;
    std::string errors;
};

} // namespace testing_support
