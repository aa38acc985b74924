// The solid, compressed RAR 5 writer against the reader the setup program
// uses: every archive is read back with libarchive, which checks each file's
// CRC, and must give every entry's bytes back.

#include "tools/rar/RarWriter.h"
#include "tools/rar/X86Filter.h"

#include "support/RarEntries.h"
#include "support/RarReadBack.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using rarpack::CompressionSettings;
using rarpack::Entry;
using namespace testing_support;

// 131072 bytes, well under the 450,000 bytes of data/big.bin, so the larger payloads outrun the
// window and make it wrap.
constexpr std::uint32_t kSmallDictionary = 0x20000;

// The output sequence of std::mt19937 is fixed by the C++ standard, so a seed gives the same bytes
// on every platform. A standard distribution would not promise that, which is why the low byte is
// taken directly.
std::string Random(std::size_t size, std::uint32_t seed)
{
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(generator() & 0xFF);
    }
    return bytes;
}

// Words drawn from a small vocabulary: text that compresses well.
std::string Text(std::size_t size, std::uint32_t seed)
{
    static const char* const kWords[] = {"capture ", "card ", "recorder ", "driver ",   "channel ", "video ",
                                         "install ", "the ",  "of ",       "setup\r\n", "数据 ",    "Ünïcödé "};
    std::mt19937 generator(seed);
    std::string text;
    while (text.size() < size) {
        text += kWords[generator() % std::size(kWords)];
    }
    // The loop stops at or past the size, so the last word is cut to fit. The cut may fall inside
    // a UTF-8 sequence; the tests treat the text as bytes only.
    text.resize(size);
    return text;
}

// Code-like bytes: short instructions and CALLs (E8) of a few dozen
// functions, whose relative operands differ at every call site.
std::string X86Code(std::size_t size, std::uint32_t seed)
{
    std::mt19937 generator(seed);
    std::vector<std::uint32_t> functions;
    for (int i = 0; i < 40; ++i) {
        // The remainder needs a size above zero. Drawing from 40 fixed targets makes the same
        // absolute address come back at many call sites, which is the repetition a call filter can
        // bring out.
        functions.push_back(static_cast<std::uint32_t>(generator() % size));
    }
    static const char kFiller[] = "\x55\x48\x89\xE5\x48\x83\xEC\x20\x8B\x45\xFC\x89\xC7\x5D\xC3\x90";
    std::string code;
    while (code.size() + 5 < size) {
        code.append(kFiller, 1 + generator() % 15);
        const std::uint32_t target = functions[generator() % functions.size()];
        // The operand counts from the end of the 5-byte CALL, and code.size() is still the
        // position of its E8 byte here. A call at 100 to target 40 gives 40 - 105 = -65, which
        // wraps to 0xFFFFFFBF and is stored as BF FF FF FF.
        const auto relative = static_cast<std::uint32_t>(target - (code.size() + 5));
        code.push_back('\xE8');
        for (int i = 0; i < 4; ++i) {
            code.push_back(static_cast<char>((relative >> (8 * i)) & 0xFF));
        }
    }
    // The last round can run past the size, since filler and CALL add up to 20 bytes, or stop a
    // few bytes short; this cuts or pads to the exact length.
    code.resize(size, '\x90');
    return code;
}

// The name becomes the test's suffix and part of the unar test's work folder, so it must be unique
// and hold only letters, digits or underscores.
struct Payload {
    const char* name;
    std::vector<Entry> entries;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of a dump of the
// object's bytes.
void PrintTo(const Payload& payload, std::ostream* out) { *out << payload.name; }

std::vector<Entry> ManySmallFiles()
{
    std::vector<Entry> entries{Folder("data")};
    for (int i = 0; i < 400; ++i) {
        // Lengths run from 0 to 96 and start over, so empty files turn up at i = 0, 97, 194, 291
        // and 388, in between files with data.
        entries.push_back(
            File("data/f" + std::to_string(1000 + i) + ".txt", Text(static_cast<std::size_t>(i % 97), i)));
    }
    return entries;
}

std::vector<Entry> LargerThanTheDictionary()
{
    // Repeats nearer and farther than the dictionary reaches; the window wraps.
    const std::string part = Random(50000, 7);
    // The three copies of part start at 0, 250,000 and 400,000. Both gaps, 250,000 and 150,000
    // bytes, exceed the small dictionary of 131,072, so with it no copy can refer to the one
    // before; the near repeats come from the words of the text.
    return {Folder("data"), File("data/big.bin", part + Text(200000, 8) + part + Random(100000, 9) + part)};
}

std::vector<Payload> Payloads()
{
    // Where two files share a seed, as in SameFileTwice, their bytes are equal. The second copy
    // there lies 60,000 bytes after the first, within reach of even the small dictionary, so a
    // match may cross the file boundary.
    return {
        {"EmptyFilesOnly", {Folder("data"), File("data/a", ""), File("data/b", "")}},
        {"OneByte", {Folder("data"), File("data/one", "x")}},
        {"EmptyBetweenFiles",
         {Folder("data"), File("data/a.txt", Text(5000, 1)), File("data/b", ""), File("data/c.txt", Text(5000, 1))}},
        {"LongRun",
         {Folder("data"), File("data/zeros", std::string(1000000, '\0')), File("data/as", std::string(70000, 'a'))}},
        {"Incompressible", {Folder("data"), File("data/random.bin", Random(300000, 2))}},
        {"LargerThanTheDictionary", LargerThanTheDictionary()},
        {"ManySmallFilesInOneStream", ManySmallFiles()},
        {"SameFileTwice", {Folder("data"), File("data/a.bin", Random(60000, 3)), File("data/b.bin", Random(60000, 3))}},
        {"ManyBlocks", {Folder("data"), File("data/text.txt", Text(900000, 4))}},
        {"X86CodeAcrossFilterRegions",
         {Folder("data"), File("data/app.exe", X86Code(200000, 5)), File("data/lib.dll", X86Code(70001, 6))}},
        {"CallBytesThatAreNoCode", {Folder("data"), File("data/e8.bin", std::string(5000, '\xE8') + Random(20000, 7))}},
        {"BinaryPattern", {Folder("data"), File("data/pattern.bin", Binary(100000))}},
    };
}

class CompressedRoundTripTest : public testing::TestWithParam<Payload> {};

TEST_P(CompressedRoundTripTest, GivesEveryFileBackWithItsCrcChecked)
{
    for (const std::uint32_t dictionary : {kSmallDictionary, 0u}) {
        CompressionSettings settings;
        settings.dictionary = dictionary;
        const std::string archive = rarpack::WriteCompressedArchive(GetParam().entries, settings);
        const ReadBack back = Read(archive);
        EXPECT_EQ(back.end, ARCHIVE_EOF) << back.error << " (dictionary " << dictionary << ")";
        std::vector<std::pair<std::string, std::string>> expected;
        for (const Entry& entry : GetParam().entries) {
            // Folders are left out because the list is compared, by position, with what FilesOf
            // returns.
            if (!entry.folder) {
                expected.emplace_back(entry.path, entry.data);
            }
        }
        const auto files = FilesOf(back);
        ASSERT_EQ(files.size(), expected.size()) << "dictionary " << dictionary;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(files[i].first, expected[i].first);
            // Comparing inside EXPECT_TRUE keeps a failure message down to sizes; EXPECT_EQ would
            // print both contents, up to a million bytes each.
            EXPECT_TRUE(files[i].second == expected[i].second)
                << expected[i].first << ": " << files[i].second.size() << " bytes back of " << expected[i].second.size()
                << " (dictionary " << dictionary << ")";
        }
    }
}

std::string Contents(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An independent reader (Debian's unar, installed by scripts/install-deps.sh)
// checks every CRC (lsar -t) and unpacks the same bytes.
TEST_P(CompressedRoundTripTest, UnarAgreesByteForByte)
{
    namespace fs = std::filesystem;
    // A missing tool fails the test rather than skipping it, so the second reader cannot drop out
    // unnoticed.
    ASSERT_EQ(std::system("command -v unar >/dev/null && command -v lsar >/dev/null"), 0)
        << "unar and lsar are missing: run scripts/install-deps.sh";
    const fs::path work = fs::path(testing::TempDir()) / ("unar-" + std::string(GetParam().name));
    // A failed ASSERT returns before the cleanup at the end, so an earlier run may have left its
    // folder here.
    fs::remove_all(work);
    fs::create_directories(work);
    for (const std::uint32_t dictionary : {kSmallDictionary, 0u}) {
        CompressionSettings settings;
        settings.dictionary = dictionary;
        const fs::path archive = work / ("payload-" + std::to_string(dictionary) + ".rar");
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // lsar opens the file.
        std::ofstream(archive, std::ios::binary) << rarpack::WriteCompressedArchive(GetParam().entries, settings);
        const fs::path out = work / ("out-" + std::to_string(dictionary));
        const std::string quoted = "'" + archive.string() + "'";
        EXPECT_EQ(std::system(("lsar -t " + quoted + " >/dev/null").c_str()), 0) << "dictionary " << dictionary;
        ASSERT_EQ(std::system(("unar -q -o '" + out.string() + "' " + quoted + " >/dev/null").c_str()), 0)
            << "dictionary " << dictionary;
        for (const Entry& entry : GetParam().entries) {
            const fs::path path = out / entry.path;
            if (entry.folder) {
                EXPECT_TRUE(fs::is_directory(path)) << entry.path;
            } else {
                EXPECT_TRUE(Contents(path) == entry.data) << entry.path << " (dictionary " << dictionary << ")";
            }
        }
    }
    fs::remove_all(work);
}

INSTANTIATE_TEST_SUITE_P(RarCompression, CompressedRoundTripTest, testing::ValuesIn(Payloads()),
                         [](const testing::TestParamInfo<Payload>& info) { return info.param.name; });

std::size_t CompressedSize(const std::vector<Entry>& entries, bool x86Filter)
{
    CompressionSettings settings;
    settings.x86Filter = x86Filter;
    return rarpack::WriteCompressedArchive(entries, settings).size();
}

TEST(RarCompression, CompressesWhatRepeatsAndBarelyGrowsWhatDoesNot)
{
    const std::vector<Entry> text{Folder("data"), File("data/text.txt", Text(200000, 11))};
    // The archive must stay below 50,000 bytes, a quarter of the text.
    EXPECT_LT(CompressedSize(text, true) * 4, 200000u);
    const std::vector<Entry> random{Folder("data"), File("data/random.bin", Random(200000, 12))};
    // Headers and coding overhead together may add at most 1 percent to data that has no repeats.
    EXPECT_LT(CompressedSize(random, true), 200000u + 2000u);
}

TEST(RarCompression, TheCallFilterPaysOnCodeAndStaysOffElsewhere)
{
    const std::vector<Entry> code{Folder("data"), File("data/app.exe", X86Code(300000, 13))};
    // Same input, filter on against filter off: if the plain archive took 100,000 bytes, the
    // filtered one must take fewer than 90,000.
    EXPECT_LT(CompressedSize(code, true), CompressedSize(code, false) * 9 / 10);
    EXPECT_TRUE(rarpack::X86FilterPays(X86Code(100000, 14)));
    EXPECT_FALSE(rarpack::X86FilterPays(Random(100000, 15)));
    EXPECT_FALSE(rarpack::X86FilterPays(Text(100000, 16))); // UTF-8 Chinese holds E8 bytes
    EXPECT_FALSE(rarpack::X86FilterPays(std::string(5000, '\xE8')));
}

TEST(RarCompression, SameInputSameBytes)
{
    const std::vector<Entry> entries = ManySmallFiles();
    EXPECT_EQ(rarpack::WriteArchive(entries, rarpack::Format::Rar5Compressed),
              rarpack::WriteArchive(entries, rarpack::Format::Rar5Compressed));
}

TEST(RarCompression, DamageIsReportedNotDelivered)
{
    const std::vector<Entry> entries{Folder("data"), File("data/text.txt", Text(50000, 17))};
    // Index 1 is the text file; index 0 is the folder, which has no data.
    const ReadBack badCrc =
        Read(rarpack::WriteArchive(entries, rarpack::Format::Rar5Compressed, {rarpack::Damage::Kind::BadDataCrc, 1}));
    EXPECT_NE(badCrc.end, ARCHIVE_EOF);
    EXPECT_NE(badCrc.error.find("Checksum"), std::string::npos) << badCrc.error;

    // A flipped bit inside the compressed data.
    std::string archive = rarpack::WriteArchive(entries, rarpack::Format::Rar5Compressed);
    archive[archive.size() / 2] = static_cast<char>(archive[archive.size() / 2] ^ 0x10);
    const ReadBack flipped = Read(archive);
    const auto files = FilesOf(flipped);
    // Some flipped bits may leave the output unchanged, so two outcomes pass: a reported error, or
    // a clean end with the exact bytes. Only a clean end with other content fails. The size check
    // comes first so that files[0] exists.
    const bool intact = flipped.end == ARCHIVE_EOF && files.size() == 1 && files[0].second == entries[1].data;
    EXPECT_FALSE(flipped.end == ARCHIVE_EOF && !intact) << "damaged data delivered without an error";
}

TEST(RarCompression, RefusesADictionaryTheFormatCannotDeclare)
{
    CompressionSettings settings;
    // 196608 lies between the powers of two 0x20000 and 0x40000. The next value, 0x8000000, is a
    // power of two (128 MiB), so there the size itself must be refused.
    settings.dictionary = 0x30000;
    EXPECT_THROW(rarpack::WriteCompressedArchive({File("a", "x")}, settings), std::invalid_argument);
    settings.dictionary = 0x8000000;
    EXPECT_THROW(rarpack::WriteCompressedArchive({File("a", "x")}, settings), std::invalid_argument);
}

} // namespace
