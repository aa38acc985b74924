// The libarchive facility against real RAR 4 and RAR 5 archives made in memory by
// our RAR writer, unpacked into the simulated machine: names, folders and
// attributes, every kind of damage the writer can make (including what
// libarchive cannot see), hostile names, files that cannot be written, and
// faults of the machine across a whole payload.

#include "platform/archive/LibArchiveFacility.h"

#include "support/AddedPaths.h"
#include "support/RarDataDamage.h"
#include "support/RarEntries.h"
#include "support/ArchiveWorld.h"
#include "tools/rar/RarWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

using platform::kAttributeReadOnly;
using rarpack::Damage;
using rarpack::Entry;
using rarpack::Format;
using namespace testing_support;
using Codes = std::vector<int>;

// The walk of an intact archive of `entries` entries: opened, each header read
// and extracted, then the end.
Codes AllExtracted(std::size_t entries)
{
    Codes codes(1 + 2 * entries, platform::kRarSuccess);
    codes.push_back(platform::kRarEndArchive);
    return codes;
}

// The two ways the facility writes an entry's data: on the calling thread, and
// on its writer thread (see ArchiveWriting). The tests' entries are small, so
// the product's settings write them on the calling thread; on the writer thread
// every entry with data goes through it, in pieces of 1,000 bytes, so that a
// fault falls inside, between and at the edges of pieces and the reading runs
// ahead of the writing.
enum class Writing { OneThread, WriterThread };

const auto kWritings = ::testing::Values(Writing::OneThread, Writing::WriterThread);

std::string WritingName(Writing writing) { return writing == Writing::OneThread ? "" : "OnTheWriterThread"; }

platform::ArchiveWriting WritingSettings(Writing writing)
{
    return writing == Writing::OneThread ? platform::ArchiveWriting{} : platform::ArchiveWriting{0, 1000};
}

class Facility : public ArchiveWorld {
protected:
    void WriteOn(Writing writing) { facility = platform::LibArchiveFacility(WritingSettings(writing)); }

    // Puts `bytes` in place as the archive and opens it for a test that walks
    // it call by call.
    std::unique_ptr<platform::IArchive> PutAndOpen(const std::string& bytes)
    {
        PutArchive(bytes);
        int openResult = -1;
        return facility.OpenForExtraction(kArchive, openResult);
    }

    // Opens the archive and walks it as the adapter does: the open result, then
    // each header's result followed by its extraction's, up to the first code that
    // is not success.
    Codes Walk(const std::wstring& destination = kDestination)
    {
        int openResult = -1;
        const auto archive = facility.OpenForExtraction(kArchive, openResult);
        Codes codes{openResult};
        EXPECT_EQ(archive == nullptr, openResult != platform::kRarSuccess);
        if (archive == nullptr) {
            return codes;
        }
        for (;;) {
            codes.push_back(archive->ReadHeader());
            if (codes.back() != platform::kRarSuccess) {
                break;
            }
            codes.push_back(archive->ExtractCurrent(destination));
            if (codes.back() != platform::kRarSuccess) {
                break;
            }
        }
        archive->Close();
        return codes;
    }

    Codes Unpack(const std::vector<Entry>& entries, Format format, const Damage& damage = {})
    {
        PutArchive(rarpack::WriteArchive(entries, format, damage));
        return Walk();
    }

    std::optional<std::string> Extracted(const std::wstring& relative) const
    {
        return machine.files.Contents(kDestination + relative);
    }

    bool ReadOnly(const std::wstring& relative)
    {
        const auto attributes = machine.files.GetAttributes(kDestination + relative);
        return attributes && (*attributes & kAttributeReadOnly) != 0;
    }

    // Every path of the machine, to see that nothing appeared anywhere else.
    std::vector<std::wstring> Paths() const { return machine.files.AllPaths(); }

    platform::LibArchiveFacility facility;
};

class EachFormat : public Facility, public ::testing::WithParamInterface<Format> {};

const auto kFormatName = [](const auto& info) { return FormatName(info.param); };

// ---------------------------------------------------------------------------
// Whole archives

TEST_P(EachFormat, UnpacksNestedFoldersUnicodeNamesBlanksAndEveryByte)
{
    // The process keeps the C library's "C" locale: the facility must not need
    // the caller's locale to read RAR 4's UTF-16 names.
    ASSERT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
    const std::string binary = Binary(300 * 1024); // several read blocks
    const std::vector<Entry> entries = {
        Folder("data"),
        Folder("data/Program Files"),
        Folder("data/Program Files/My App"),
        Folder("data/数据"),
        Folder("data/empty dir"),
        File("data/Program Files/My App/read me.txt", "blanks in every level"),
        File("data/数据/文件 一.txt", "中文内容"),
        File("data/Ünïcödé-é.txt", "latin"),
        File("data/emoji-😀.txt", "beyond the BMP"),
        File("data/empty", ""),
        File("data/big.bin", binary),
        // No folder entries for these levels: they are made on the way.
        File("data/deep/a/b/c.txt", "deep"),
    };
    EXPECT_EQ(Unpack(entries, GetParam()), AllExtracted(entries.size()));
    EXPECT_EQ(Extracted(L"data\\Program Files\\My App\\read me.txt"), "blanks in every level");
    EXPECT_EQ(Extracted(L"data\\数据\\文件 一.txt"), "中文内容");
    EXPECT_EQ(Extracted(L"data\\\u00DCn\u00EFc\u00F6d\u00E9-\u00E9.txt"), "latin");
    EXPECT_EQ(Extracted(L"data\\emoji-\xD83D\xDE00.txt"), "beyond the BMP");
    EXPECT_EQ(Extracted(L"data\\empty"), "");
    EXPECT_EQ(Extracted(L"data\\big.bin"), binary);
    EXPECT_EQ(Extracted(L"data\\deep\\a\\b\\c.txt"), "deep");
    EXPECT_TRUE(machine.files.FolderExists(kDestination + L"data\\empty dir"));
    EXPECT_FALSE(ReadOnly(L"data\\big.bin"));
}

TEST_P(EachFormat, AnArchiveWithoutEntriesEndsAtOnce)
{
    PutArchive(rarpack::WriteArchive({}, GetParam()));
    const auto before = Paths();
    EXPECT_EQ(Walk(), (Codes{0, 10}));
    EXPECT_EQ(Paths(), before);
}

TEST_P(EachFormat, ReplacesAReadOnlyLeftoverOfAnEarlierRun)
{
    machine.files.AddFile(kDestination + L"data\\info", "old catalog");
    machine.files.SetAttributes(kDestination + L"data\\info", kAttributeReadOnly | platform::kAttributeHidden);
    EXPECT_EQ(Unpack({Folder("data"), File("data/info", "new catalog")}, GetParam()), AllExtracted(2));
    EXPECT_EQ(Extracted(L"data\\info"), "new catalog");
    EXPECT_FALSE(ReadOnly(L"data\\info"));
    EXPECT_EQ(*machine.files.GetAttributes(kDestination + L"data\\info") & platform::kAttributeHidden, 0u);
}

INSTANTIATE_TEST_SUITE_P(Formats, EachFormat, kFormats, kFormatName);

// RAR 5 carries the Windows read-only attribute to libarchive, which gives such a
// file a mode without write permission. libarchive drops the attributes of RAR 4
// entries from Windows hosts (it makes every such file writable), so a RAR 4
// read-only entry arrives writable: there is nothing to apply.
TEST_F(Facility, AppliesTheReadOnlyAttributeOfARar5Entry)
{
    const std::vector<Entry> entries = {File("locked.txt", "keep", true), File("open.txt", "free")};
    EXPECT_EQ(Unpack(entries, Format::Rar5), AllExtracted(2));
    EXPECT_EQ(Extracted(L"locked.txt"), "keep");
    EXPECT_TRUE(ReadOnly(L"locked.txt"));
    EXPECT_FALSE(ReadOnly(L"open.txt"));
}

TEST_F(Facility, ARar4ReadOnlyEntryArrivesWritableBecauseLibarchiveDropsTheAttribute)
{
    EXPECT_EQ(Unpack({File("locked.txt", "keep", true)}, Format::Rar4), AllExtracted(1));
    EXPECT_EQ(Extracted(L"locked.txt"), "keep");
    EXPECT_FALSE(ReadOnly(L"locked.txt"));
}

// Unpacking the same payload twice over one work folder: the read-only files of
// the first run are replaced, and read-only again.
TEST_F(Facility, UnpacksARar5PayloadTwiceOverItsOwnReadOnlyFiles)
{
    const std::vector<Entry> entries = {Folder("data"), File("data/info", "catalog", true)};
    EXPECT_EQ(Unpack(entries, Format::Rar5), AllExtracted(2));
    EXPECT_EQ(Walk(), AllExtracted(2));
    EXPECT_EQ(Extracted(L"data\\info"), "catalog");
    EXPECT_TRUE(ReadOnly(L"data\\info"));
}

// Within one archive a file goes into a folder the archive made without a look
// first; a name that came before in the same archive is still met as it would be
// over an old work folder: a read-only file is replaced, a folder is refused.
TEST_F(Facility, ASecondEntryOfTheSameNameReplacesTheFirstEvenWhenItIsReadOnly)
{
    const std::vector<Entry> entries = {Folder("data"), File("data/info", "first", true),
                                        File("data/info", "second, longer")};
    EXPECT_EQ(Unpack(entries, Format::Rar5), AllExtracted(3));
    EXPECT_EQ(Extracted(L"data\\info"), "second, longer");
    EXPECT_FALSE(ReadOnly(L"data\\info"));
}

TEST_P(EachFormat, AFileOfTheNameOfAFolderMadeBeforeInTheSameArchiveIsRefused)
{
    const std::vector<Entry> entries = {Folder("data"), Folder("data/info"), File("data/info", "not here"),
                                        File("data/after", "late")};
    EXPECT_EQ(Unpack(entries, GetParam()), (Codes{0, 0, 0, 0, 0, 0, platform::kRarCreate}));
    EXPECT_TRUE(machine.files.FolderExists(kDestination + L"data\\info"));
    EXPECT_FALSE(machine.files.Exists(kDestination + L"data\\after"));
}

// ---------------------------------------------------------------------------
// Files that are no archive

struct NotAnArchiveCase {
    std::string name;
    std::optional<std::string> bytes; // nothing: the file is missing
    bool unreadable;
    int openResult;
};

void PrintTo(const NotAnArchiveCase& c, std::ostream* os) { *os << c.name; }

class NotAnArchive : public Facility, public ::testing::WithParamInterface<NotAnArchiveCase> {};

TEST_P(NotAnArchive, FailsToOpen)
{
    const NotAnArchiveCase& c = GetParam();
    if (c.bytes) {
        PutArchive(*c.bytes);
    }
    if (c.unreadable) {
        machine.files.MakeUnreadable(kArchive);
    }
    EXPECT_EQ(Walk(), Codes{c.openResult});
}

INSTANTIATE_TEST_SUITE_P(
    Files, NotAnArchive,
    ::testing::Values(
        NotAnArchiveCase{"Missing", std::nullopt, false, platform::kRarOpen},
        NotAnArchiveCase{"Unreadable", std::string("Rar!"), true, platform::kRarOpen},
        NotAnArchiveCase{"Empty", std::string(), false, platform::kRarBadArchive},
        NotAnArchiveCase{"Text", std::string("[version]\r\nlanguage=0\r\n"), false, platform::kRarBadArchive},
        NotAnArchiveCase{"BinaryNoise", Binary(4096), false, platform::kRarBadArchive},
        NotAnArchiveCase{"CutInsideTheSignature", std::string("Rar!\x1A", 5), false, platform::kRarBadArchive}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Damage

struct DamageCase {
    std::string name;
    Format format;
    Damage::Kind kind;
    Codes codes;
    // What the second file ("data/b.txt", damaged) is afterwards; nothing: absent.
    std::optional<std::string> second;
    bool thirdExtracted;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class Damaged : public Facility, public ::testing::WithParamInterface<DamageCase> {};

const std::string kFirst = "first file";
const std::string kSecond = Binary(1000);
const std::string kThird = "third file";

TEST_P(Damaged, StopsAtTheFirstErrorOrShowsWhatLibarchiveCannotSee)
{
    const DamageCase& c = GetParam();
    const std::vector<Entry> entries = {Folder("data"), File("data/a.txt", kFirst), File("data/b.txt", kSecond),
                                        File("data/c.txt", kThird)};
    EXPECT_EQ(Unpack(entries, c.format, Damage{c.kind, 2}), c.codes);
    EXPECT_EQ(Extracted(L"data\\a.txt"), kFirst);
    EXPECT_EQ(Extracted(L"data\\b.txt"), c.second);
    EXPECT_EQ(Extracted(L"data\\c.txt"), c.thirdExtracted ? std::optional<std::string>(kThird) : std::nullopt);
}

using Kind = Damage::Kind;
const Codes kAllFour = AllExtracted(4);

INSTANTIATE_TEST_SUITE_P(
    Archives, Damaged,
    ::testing::Values(
        // A damaged header: the walk cannot go on.
        DamageCase{"Rar4BadHeaderCrc", Format::Rar4, Kind::BadHeaderCrc, {0, 0, 0, 0, 0, 12}, std::nullopt, false},
        DamageCase{"Rar5BadHeaderCrc", Format::Rar5, Kind::BadHeaderCrc, {0, 0, 0, 0, 0, 12}, std::nullopt, false},
        DamageCase{"Rar4CutInAHeader", Format::Rar4, Kind::TruncateInHeader, {0, 0, 0, 0, 0, 12}, std::nullopt, false},
        // libarchive reads a RAR 5 header cut short as the end of the archive.
        DamageCase{"Rar5CutInAHeaderLooksLikeTheEnd",
                   Format::Rar5,
                   Kind::TruncateInHeader,
                   {0, 0, 0, 0, 0, 10},
                   std::nullopt,
                   false},
        // Data cut short: the file fails and its partial copy is removed.
        DamageCase{"Rar4CutInData", Format::Rar4, Kind::TruncateInData, {0, 0, 0, 0, 0, 0, 12}, std::nullopt, false},
        DamageCase{"Rar5CutInData", Format::Rar5, Kind::TruncateInData, {0, 0, 0, 0, 0, 0, 12}, std::nullopt, false},
        // Stored data that does not match its CRC: the file fails and is removed.
        DamageCase{"Rar4BadStoredCrc", Format::Rar4, Kind::BadDataCrc, {0, 0, 0, 0, 0, 0, 12}, std::nullopt, false},
        DamageCase{"Rar5BadStoredCrc", Format::Rar5, Kind::BadDataCrc, {0, 0, 0, 0, 0, 0, 12}, std::nullopt, false},
        // RAR 4's encryption flag is seen; nothing of the entry is written.
        DamageCase{"Rar4Encrypted", Format::Rar4, Kind::EncryptedFlag, {0, 0, 0, 0, 0, 0, 22}, std::nullopt, false},
        // libarchive skips RAR 5's encryption record, but the ciphertext does not
        // match the data's CRC: bad data, and nothing of the entry is left.
        DamageCase{
            "Rar5EncryptedFailsItsCrc", Format::Rar5, Kind::EncryptedFlag, {0, 0, 0, 0, 0, 0, 12}, std::nullopt, false},
        // An archive cut at an entry boundary, or without its end block, reads as
        // complete up to where it ends.
        DamageCase{"Rar4CutAfterAnEntryLooksLikeTheEnd",
                   Format::Rar4,
                   Kind::TruncateAfterEntry,
                   {0, 0, 0, 0, 0, 0, 0, 10},
                   kSecond,
                   false},
        DamageCase{"Rar5CutAfterAnEntryLooksLikeTheEnd",
                   Format::Rar5,
                   Kind::TruncateAfterEntry,
                   {0, 0, 0, 0, 0, 0, 0, 10},
                   kSecond,
                   false},
        DamageCase{"Rar4WithoutEndBlock", Format::Rar4, Kind::MissingEndBlock, kAllFour, kSecond, true},
        DamageCase{"Rar5WithoutEndBlock", Format::Rar5, Kind::MissingEndBlock, kAllFour, kSecond, true}),
    [](const auto& info) { return info.param.name; });

TEST_P(EachFormat, AfterTheFirstFailureEveryCallReturnsIt)
{
    const auto archive = PutAndOpen(rarpack::WriteArchive({File("a.txt", kSecond), File("b.txt", kThird)}, GetParam(),
                                                          Damage{Kind::TruncateInData, 0}));
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(archive->ReadHeader(), 0);
    EXPECT_EQ(archive->ExtractCurrent(kDestination), 12);
    EXPECT_EQ(archive->ReadHeader(), 12);
    EXPECT_EQ(archive->ExtractCurrent(kDestination), 12);
    archive->Close();
    EXPECT_FALSE(machine.files.Exists(kDestination + L"a.txt"));
}

TEST_P(EachFormat, ExtractingBeforeAnyHeaderFails)
{
    const auto archive = PutAndOpen(rarpack::WriteArchive({File("a.txt", kFirst), File("b.txt", kThird)}, GetParam()));
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(archive->ExtractCurrent(kDestination), platform::kRarUnknown); // before any header
    EXPECT_EQ(archive->ReadHeader(), platform::kRarUnknown);
    EXPECT_FALSE(machine.files.Exists(kDestination + L"a.txt"));
}

TEST_P(EachFormat, ExtractingOneHeaderTwiceFailsAndKeepsTheFile)
{
    const auto archive = PutAndOpen(rarpack::WriteArchive({File("a.txt", kFirst), File("b.txt", kThird)}, GetParam()));
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(archive->ReadHeader(), 0);
    EXPECT_EQ(archive->ExtractCurrent(kDestination), 0);
    EXPECT_EQ(archive->ExtractCurrent(kDestination), platform::kRarUnknown);
    EXPECT_EQ(Extracted(L"a.txt"), kFirst);
}

// The size a header declares is checked against the data that comes: a RAR 4
// stored entry whose data ends early passes libarchive's own CRC check (the CRC
// is that of the data present) and reads as a short file; more data than
// declared would run past the size. The writer makes honest headers, so the
// declared size of the first entry is changed here, its header CRC made good.

// RAR 4: marker (7 bytes) and main header (13) first; the file header has its
// 16-bit CRC, type 0x74, flags, size, PACK_SIZE and then UNP_SIZE.
std::string Rar4WithDeclaredSize(std::string archive, std::uint32_t size)
{
    constexpr std::size_t kHeader = 20;
    EXPECT_EQ(archive[kHeader + 2], '\x74');
    const std::size_t headerSize =
        static_cast<unsigned char>(archive[kHeader + 5]) | static_cast<unsigned char>(archive[kHeader + 6]) << 8;
    for (int i = 0; i < 4; ++i) {
        archive[kHeader + 11 + i] = static_cast<char>(size >> (8 * i));
    }
    const std::uint32_t crc = Crc32(std::string_view(archive).substr(kHeader + 2, headerSize - 2));
    archive[kHeader] = static_cast<char>(crc);
    archive[kHeader + 1] = static_cast<char>(crc >> 8);
    return archive;
}

// RAR 5: signature (8 bytes) and main header (8) first; the file header has its
// CRC-32, a one-byte size, type 2, flags, data size, file flags, then the
// unpacked size (one byte for the small sizes used here).
std::string Rar5WithDeclaredSize(std::string archive, std::uint8_t size)
{
    constexpr std::size_t kHeader = 16;
    EXPECT_EQ(archive[kHeader + 5], '\x02');
    const std::size_t bodySize = static_cast<unsigned char>(archive[kHeader + 4]);
    archive[kHeader + 9] = static_cast<char>(size);
    const std::uint32_t crc = Crc32(std::string_view(archive).substr(kHeader + 4, 1 + bodySize));
    for (int i = 0; i < 4; ++i) {
        archive[kHeader + i] = static_cast<char>(crc >> (8 * i));
    }
    return archive;
}

struct DeclaredSizeCase {
    std::string name;
    Format format;
    std::uint8_t declared;
};

void PrintTo(const DeclaredSizeCase& c, std::ostream* os) { *os << c.name; }

class DeclaredSize : public Facility, public ::testing::WithParamInterface<std::tuple<DeclaredSizeCase, Writing>> {
protected:
    DeclaredSize() { WriteOn(std::get<1>(GetParam())); }
};

TEST_P(DeclaredSize, ThatDiffersFromTheDataIsBadData)
{
    const DeclaredSizeCase& c = std::get<0>(GetParam());
    const std::string archive = rarpack::WriteArchive({File("a.txt", "hello"), File("b.txt", "later")}, c.format);
    PutArchive(c.format == Format::Rar4 ? Rar4WithDeclaredSize(archive, c.declared)
                                        : Rar5WithDeclaredSize(archive, c.declared));
    EXPECT_EQ(Walk(), (Codes{0, 0, platform::kRarBadData}));
    EXPECT_FALSE(machine.files.Exists(kDestination + L"a.txt"));
    EXPECT_FALSE(machine.files.Exists(kDestination + L"b.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Archives, DeclaredSize,
    ::testing::Combine(::testing::Values(DeclaredSizeCase{"Rar4DataEndsEarly", Format::Rar4, 9},
                                         DeclaredSizeCase{"Rar4MoreDataThanDeclared", Format::Rar4, 3},
                                         DeclaredSizeCase{"Rar5DataEndsEarly", Format::Rar5, 9},
                                         DeclaredSizeCase{"Rar5MoreDataThanDeclared", Format::Rar5, 3}),
                       kWritings),
    [](const auto& info) { return std::get<0>(info.param).name + WritingName(std::get<1>(info.param)); });

// ---------------------------------------------------------------------------
// Damaged data: one flipped bit anywhere in an entry's data, or a recorded CRC
// that does not match it, stored or compressed, RAR 4 or RAR 5, is bad data and
// leaves no file behind. Stored archives come from our writer; compressed ones
// from a real archiver (tests/fixtures/rar, derived from libarchive's tests).

std::string FixtureBytes(const std::string& name)
{
    std::ifstream in(std::string(DVR_RAR_FIXTURES) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Large enough for several read blocks, and for a middle far from either end.
std::string StoredData() { return Binary(150 * 1024 + 17); }

struct SourceArchive {
    std::string name;
    std::string (*bytes)();
    std::wstring entry; // the one file in it
    // How many bits at the end of the packed data no decoder reads: a compressed
    // stream is complete before its last bytes (padding, and what the archiver
    // wrote after the last code). Flipping any of them leaves the unpacked file
    // byte for byte the same (measured), so no check can see it and none should.
    std::size_t unreadBits;
};

void PrintTo(const SourceArchive& s, std::ostream* os) { *os << s.name; }

const SourceArchive kStoredArchives[] = {
    {"StoredRar4", [] { return rarpack::WriteArchive({File("data.bin", StoredData())}, Format::Rar4); }, L"data.bin",
     0},
    {"StoredRar5", [] { return rarpack::WriteArchive({File("data.bin", StoredData())}, Format::Rar5); }, L"data.bin",
     0},
};

const SourceArchive kCompressedArchives[] = {
    {"CompressedRar4", [] { return FixtureBytes("compressed-rar4.rar"); }, L"LibarchiveAddingTest.html", 110},
    {"CompressedRar5", [] { return FixtureBytes("compressed-rar5.rar"); }, L"test.bin", 5},
};

std::vector<SourceArchive> AllSourceArchives()
{
    std::vector<SourceArchive> all(std::begin(kStoredArchives), std::end(kStoredArchives));
    all.insert(all.end(), std::begin(kCompressedArchives), std::end(kCompressedArchives));
    return all;
}

// The archive with bit `fromEnd` of the first entry's packed data flipped,
// counting from its end: RAR's bit readers take each byte high bit first, so
// the lowest bit of the last byte is the last one of the stream.
std::string WithBitFromEndFlipped(const std::string& archive, std::size_t fromEnd)
{
    const std::size_t size = testing_support::FirstEntryLayout(archive).dataSize;
    return testing_support::WithDataBitFlipped(archive, size - 1 - fromEnd / 8,
                                               static_cast<unsigned char>(1U << (fromEnd % 8)));
}

class DataDamageBase : public Facility {
protected:
    // The damaged archive walks as: opened, header read, bad data; and the
    // destination is as it was.
    void ExpectBadDataAndNoFile(const std::string& damaged)
    {
        PutArchive(damaged);
        const auto before = Paths();
        EXPECT_EQ(Walk(), (Codes{0, 0, platform::kRarBadData}));
        EXPECT_EQ(Paths(), before);
    }

    // The archive unpacks to a file of the size and CRC its header records.
    void ExpectUnpackedAsRecorded(const std::string& archive, const std::wstring& entry)
    {
        const auto layout = testing_support::FirstEntryLayout(archive);
        PutArchive(archive);
        EXPECT_EQ(Walk(), AllExtracted(1));
        const auto contents = Extracted(entry);
        ASSERT_TRUE(contents.has_value());
        EXPECT_EQ(contents->size(), layout.unpackedSize);
        EXPECT_EQ(Crc32(*contents), testing_support::RecordedDataCrc(archive));
    }
};

class IntactData : public DataDamageBase, public ::testing::WithParamInterface<std::tuple<SourceArchive, Writing>> {
protected:
    IntactData() { WriteOn(std::get<1>(GetParam())); }
    const SourceArchive& Source() const { return std::get<0>(GetParam()); }
};

TEST_P(IntactData, UnpacksToWhatItsRecordedCrcSays) { ExpectUnpackedAsRecorded(Source().bytes(), Source().entry); }

TEST_P(IntactData, WithARecordedCrcThatDoesNotMatchIsBadData)
{
    ExpectBadDataAndNoFile(testing_support::WithDataCrcFlipped(Source().bytes()));
}

INSTANTIATE_TEST_SUITE_P(Archives, IntactData, ::testing::Combine(::testing::ValuesIn(AllSourceArchives()), kWritings),
                         [](const auto& info) {
                             return std::get<0>(info.param).name + WritingName(std::get<1>(info.param));
                         });

// A bit of the packed data: the lowest or the highest of its first and of its
// middle byte, and the last bit a decoder reads.
struct BitCase {
    std::string name;
    enum { First, Middle, LastRead } place;
    unsigned char mask;
};

void PrintTo(const BitCase& c, std::ostream* os) { *os << c.name; }

const BitCase kBits[] = {
    {"FirstByteLowBit", BitCase::First, 0x01},   {"FirstByteHighBit", BitCase::First, 0x80},
    {"MiddleByteLowBit", BitCase::Middle, 0x01}, {"MiddleByteHighBit", BitCase::Middle, 0x80},
    {"LastBitRead", BitCase::LastRead, 0},
};

class FlippedBit : public DataDamageBase,
                   public ::testing::WithParamInterface<std::tuple<SourceArchive, BitCase, Writing>> {
protected:
    FlippedBit() { WriteOn(std::get<2>(GetParam())); }
};

TEST_P(FlippedBit, InThePackedDataIsBadData)
{
    const auto& [s, bit, writing] = GetParam();
    const std::string archive = s.bytes();
    const std::size_t size = testing_support::FirstEntryLayout(archive).dataSize;
    ASSERT_GT(size, 2U + s.unreadBits / 8);
    ExpectBadDataAndNoFile(
        bit.place == BitCase::LastRead
            ? WithBitFromEndFlipped(archive, s.unreadBits)
            : testing_support::WithDataBitFlipped(archive, bit.place == BitCase::First ? 0 : size / 2, bit.mask));
}

INSTANTIATE_TEST_SUITE_P(Archives, FlippedBit,
                         ::testing::Combine(::testing::ValuesIn(AllSourceArchives()), ::testing::ValuesIn(kBits),
                                            kWritings),
                         [](const auto& info) {
                             return std::get<0>(info.param).name + std::get<1>(info.param).name +
                                    WritingName(std::get<2>(info.param));
                         });

// The control for the last bit read: the bits after it are not the entry's data.
class UnreadEnd : public DataDamageBase, public ::testing::WithParamInterface<SourceArchive> {};

TEST_P(UnreadEnd, OfCompressedDataChangesNothing)
{
    const std::string archive = GetParam().bytes();
    const std::size_t unread = GetParam().unreadBits;
    for (const std::size_t fromEnd : {std::size_t{0}, unread / 2, unread - 1}) {
        SCOPED_TRACE(fromEnd);
        ExpectUnpackedAsRecorded(WithBitFromEndFlipped(archive, fromEnd), GetParam().entry);
    }
}

INSTANTIATE_TEST_SUITE_P(Archives, UnreadEnd, ::testing::ValuesIn(kCompressedArchives),
                         [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Reading the archive fails part way, as a damaged disc or a lost share does.

class FailingStream : public platform::IReadStream {
public:
    FailingStream(std::unique_ptr<platform::IReadStream> inner, std::size_t readable)
        : m_inner(std::move(inner)), m_left(readable)
    {
    }
    long long Read(void* buffer, std::size_t size) override
    {
        if (m_left == 0) {
            return -1;
        }
        const long long count = m_inner->Read(buffer, std::min(size, m_left));
        m_left -= static_cast<std::size_t>(count);
        return count;
    }

private:
    std::unique_ptr<platform::IReadStream> m_inner;
    std::size_t m_left;
};

// Every file reads its first `readable` bytes, then fails.
class FailingFiles : public platform::sim::SimFileSystem {
public:
    std::unique_ptr<platform::IReadStream> OpenForReading(const std::wstring& path) override
    {
        auto inner = SimFileSystem::OpenForReading(path);
        return inner != nullptr ? std::make_unique<FailingStream>(std::move(inner), readable) : nullptr;
    }
    std::size_t readable = 0;
};

class FailingMachine : public platform::sim::SimulatedMachine {
public:
    platform::IFiles& Files() override { return failing; }
    FailingFiles failing;
};

struct ReadErrorCase {
    std::string name;
    Format format;
    std::string marker; // reading fails `shift` bytes after the start of these bytes
    std::ptrdiff_t shift;
    Codes codes;
    bool firstExtracted;
};

void PrintTo(const ReadErrorCase& c, std::ostream* os) { *os << c.name; }

class ReadError : public ::testing::TestWithParam<ReadErrorCase> {
protected:
    ReadError()
    {
        machine.failing.AddFolder(kDestination);
        platform::SetCurrentMachine(&machine);
    }
    ~ReadError() override { platform::SetCurrentMachine(nullptr); }

    FailingMachine machine;
    platform::LibArchiveFacility facility;
};

TEST_P(ReadError, IsReportedWhereItHappens)
{
    const ReadErrorCase& c = GetParam();
    const std::string archive =
        rarpack::WriteArchive({File("a.txt", Binary(200 * 1024)), File("b.txt", "second")}, c.format);
    machine.failing.AddFile(kArchive, archive);
    const std::size_t at = archive.find(c.marker);
    ASSERT_NE(at, std::string::npos);
    machine.failing.readable = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(at) + c.shift);
    int openResult = -1;
    const auto opened = facility.OpenForExtraction(kArchive, openResult);
    Codes codes{openResult};
    for (int step = 0; opened != nullptr && codes.back() == platform::kRarSuccess; ++step) {
        codes.push_back(step % 2 == 0 ? opened->ReadHeader() : opened->ExtractCurrent(kDestination));
    }
    EXPECT_EQ(codes, c.codes);
    EXPECT_EQ(machine.failing.Exists(kDestination + L"a.txt"), c.firstExtracted);
    EXPECT_FALSE(machine.failing.Exists(kDestination + L"b.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Archives, ReadError,
    ::testing::Values(
        // Nothing can be read: opening fails as a read error, not as "no RAR archive".
        ReadErrorCase{"Rar4AtOnce", Format::Rar4, "Rar!", 0, {platform::kRarRead}, false},
        ReadErrorCase{"Rar5AtOnce", Format::Rar5, "Rar!", 0, {platform::kRarRead}, false},
        // In the first file's data: a read error for that file, which is removed.
        ReadErrorCase{"Rar4InData", Format::Rar4, "a.txt", 1000, {0, 0, platform::kRarRead}, false},
        ReadErrorCase{"Rar5InData", Format::Rar5, "a.txt", 1000, {0, 0, platform::kRarRead}, false},
        // In the second file's header: the rest is out of reach, which the walk
        // must not take for the end of the archive.
        ReadErrorCase{"Rar4InAHeader", Format::Rar4, "b.txt", 2, {0, 0, 0, platform::kRarBadData}, true},
        ReadErrorCase{"Rar5InAHeader", Format::Rar5, "b.txt", 2, {0, 0, 0, platform::kRarBadData}, true}),
    [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Hostile names: nothing is written for them, inside the destination or out.

struct NameCase {
    std::string name;
    std::string path;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class HostileName : public Facility, public ::testing::WithParamInterface<std::tuple<NameCase, Format>> {};

TEST_P(HostileName, IsRefusedAsAFileCreateErrorAndWritesNothing)
{
    const auto& [c, format] = GetParam();
    PutArchive(
        rarpack::WriteArchive({File("ok.txt", "fine"), File(c.path, "evil"), File("after.txt", "late")}, format));
    const auto before = Paths();
    EXPECT_EQ(Walk(), (Codes{0, 0, 0, 0, platform::kRarCreate}));
    auto expected = before;
    expected.push_back(L"c:\\temp\\setup\\ok.txt");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Paths(), expected);
}

const NameCase kHostileNames[] = {
    {"ParentFirst", "../evil.txt"},
    {"ParentInside", "data/../../evil.txt"},
    {"ParentLast", "data/.."},
    {"ParentWithBlank", "data/.. /evil.txt"},
    {"ThreeDots", "data/.../evil.txt"},
    {"Dot", "./evil.txt"},
    {"SlashRoot", "/evil.txt"},
    {"BackslashRoot", "\\evil.txt"},
    {"Unc", "\\\\server\\share\\evil.txt"},
    {"DriveAbsolute", "C:/evil.txt"},
    {"DriveRelative", "C:evil.txt"},
    {"Stream", "data/file.txt:hidden"},
    {"Con", "CON"},
    {"ConWithExtension", "con.txt"},
    {"ConBlankBeforeExtension", "Con .txt"},
    {"NulAsFolder", "nul/evil.txt"},
    {"Prn", "data/prn.log"},
    {"Aux", "AUX.tar.gz"},
    {"Com1", "com1"},
    {"Com9", "data/COM9.txt"},
    {"Lpt1", "lpt1.dat"},
    {"Lpt9", "LPT9"},
    {"ComSuperscript", "COM\u00B9.txt"},
    {"Wildcard", "data/what?.txt"},
    {"Pipe", "a|b.txt"},
    {"ControlCharacter", "tab\there.txt"},
    {"OnlySlashes", "//"},
};

const auto kHostileName = [](const auto& info) {
    return std::get<0>(info.param).name + FormatName(std::get<1>(info.param));
};

INSTANTIATE_TEST_SUITE_P(Names, HostileName, ::testing::Combine(::testing::ValuesIn(kHostileNames), kFormats),
                         kHostileName);

// Names that only look like the hostile ones are ordinary files.
class HarmlessName : public Facility, public ::testing::WithParamInterface<std::tuple<NameCase, Format>> {};

TEST_P(HarmlessName, IsExtracted)
{
    const auto& [c, format] = GetParam();
    EXPECT_EQ(Unpack({File(c.path, "plain")}, format), AllExtracted(1));
    std::wstring relative = platform::Utf8ToWide(c.path);
    std::replace(relative.begin(), relative.end(), L'/', L'\\');
    EXPECT_EQ(Extracted(relative), "plain");
}

const NameCase kHarmlessNames[] = {
    {"Com10", "COM10.txt"},
    {"Console", "console.log"},
    {"NulPrefix", "nullable.txt"},
    {"LptWithoutDigit", "LPT.txt"},
    {"DotsInside", "a..b.txt"},
    {"LeadingDots", "..hidden"},
    {"DeviceWordInside", "my con.txt"},
    {"Lpt0", "lpt0.txt"},
};

INSTANTIATE_TEST_SUITE_P(Names, HarmlessName, ::testing::Combine(::testing::ValuesIn(kHarmlessNames), kFormats),
                         kHostileName);

// ---------------------------------------------------------------------------
// Path lengths: 259 characters fit, 260 are refused, never cut.

class PathLength : public Facility, public ::testing::WithParamInterface<Format> {};

TEST_P(PathLength, FitsUpTo259CharactersAndRefusesLonger)
{
    const std::size_t room = 259 - kDestination.size();
    const std::string fits = "data/" + std::string(room - 5, 'f');
    const std::string tooLong = "data/" + std::string(room - 4, 'g');
    EXPECT_EQ(Unpack({File(fits, "fits"), File(tooLong, "too long")}, GetParam()), (Codes{0, 0, 0, 0, 16}));
    EXPECT_EQ(Extracted(L"data\\" + std::wstring(room - 5, L'f')), "fits");
    EXPECT_FALSE(machine.files.Exists(kDestination + L"data\\" + std::wstring(room - 5, L'g')));
}

INSTANTIATE_TEST_SUITE_P(Formats, PathLength, kFormats, kFormatName);

// Entries whose whole path is just inside or just past the limits: folders up
// to 247 characters, files up to 259. Past them nothing is made, under no
// shorter name either.
struct EntryLengthCase {
    std::string name;
    std::size_t length; // of the entry's full path
    bool folder;
    bool made;
};

void PrintTo(const EntryLengthCase& c, std::ostream* os) { *os << c.name; }

class EntryLength : public Facility, public ::testing::WithParamInterface<std::tuple<EntryLengthCase, Format>> {};

TEST_P(EntryLength, IsMadeWithinTheLimitAndRefusedPastIt)
{
    const auto& [c, format] = GetParam();
    // One level below a folder that fits, so only the last level is at stake.
    const std::string parent(200 - kDestination.size(), 'p');
    const std::string leaf(c.length - 201, c.folder ? 'f' : 'g');
    const std::vector<Entry> entries = {Folder(parent),
                                        c.folder ? Folder(parent + "/" + leaf) : File(parent + "/" + leaf, "fits")};
    PutArchive(rarpack::WriteArchive(entries, format));
    const auto before = Paths();
    const Codes codes = Walk();
    EXPECT_EQ(codes.back(), c.made ? platform::kRarEndArchive : platform::kRarCreate);
    const std::wstring path =
        kDestination + std::wstring(parent.begin(), parent.end()) + L"\\" + std::wstring(leaf.begin(), leaf.end());
    ASSERT_EQ(path.size(), c.length);
    EXPECT_EQ(c.folder ? machine.files.FolderExists(path) : machine.files.FileExists(path), c.made);
    EXPECT_EQ(Paths().size(), before.size() + (c.made ? 2 : 1)) << "the parent, and the entry when made";
}

const EntryLengthCase kEntryLengths[] = {
    {"Folder247", 247, true, true}, {"Folder248", 248, true, false}, {"Folder249", 249, true, false},
    {"File258", 258, false, true},  {"File259", 259, false, true},   {"File260", 260, false, false},
};

INSTANTIATE_TEST_SUITE_P(Limits, EntryLength, ::testing::Combine(::testing::ValuesIn(kEntryLengths), kFormats),
                         [](const auto& info) {
                             return std::get<0>(info.param).name + FormatName(std::get<1>(info.param));
                         });

// ---------------------------------------------------------------------------
// Files and folders that cannot be written

TEST_P(EachFormat, AFullDiskIsAWriteErrorAndLeavesNoPartialFile)
{
    machine.files.freeSpace[L'C'] = 600;
    const std::vector<Entry> entries = {File("small.txt", "fits"), File("big.bin", kSecond), File("late.txt", "x")};
    EXPECT_EQ(Unpack(entries, GetParam()), (Codes{0, 0, 0, 0, platform::kRarWrite}));
    EXPECT_EQ(Extracted(L"small.txt"), "fits");
    EXPECT_FALSE(machine.files.Exists(kDestination + L"big.bin"));
    EXPECT_FALSE(machine.files.Exists(kDestination + L"late.txt"));
}

struct BlockedCase {
    std::string name;
    void (*block)(platform::sim::SimFileSystem& files);
    std::wstring destination;
};

void PrintTo(const BlockedCase& c, std::ostream* os) { *os << c.name; }

class Blocked : public Facility, public ::testing::WithParamInterface<std::tuple<BlockedCase, Format>> {};

TEST_P(Blocked, IsAFileCreateError)
{
    const auto& [c, format] = GetParam();
    c.block(machine.files);
    PutArchive(rarpack::WriteArchive({Folder("data"), File("data/x.txt", "payload")}, format));
    const auto before = Paths();
    const Codes codes = Walk(c.destination);
    EXPECT_EQ(codes.back(), platform::kRarCreate);
    // Nothing new anywhere, apart from the folder "data" when its creation was
    // not what failed.
    for (const auto& path : Paths()) {
        if (std::find(before.begin(), before.end(), path) == before.end()) {
            EXPECT_EQ(path, L"c:\\temp\\setup\\data");
        }
    }
    EXPECT_EQ(machine.files.Contents(L"C:\\Elsewhere\\x.txt"), std::nullopt);
}

const BlockedCase kBlockedCases[] = {
    {"FolderWhereTheFileGoes", [](auto& files) { files.AddFolder(kDestination + L"data\\x.txt"); }, kDestination},
    {"FileWhereAFolderGoes", [](auto& files) { files.AddFile(kDestination + L"data", "a file"); }, kDestination},
    {"FileInUse",
     [](auto& files) {
         files.AddFile(kDestination + L"data\\x.txt", "old");
         files.MakeInUse(kDestination + L"data\\x.txt");
     },
     kDestination},
    {"LinkWhereAFolderGoes",
     [](auto& files) {
         files.AddFolder(L"C:\\Elsewhere");
         files.AddFolderLink(kDestination + L"data", L"C:\\Elsewhere");
     },
     kDestination},
    {"DestinationMissing", [](auto&) {}, L"C:\\Missing\\SETUP\\"},
    {"DestinationEmpty", [](auto&) {}, L""},
};

const auto kBlockedName = [](const auto& info) {
    return std::get<0>(info.param).name + FormatName(std::get<1>(info.param));
};

INSTANTIATE_TEST_SUITE_P(Places, Blocked, ::testing::Combine(::testing::ValuesIn(kBlockedCases), kFormats),
                         kBlockedName);

// ---------------------------------------------------------------------------
// Faults of the machine across the whole payload: a disk that fills up and an
// archive that stops reading, after any number of bytes.

// The walk of an archive whose first `extracted` entries come out whole and
// whose next one fails with `code` when extracted.
Codes FailsAfter(std::size_t extracted, int code)
{
    Codes codes = AllExtracted(extracted);
    codes.back() = platform::kRarSuccess;
    codes.push_back(code);
    return codes;
}

class Faulted : public Facility {
protected:
    // Everything new on the disk lies below the destination and is a folder or
    // one of the files of `entries`, whole.
    void ExpectOnlyWholeEntries(const std::vector<Entry>& entries, const std::vector<std::wstring>& before)
    {
        testing_support::ExpectAddedOnlyInside(machine.files, before, kDestination);
        const std::wstring destination = L"c:\\temp\\setup\\";
        for (const auto& path : testing_support::PathsAddedSince(machine.files, before)) {
            if (machine.files.FolderExists(path)) {
                continue;
            }
            const auto entry = std::find_if(entries.begin(), entries.end(),
                                            [&](const Entry& e) { return destination + Backslashed(e.path) == path; });
            ASSERT_NE(entry, entries.end()) << Narrow(path);
            EXPECT_EQ(machine.files.Contents(path), entry->data) << Narrow(path) << " is not whole";
        }
    }

    // How many files of `entries` lie below the destination.
    std::size_t FilesLeft(const std::vector<Entry>& entries)
    {
        return static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(), [this](const Entry& e) {
            return !e.folder && machine.files.FileExists(kDestination + Backslashed(e.path));
        }));
    }

    // Removes the files of `entries` a walk left, so the next starts afresh.
    void RemoveFiles(const std::vector<Entry>& entries)
    {
        for (const Entry& entry : entries) {
            if (!entry.folder) {
                machine.files.Delete(kDestination + Backslashed(entry.path));
            }
        }
    }

    // The archive's names are plain lower-case ASCII, as the disk's keys are.
    static std::wstring Backslashed(const std::string& path)
    {
        std::wstring wide(path.begin(), path.end());
        std::replace(wide.begin(), wide.end(), L'/', L'\\');
        return wide;
    }
};

class FaultedFormat : public Faulted, public ::testing::WithParamInterface<std::tuple<Format, Writing>> {
protected:
    FaultedFormat() { WriteOn(std::get<1>(GetParam())); }
    Format ArchiveFormat() const { return std::get<0>(GetParam()); }
};

const std::vector<Entry> kFaultPayload = {
    Folder("data"),
    File("data/a.bin", Binary(3000)),
    File("data/b.bin", Binary(70 * 1024)), // more than one block of libarchive's
    File("data/c.txt", "third"),
    File("data/empty", ""),
    File("data/d.txt", "last file!"),
};

// Bytes of the payload's files, in archive order: 3000, 71680, 5, 0, 10.
constexpr std::uint64_t kA = 3000;
constexpr std::uint64_t kAB = kA + 70 * 1024;
constexpr std::uint64_t kABC = kAB + 5;
constexpr std::uint64_t kAll = kABC + 10;

struct DiskFullCase {
    std::string name;
    std::uint64_t freeSpace;
    Codes codes;
};

void PrintTo(const DiskFullCase& c, std::ostream* os) { *os << c.name; }

class DiskFull : public Faulted, public ::testing::WithParamInterface<std::tuple<DiskFullCase, Format, Writing>> {
protected:
    DiskFull() { WriteOn(std::get<2>(GetParam())); }
};

TEST_P(DiskFull, IsAWriteErrorThatLeavesOnlyWholeFilesInsideTheDestination)
{
    const auto& [c, format, writing] = GetParam();
    machine.files.freeSpace[L'C'] = c.freeSpace;
    PutArchive(rarpack::WriteArchive(kFaultPayload, format));
    const auto before = Paths();
    EXPECT_EQ(Walk(), c.codes);
    ExpectOnlyWholeEntries(kFaultPayload, before);
}

const DiskFullCase kDiskFullCases[] = {
    {"NothingFree", 0, FailsAfter(1, platform::kRarWrite)},
    {"OneByteFree", 1, FailsAfter(1, platform::kRarWrite)},
    {"OneByteShortOfTheFirstFile", kA - 1, FailsAfter(1, platform::kRarWrite)},
    {"RoomForTheFirstFileOnly", kA, FailsAfter(2, platform::kRarWrite)},
    {"InsideTheFirstBlockOfTheSecondFile", kA + 1000, FailsAfter(2, platform::kRarWrite)},
    {"InsideTheSecondBlockOfTheSecondFile", kA + 66 * 1024, FailsAfter(2, platform::kRarWrite)},
    {"OneByteShortOfTheSecondFile", kAB - 1, FailsAfter(2, platform::kRarWrite)},
    {"RoomForTwoFiles", kAB, FailsAfter(3, platform::kRarWrite)},
    // An empty file needs no room: it comes out on a full disk.
    {"RoomForThreeFilesAndTheEmptyOne", kABC, FailsAfter(5, platform::kRarWrite)},
    {"OneByteShortOfTheLastFile", kAll - 1, FailsAfter(5, platform::kRarWrite)},
    {"ExactlyEnough", kAll, AllExtracted(kFaultPayload.size())},
};

INSTANTIATE_TEST_SUITE_P(Payload, DiskFull,
                         ::testing::Combine(::testing::ValuesIn(kDiskFullCases), kFormats, kWritings),
                         [](const auto& info) {
                             return std::get<0>(info.param).name + FormatName(std::get<1>(info.param)) +
                                    WritingName(std::get<2>(info.param));
                         });

// Every step of the payload's bytes: the first file that does not fit fails as
// a write error, every file before it is whole, nothing of it or after it is left.
TEST_P(FaultedFormat, ADiskFullAtAnyPointLeavesOnlyTheWholeFilesBeforeIt)
{
    PutArchive(rarpack::WriteArchive(kFaultPayload, ArchiveFormat()));
    const auto before = Paths();
    const std::uint64_t step = 997;
    for (std::uint64_t free = 0; free <= kAll + step; free += step) {
        SCOPED_TRACE(free);
        machine.files.freeSpace[L'C'] = free;
        const Codes codes = Walk();
        EXPECT_EQ(codes.back(), free >= kAll ? platform::kRarEndArchive : platform::kRarWrite);
        ExpectOnlyWholeEntries(kFaultPayload, before);
        RemoveFiles(kFaultPayload);
    }
}

// The archive stops reading after N bytes, for N across the archive: the walk
// ends with a read error when opening or in an entry's data, and with bad data
// in a header (never with the end of the archive while bytes were missing);
// what came out before is whole, the entry that failed is not left, and the
// further the archive reads, the more comes out.
TEST_P(FaultedFormat, AnArchiveThatStopsReadingAtAnyPointNeverPassesForWhole)
{
    const std::string archive = rarpack::WriteArchive(kFaultPayload, ArchiveFormat());
    PutArchive(archive);
    const auto before = Paths();
    std::size_t filesBefore = 0;
    for (std::uint64_t readable = 0; readable <= archive.size(); readable += readable < 200 ? 7 : 211) {
        SCOPED_TRACE(readable);
        machine.files.FailReadsAfter(kArchive, readable);
        const Codes codes = Walk();
        const int last = codes.back();
        if (codes.size() == 1) {
            EXPECT_EQ(last, platform::kRarRead) << "opening";
        } else if (last == platform::kRarEndArchive) {
            EXPECT_EQ(FilesLeft(kFaultPayload), 5u) << "the end is reached only with every file";
        } else if (codes.size() % 2 == 0) {
            EXPECT_EQ(last, platform::kRarBadData) << "a header";
        } else {
            EXPECT_EQ(last, platform::kRarRead) << "an entry's data";
        }
        ExpectOnlyWholeEntries(kFaultPayload, before);
        EXPECT_GE(FilesLeft(kFaultPayload), filesBefore);
        filesBefore = FilesLeft(kFaultPayload);
        RemoveFiles(kFaultPayload);
    }
    machine.files.FailReadsAfter(kArchive, archive.size());
    EXPECT_EQ(Walk(), AllExtracted(kFaultPayload.size())) << "every byte readable";
}

INSTANTIATE_TEST_SUITE_P(Formats, FaultedFormat, ::testing::Combine(kFormats, kWritings), [](const auto& info) {
    return FormatName(std::get<0>(info.param)) + WritingName(std::get<1>(info.param));
});

} // namespace

namespace {

// An archive the caller opened (and checked) is read from that file, from its
// start, and the file stays held until the archive is done with it.
TEST_P(EachFormat, AnArchiveTheCallerOpenedIsReadFromThatFile)
{
    PutArchive(rarpack::WriteArchive({File("data/info", "checked")}, GetParam()));
    auto held = machine.files.OpenHeld(kArchive);
    ASSERT_NE(held, nullptr);
    char first[4];
    ASSERT_EQ(held->Read(first, sizeof first), 4);
    ASSERT_TRUE(held->Rewind()) << "the caller read it once to check it";
    int openResult = -1;
    auto archive = facility.OpenStreamForExtraction(std::move(held), openResult);
    ASSERT_EQ(openResult, platform::kRarSuccess);
    EXPECT_FALSE(machine.files.IntruderReplace(kArchive, "someone else's")) << "held while it is read";
    EXPECT_EQ(archive->ReadHeader(), platform::kRarSuccess);
    EXPECT_EQ(archive->ExtractCurrent(kDestination), platform::kRarSuccess);
    EXPECT_EQ(archive->ReadHeader(), platform::kRarEndArchive);
    archive->Close();
    EXPECT_EQ(Extracted(L"data\\info"), "checked");
    EXPECT_TRUE(machine.files.IntruderReplace(kArchive, "someone else's")) << "free again once closed";
}

TEST_F(Facility, NoOpenedFileCannotBeOpened)
{
    int openResult = -1;
    EXPECT_EQ(facility.OpenStreamForExtraction(nullptr, openResult), nullptr);
    EXPECT_EQ(openResult, platform::kRarOpen);
}

} // namespace
