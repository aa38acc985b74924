#pragma once
// A vendor's inputs in a folder of their own: the demo payload with the card
// driver's INF (and a stand-in for its driver file), a stand-in setup.exe
// with the headers of a Windows program, the demo's "version" catalog and
// logo; and what the distribution builder made of them.

#include "platform/TextEncoding.h"
#include "tools/MinimalProgram.h"
#include "tools/distbuild/DistBuild.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

namespace testing_support {

namespace fs = std::filesystem;

// COFF Machine fields: x86-64 and i386.
inline constexpr std::uint16_t kMachineAmd64 = 0x8664;
inline constexpr std::uint16_t kMachineI386 = 0x014C;

// The headers a PE file starts with: "MZ", the offset of "PE\0\0" at 0x3C,
// and the COFF header's Machine field after it (x86-64 unless asked).
inline std::string MinimalPeHeaders(std::uint16_t machine = kMachineAmd64)
{
    std::string bytes = "MZ";
    bytes.resize(0x3C, '\0');
    bytes += std::string("\x40\0\0\0", 4);
    bytes += std::string("PE\0\0", 4);
    bytes += static_cast<char>(machine & 0xFF);
    bytes += static_cast<char>(machine >> 8);
    bytes.resize(0x100, '\0');
    return bytes;
}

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

// What an archive holds, read back with libarchive, the setup program's reader.
struct Unpacked {
    std::map<std::string, std::string> files; // path -> bytes
    std::vector<std::string> order;           // every entry, folders too, as stored
    std::set<long long> times;
    std::set<unsigned> permissions;
};

inline Unpacked Unpack(const std::string& archive)
{
    const std::string saved = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "C.UTF-8"); // libarchive gives RAR 4 Unicode names in the locale's encoding
    Unpacked result;
    struct archive* reader = archive_read_new();
    archive_read_support_format_rar(reader);
    archive_read_support_format_rar5(reader);
    EXPECT_EQ(archive_read_open_memory(reader, archive.data(), archive.size()), ARCHIVE_OK);
    archive_entry* header = nullptr;
    int status = ARCHIVE_OK;
    while ((status = archive_read_next_header(reader, &header)) == ARCHIVE_OK) {
        const std::string path = archive_entry_pathname_utf8(header);
        result.order.push_back(path);
        result.times.insert(archive_entry_mtime(header));
        result.permissions.insert(archive_entry_perm(header));
        if (archive_entry_filetype(header) == AE_IFREG) {
            std::string data;
            std::array<char, 4096> block{};
            la_ssize_t got = 0;
            while ((got = archive_read_data(reader, block.data(), block.size())) > 0) {
                data.append(block.data(), static_cast<std::size_t>(got));
            }
            EXPECT_EQ(got, 0) << path;
            result.files[path] = data;
        }
    }
    EXPECT_EQ(status, ARCHIVE_EOF) << archive_error_string(reader);
    archive_read_free(reader);
    std::setlocale(LC_CTYPE, saved.c_str());
    return result;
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
    // A distribution for 32-bit Windows: its setup.exe a PE32 program.
    void For32BitWindows()
    {
        options.arch = distbuild::WindowsArch::X86;
        WriteBytes(options.setup, MinimalProgram::Make(false));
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
