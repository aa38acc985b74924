// The RAR writer against the reader the setup program uses: every archive is
// read back with libarchive. What libarchive does not show (RAR 4 attributes,
// the CRCs of stored data, where a damaged archive ends) is checked by walking
// the headers with a separate reading of each format's published layout.

#include "tools/rar/RarWriter.h"

#include "support/RarEntries.h"
#include "support/RarReadBack.h"

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rarpack {

// Test names and failure messages say which format, not a byte dump.
void PrintTo(Format format, std::ostream* out) { *out << (format == Format::Rar4 ? "RAR 4" : "RAR 5"); }

} // namespace rarpack

namespace {

namespace fs = std::filesystem;
using rarpack::Damage;
using rarpack::Entry;
using rarpack::Format;
using namespace testing_support;

// Chinese, Latin-1 and beyond-BMP names, blanks, nesting, an empty file, a
// name longer than 127 bytes (two-byte sizes in RAR 5) and data longer than
// 127 bytes.
std::vector<Entry> Sample()
{
    // Each folder comes before its contents, and the tests match entries by index, so the order
    // matters. The last path is 5 + 140 + 4 = 149 bytes long, which a RAR 5 variable-length number
    // stores as 95 01. The emoji needs a surrogate pair in UTF-16.
    return {
        Folder("data"),
        Folder("data/Program Files"),
        Folder("data/Program Files/My App"),
        Folder("data/empty dir"),
        Folder("data/数据"),
        File("data/Program Files/My App/app.exe", Binary(3000)),
        File("data/empty.txt", ""),
        File("data/emoji-😀.txt", "smile"),
        File("data/read only.txt", "keep", true),
        File("data/Ünïcödé-é.txt", "latin"),
        File("data/数据/文件 一.txt", "第一个文件"),
        File("data/" + std::string(140, 'n') + ".txt", "long name"),
    };
}

std::vector<std::string> Paths(const std::vector<ReadEntry>& entries)
{
    std::vector<std::string> paths;
    for (const ReadEntry& entry : entries) {
        paths.push_back(entry.path);
    }
    return paths;
}

// Gives the first count paths, for comparing with an archive whose reading stops early. The count
// must not exceed the number of entries.
std::vector<std::string> Paths(const std::vector<Entry>& entries, std::size_t count)
{
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < count; ++i) {
        paths.push_back(entries[i].path);
    }
    return paths;
}

// ---- the headers as the bytes say ------------------------------------------

// Bit by bit, independent of the writer's table.
std::uint32_t Crc32(std::string_view bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        // Without the cast a byte from 0x80 up could be sign-extended and would disturb the upper
        // 24 bits of the CRC.
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            // The reflected form of CRC-32: bits leave at the low end, and the polynomial is
            // applied when the bit shifted out is 1. With the all-ones start and the final
            // complement, "123456789" gives 0xCBF43926.
            crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        }
    }
    return ~crc;
}

// Reads a little-endian number of up to 8 bytes, highest byte first, so 34 12 becomes 0x1234.
// Reading past the end throws std::out_of_range through at(), which fails the test instead of
// yielding garbage.
std::uint64_t Le(const std::string& bytes, std::size_t at, int size)
{
    std::uint64_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes.at(at + static_cast<std::size_t>(i)));
    }
    return value;
}

// Reads a RAR 5 variable-length number and moves the position past it. Each byte carries 7 bits,
// lowest group first, and a set top bit means another byte follows: 95 01 is 0x15 + (1 << 7) =
// 149.
std::uint64_t Vint(const std::string& bytes, std::size_t& at)
{
    std::uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(bytes.at(at++));
        value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) {
            return value;
        }
    }
}

// One file header of either format, reduced to common fields so that the tests can share their
// checks. Folders are file headers too, so the list of these lines up index by index with the
// entries written.
struct RawFile {
    std::size_t offset = 0; // of the header
    std::size_t dataOffset = 0;
    std::size_t dataSize = 0;
    bool headerCrcOk = false;
    std::uint64_t flags = 0; // RAR 4 HEAD_FLAGS, RAR 5 file flags
    // Set for each RAR 4 file header, whose CRC field is fixed; in RAR 5 it follows the header's
    // flag 0x0004.
    bool hasDataCrc = false;
    std::uint32_t dataCrc = 0;
    std::uint64_t attributes = 0;
    std::uint64_t hostOs = 0;
    std::uint64_t method = 0;      // RAR 4 METHOD, RAR 5 compression information
    std::uint32_t time = 0;        // RAR 4 DOS time, RAR 5 Unix time
    std::string name;              // the name field as stored
    bool encryptionRecord = false; // RAR 5 extra record 0x01
};

// If the walk reaches the end of the bytes without an end block, hasEnd stays false and endOffset
// stays 0, so check hasEnd before using the offset.
struct RawArchive {
    std::vector<RawFile> files;
    bool hasEnd = false;
    std::size_t endOffset = 0;
};

RawArchive WalkRar4(const std::string& bytes)
{
    RawArchive raw;
    std::size_t at = 7; // marker
    while (at < bytes.size()) {
        // A RAR 4 block starts with a 2-byte CRC, the type, 2 bytes of flags and the 2-byte header
        // size, which counts the whole header including the CRC.
        const auto type = static_cast<unsigned char>(bytes.at(at + 2));
        const std::uint64_t flags = Le(bytes, at + 3, 2);
        const std::size_t size = Le(bytes, at + 5, 2);
        // Flag 0x8000 says that data follows the header; its length is the 4-byte field right
        // after the common part.
        const std::size_t added = (flags & 0x8000) != 0 ? Le(bytes, at + 7, 4) : 0;
        if (type == 0x7B) {
            raw.hasEnd = true;
            raw.endOffset = at;
            break;
        }
        if (type == 0x74) {
            RawFile file;
            file.offset = at;
            file.dataOffset = at + size;
            file.dataSize = added;
            // RAR 4 keeps only the low 16 bits of the CRC-32, taken over the header from the type
            // byte on, so the 2-byte CRC field itself is left out.
            file.headerCrcOk = Le(bytes, at, 2) == (Crc32(bytes.substr(at + 2, size - 2)) & 0xFFFF);
            file.flags = flags;
            file.hostOs = Le(bytes, at + 15, 1);
            file.hasDataCrc = true;
            file.dataCrc = static_cast<std::uint32_t>(Le(bytes, at + 16, 4));
            file.time = static_cast<std::uint32_t>(Le(bytes, at + 20, 4));
            file.method = Le(bytes, at + 25, 1);
            file.name = bytes.substr(at + 32, Le(bytes, at + 26, 2));
            file.attributes = Le(bytes, at + 28, 4);
            raw.files.push_back(file);
        }
        // In an empty archive the main header at 7 is 13 bytes long with no data, so the next
        // block, the end block, is found at 20.
        at += size + added;
    }
    return raw;
}

RawArchive WalkRar5(const std::string& bytes)
{
    RawArchive raw;
    std::size_t at = 8; // signature
    while (at < bytes.size()) {
        // Skips the 4-byte header CRC. This cursor then moves through the header fields in their
        // stored order, so no read below may be dropped or moved, even where its value is not
        // kept.
        std::size_t field = at + 4;
        const std::uint64_t headerSize = Vint(bytes, field);
        // The size counts from the byte after the size field, where the cursor now stands. For the
        // end block 1D 77 56 51 03 05 04 00 the size is 3, and the header ends 4 + 1 + 3 = 8 bytes
        // from its start.
        const std::size_t end = field + headerSize;
        // The CRC covers the size field as well as the header after it, hence the start at 4
        // rather than at the type.
        const bool headerCrcOk = Le(bytes, at, 4) == Crc32(bytes.substr(at + 4, end - (at + 4)));
        const std::uint64_t type = Vint(bytes, field);
        const std::uint64_t headerFlags = Vint(bytes, field);
        // Both sizes are optional, and the extra size comes first when both are present. The extra
        // area is part of the header; the data area follows it.
        const std::uint64_t extraSize = (headerFlags & 0x0001) != 0 ? Vint(bytes, field) : 0;
        const std::uint64_t dataSize = (headerFlags & 0x0002) != 0 ? Vint(bytes, field) : 0;
        if (type == 5) {
            raw.hasEnd = true;
            raw.endOffset = at;
            break;
        }
        if (type == 2) {
            RawFile file;
            file.offset = at;
            file.dataOffset = end;
            file.dataSize = dataSize;
            file.headerCrcOk = headerCrcOk;
            file.flags = Vint(bytes, field);
            Vint(bytes, field); // unpacked size
            file.attributes = Vint(bytes, field);
            // The time and CRC fields exist only under their flags, as plain 4-byte numbers rather
            // than variable-length ones. Skipping an absent field by mistake would shift all that
            // is read after it.
            if ((file.flags & 0x0002) != 0) {
                file.time = static_cast<std::uint32_t>(Le(bytes, field, 4));
                field += 4;
            }
            if ((file.flags & 0x0004) != 0) {
                file.hasDataCrc = true;
                file.dataCrc = static_cast<std::uint32_t>(Le(bytes, field, 4));
                field += 4;
            }
            file.method = Vint(bytes, field);
            file.hostOs = Vint(bytes, field);
            const std::uint64_t nameSize = Vint(bytes, field);
            file.name = bytes.substr(field, nameSize);
            // The extra area is the tail of the header, so it starts extraSize bytes before the
            // end. With no extra area the loop does not run.
            for (std::size_t record = end - extraSize; record < end;) {
                const std::uint64_t recordSize = Vint(bytes, record);
                // The type is read through a copy of the position, because recordSize counts from
                // the type field and record must still stand there when it is added.
                std::size_t recordType = record;
                file.encryptionRecord = file.encryptionRecord || Vint(bytes, recordType) == 0x01;
                record += recordSize;
            }
            raw.files.push_back(file);
        }
        at = end + dataSize;
    }
    return raw;
}

RawArchive Walk(const std::string& bytes, Format format)
{
    return format == Format::Rar4 ? WalkRar4(bytes) : WalkRar5(bytes);
}

// Compares only the common length, so callers first assert that the sizes are equal.
std::vector<std::size_t> DifferingOffsets(const std::string& a, const std::string& b)
{
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        if (a[i] != b[i]) {
            offsets.push_back(i);
        }
    }
    return offsets;
}

// ---- both formats ----------------------------------------------------------

class RarWriterFormatTest : public ::testing::TestWithParam<Format> {
protected:
    Format format() const { return GetParam(); }
};

// Supplies the suffix of the test names, which may not hold a blank; the "RAR 4" of PrintTo would
// be refused here.
std::string FormatName(const ::testing::TestParamInfo<Format>& info)
{
    return info.param == Format::Rar4 ? "Rar4" : "Rar5";
}

TEST_P(RarWriterFormatTest, NamesFoldersAndDataReadBack)
{
    const std::vector<Entry> sample = Sample();

    const ReadBack back = Read(rarpack::WriteArchive(sample, format()));

    EXPECT_EQ(back.end, ARCHIVE_EOF) << back.error;
    // An ASSERT, because the loop indexes back.entries by the sample's length.
    ASSERT_EQ(Paths(back.entries), Paths(sample, sample.size()));
    for (std::size_t i = 0; i < sample.size(); ++i) {
        SCOPED_TRACE(sample[i].path);
        EXPECT_EQ(back.entries[i].folder, sample[i].folder);
        EXPECT_EQ(back.entries[i].data, sample[i].data);
        EXPECT_FALSE(back.entries[i].encrypted);
    }
}

TEST_P(RarWriterFormatTest, HeadersCarryWindowsAttributesStoreMethodAndDataCrcs)
{
    const std::vector<Entry> sample = Sample();
    const std::string archive = rarpack::WriteArchive(sample, format());

    const RawArchive raw = Walk(archive, format());

    const bool rar4 = format() == Format::Rar4;
    ASSERT_EQ(raw.files.size(), sample.size());
    for (std::size_t i = 0; i < sample.size(); ++i) {
        const Entry& entry = sample[i];
        const RawFile& file = raw.files[i];
        SCOPED_TRACE(entry.path);
        EXPECT_TRUE(file.headerCrcOk);
        // Readers differ in where they look for "folder": the flags or the attribute 0x10.
        const std::uint64_t folderFlags = rar4 ? 0x00E0 : 0x0001;
        // For a folder all the bits must be set, for a file none. In RAR 4 the three bits 0xE0
        // otherwise give the dictionary size, and only all three together mean a folder.
        EXPECT_EQ(file.flags & folderFlags, entry.folder ? folderFlags : 0u);
        // 0x10 marks a folder, 0x20 a file with the archive bit, and 0x01 read-only, so the
        // read-only sample file must carry 0x21.
        EXPECT_EQ(file.attributes, (entry.folder ? 0x10u : 0x20u) | (entry.readOnly ? 0x01u : 0u));
        EXPECT_EQ(file.hostOs, rar4 ? 2u : 0u);    // Windows
        EXPECT_EQ(file.method, rar4 ? 0x30u : 0u); // stored
        EXPECT_EQ(archive.substr(file.dataOffset, file.dataSize), entry.data);
        // A real reader rejects a stored file whose CRC is wrong, even where libarchive does not look.
        EXPECT_EQ(file.hasDataCrc, rar4 || !entry.folder);
        if (!entry.folder) {
            EXPECT_EQ(file.dataCrc, Crc32(entry.data));
        }
        // RAR 4 names are stored with backslashes and RAR 5 names with slashes; each is checked
        // for the other's separator.
        EXPECT_EQ(file.name.find(rar4 ? '/' : '\\'), std::string::npos) << "separator";
    }
    ASSERT_TRUE(raw.hasEnd);
    // The end block takes 7 bytes in RAR 4 and 8 in RAR 5, so this proves that nothing follows it.
    EXPECT_EQ(raw.endOffset + (rar4 ? 7u : 8u), archive.size());
}

TEST(RarWriterRar4, KeepsAsciiNamesPlainAndMarksUnicodeNames)
{
    const std::vector<Entry> entries{File("data/My App/a b.txt", "x"), File("data/数据.txt", "y")};

    const RawArchive raw = WalkRar4(rarpack::WriteArchive(entries, Format::Rar4));

    ASSERT_EQ(raw.files.size(), 2u);
    EXPECT_EQ(raw.files[0].name, "data\\My App\\a b.txt");
    EXPECT_EQ(raw.files[0].flags & 0x0200, 0u);
    // Flag 0x0200 says that the name field holds an 8-bit name, a zero byte and then the encoded
    // Unicode name. Here each of the two Chinese characters becomes one underscore in the 8-bit
    // part.
    EXPECT_EQ(raw.files[1].flags & 0x0200, 0x0200u);
    // The 8-bit stand-in before the zero byte that starts the UTF-16 form.
    EXPECT_EQ(raw.files[1].name.substr(0, 13), std::string("data\\__.txt\0", 12) + '\0');
}

TEST(RarWriterRar4, RefusesANameTooLongForAHeader)
{
    // The RAR 4 header size is a 16-bit field, so a header ends at 65535 bytes, and this name
    // alone is longer.
    EXPECT_THROW(rarpack::WriteArchive({File("data/" + std::string(70000, 'n'), "x")}, Format::Rar4),
                 std::invalid_argument);
}

TEST_P(RarWriterFormatTest, EmptyArchiveHasNoEntries)
{
    const ReadBack back = Read(rarpack::WriteArchive({}, format()));

    EXPECT_EQ(back.end, ARCHIVE_EOF) << back.error;
    EXPECT_TRUE(back.entries.empty());
}

TEST_P(RarWriterFormatTest, ReadOnlyAttributeOnlyWhereAsked)
{
    const std::vector<Entry> entries{File("data/plain.txt", "p"), File("data/locked.txt", "l", true)};
    const std::string archive = rarpack::WriteArchive(entries, format());

    const RawArchive raw = Walk(archive, format());
    const ReadBack back = Read(archive);

    ASSERT_EQ(raw.files.size(), 2u);
    EXPECT_EQ(raw.files[0].attributes & 0x01, 0u);
    EXPECT_EQ(raw.files[1].attributes & 0x01, 0x01u);
    ASSERT_EQ(back.entries.size(), 2u);
    if (format() == Format::Rar5) {
        // Only the RAR 5 reader turns the attribute into something an extractor can apply.
        EXPECT_EQ(back.entries[0].fflags, "");
        EXPECT_EQ(back.entries[1].fflags, "rdonly");
        EXPECT_EQ(back.entries[1].permissions, 0444u);
    }
}

struct TimeCase {
    std::uint32_t dosTime;
    std::uint32_t unixTime; // the same wall-clock reading, in UTC
};

TEST_P(RarWriterFormatTest, ModificationTimeComesFromTheDosTime)
{
    // A DOS time holds the date in its upper half (year from 1980, month, day) and the time in its
    // lower half (hour, minute, seconds halved). In 0x285DBF7D, 0x285D is year 20, month 2, day
    // 29, and 0xBF7D is 23:59 with 29 * 2 = 58 seconds.
    const TimeCase cases[] = {
        {Entry{}.dosTime, 1744630320}, // the default, 2025-04-14 11:32:00
        {0x00210000, 315532800},       // 1980-01-01 00:00:00, the first DOS time
        {0x285DBF7D, 951868798},       // 2000-02-29 23:59:58
    };
    for (const TimeCase& time : cases) {
        SCOPED_TRACE(time.dosTime);
        Entry entry = File("data/t.txt", "t");
        entry.dosTime = time.dosTime;

        const RawArchive raw = Walk(rarpack::WriteArchive({entry}, format()), format());

        ASSERT_EQ(raw.files.size(), 1u);
        // RAR 4 stores the DOS value as it is; RAR 5 stores Unix seconds, so there the writer's
        // conversion is what gets tested, leap day included.
        EXPECT_EQ(raw.files[0].time, format() == Format::Rar4 ? time.dosTime : time.unixTime);
    }
}

struct BadEntryCase {
    const char* what;
    Entry entry;
};

TEST_P(RarWriterFormatTest, RefusesEntriesItCannotWrite)
{
    Entry folderWithData = Folder("data");
    folderWithData.data = "x";
    Entry thirteenthMonth = File("data/t.txt", "t");
    // The date half 0x5BAE is year 45 (2025), month 13, day 14; the other fields are valid, so
    // only the month can cause the refusal.
    thirteenthMonth.dosTime = 0x5BAE5C00;
    Entry hour24 = File("data/t.txt", "t");
    // The time half 0xC000 is 24 << 11, hour 24, on the valid date 2025-04-14.
    hour24.dosTime = 0x5A8EC000;
    // The name with a NUL is built with an explicit length of 8; from the bare literal it would
    // end at "data/a" and be valid.
    const BadEntryCase cases[] = {
        {"cut UTF-8 sequence", File("data/\xC3", "")},
        {"overlong UTF-8", File("data/\xC0\xAF", "")},
        {"UTF-16 surrogate in UTF-8", File("data/\xED\xA0\x80", "")},
        {"NUL in the name", File(std::string("data/a\0b", 8), "")},
        {"folder with data", folderWithData},
        {"month 13", thirteenthMonth},
        {"hour 24", hour24},
    };
    for (const BadEntryCase& bad : cases) {
        SCOPED_TRACE(bad.what);
        // A valid entry goes first, so a check of the first entry alone would not pass.
        EXPECT_THROW(rarpack::WriteArchive({File("data/ok.txt", "ok"), bad.entry}, format()), std::invalid_argument);
    }
}

// ---- damage ----------------------------------------------------------------

// The damaged entry (index 2) has a Unicode name and data longer than a block
// header, with entries before and after it.
const std::size_t kTarget = 2;

// Index 0 is a folder, which the refusal test needs, and 4 is the first index past the end.
// Changing the order or the number of entries changes what the damage tests aim at.
std::vector<Entry> DamageSample()
{
    return {Folder("data"), File("data/a.txt", "first file"), File("data/中文 名.bin", Binary(1000)),
            File("data/z.txt", "last")};
}

class RarWriterDamageTest : public RarWriterFormatTest {
protected:
    std::string Damaged(Damage::Kind kind, std::size_t entry = kTarget) const
    {
        return rarpack::WriteArchive(sample, format(), Damage{kind, entry});
    }

    // Members are initialized in the order they are declared, and each of these three uses the one
    // before it: sample is written to intact, and intact is walked to find target. Keep the order.
    const std::vector<Entry> sample = DamageSample();
    const std::string intact = rarpack::WriteArchive(sample, format());
    const RawFile target = Walk(intact, format()).files.at(kTarget);
};

TEST_P(RarWriterDamageTest, NoneWritesTheIntactArchive) { EXPECT_EQ(Damaged(Damage::Kind::None), intact); }

TEST_P(RarWriterDamageTest, BadHeaderCrcSpoilsOnlyThatHeadersCrc)
{
    const std::string damaged = Damaged(Damage::Kind::BadHeaderCrc);

    ASSERT_EQ(damaged.size(), intact.size());
    // Exactly one byte may differ, the first of the header, which belongs to the CRC field in both
    // formats.
    EXPECT_EQ(DifferingOffsets(damaged, intact), std::vector<std::size_t>{target.offset});
    const ReadBack back = Read(damaged);
    EXPECT_EQ(Paths(back.entries), Paths(sample, kTarget));
    EXPECT_EQ(back.end, ARCHIVE_FATAL);
    EXPECT_EQ(back.error, "Header CRC error");
}

TEST_P(RarWriterDamageTest, BadDataCrcRecordsAnotherCrcInAValidHeader)
{
    const std::string damaged = Damaged(Damage::Kind::BadDataCrc);

    ASSERT_EQ(damaged.size(), intact.size());
    const RawArchive raw = Walk(damaged, format());
    ASSERT_EQ(raw.files.size(), sample.size());
    for (std::size_t i = 0; i < sample.size(); ++i) {
        SCOPED_TRACE(sample[i].path);
        EXPECT_TRUE(raw.files[i].headerCrcOk);
        if (!sample[i].folder) {
            // The recorded CRC must match the data for each file except the target, where it must
            // not.
            EXPECT_EQ(raw.files[i].dataCrc == Crc32(sample[i].data), i != kTarget);
        }
    }
    // From the target's data to the end nothing may change, so the damage is confined to what
    // comes before the data.
    EXPECT_EQ(damaged.substr(target.dataOffset), intact.substr(target.dataOffset));
    // libarchive finds that the stored data does not match the recorded CRC and
    // stops at that entry.
    const ReadBack back = Read(damaged);
    EXPECT_EQ(back.end, ARCHIVE_FATAL) << back.error;
    EXPECT_TRUE(back.failedInData);
    // The target counts as read although its data failed: its header is valid, so the reader had
    // already listed it.
    EXPECT_EQ(back.entries.size(), kTarget + 1);
}

TEST_P(RarWriterDamageTest, TruncateInDataKeepsHalfTheData)
{
    const std::string damaged = Damaged(Damage::Kind::TruncateInData);

    // The target holds 1000 bytes, so the archive ends after the first 500 of them, with no
    // further entry and no end block.
    EXPECT_EQ(damaged, intact.substr(0, target.dataOffset + target.dataSize / 2));
    const ReadBack back = Read(damaged);
    EXPECT_EQ(Paths(back.entries), Paths(sample, kTarget + 1));
    EXPECT_TRUE(back.failedInData);
    EXPECT_EQ(back.end, ARCHIVE_FATAL);
}

TEST_P(RarWriterDamageTest, TruncateAfterEntryEndsRightAfterItsData)
{
    const std::string damaged = Damaged(Damage::Kind::TruncateAfterEntry);

    EXPECT_EQ(damaged, intact.substr(0, target.dataOffset + target.dataSize));
    // libarchive takes the cut for the end of the archive.
    const ReadBack back = Read(damaged);
    EXPECT_EQ(back.end, ARCHIVE_EOF) << back.error;
    ASSERT_EQ(Paths(back.entries), Paths(sample, kTarget + 1));
    EXPECT_EQ(back.entries[kTarget].data, sample[kTarget].data);
}

TEST_P(RarWriterDamageTest, EncryptedFlagMarksTheEntryAndScramblesItsData)
{
    const std::string damaged = Damaged(Damage::Kind::EncryptedFlag);

    const RawArchive raw = Walk(damaged, format());
    ASSERT_EQ(raw.files.size(), sample.size());
    for (std::size_t i = 0; i < sample.size(); ++i) {
        SCOPED_TRACE(sample[i].path);
        // RAR 4 marks encryption with a bit in the file header's flags, RAR 5 with a record in the
        // extra area, which makes the header longer. That is why the offsets below come from the
        // damaged archive and not from target.
        const bool marked =
            format() == Format::Rar4 ? (raw.files[i].flags & 0x0004) != 0 : raw.files[i].encryptionRecord;
        EXPECT_EQ(marked, i == kTarget);
        EXPECT_TRUE(raw.files[i].headerCrcOk);
    }
    const RawFile& file = raw.files[kTarget];
    EXPECT_EQ(file.dataCrc, Crc32(sample[kTarget].data)); // the CRC of the plain data, as with real encryption
    const std::string stored = damaged.substr(file.dataOffset, file.dataSize);
    ASSERT_EQ(stored.size(), sample[kTarget].data.size());
    // The sizes were asserted equal, so as many differing offsets as bytes means that no byte kept
    // its plain value.
    EXPECT_EQ(DifferingOffsets(stored, sample[kTarget].data).size(), stored.size()) << "every byte scrambled";

    const ReadBack back = Read(damaged);
    // The scrambled data fails the CRC of the plain data: reading stops there.
    EXPECT_TRUE(back.failedInData);
    ASSERT_EQ(back.entries.size(), kTarget + 1);
    // libarchive reports RAR 4 encryption only through the entry; it does not
    // notice the RAR 5 encryption record at all.
    EXPECT_EQ(back.entries[kTarget].encrypted, format() == Format::Rar4);
    EXPECT_FALSE(back.entries[kTarget - 1].encrypted);
}

TEST_P(RarWriterDamageTest, MissingEndBlockDropsOnlyTheEndBlock)
{
    const std::string damaged = Damaged(Damage::Kind::MissingEndBlock, 99); // the index plays no part

    const RawArchive raw = Walk(intact, format());
    ASSERT_TRUE(raw.hasEnd);
    EXPECT_EQ(damaged, intact.substr(0, raw.endOffset));
    // libarchive does not miss it.
    const ReadBack back = Read(damaged);
    EXPECT_EQ(back.end, ARCHIVE_EOF) << back.error;
    EXPECT_EQ(Paths(back.entries), Paths(sample, sample.size()));
}

TEST_P(RarWriterDamageTest, TruncateInHeaderEndsHalfwayThroughTheHeader)
{
    const std::string damaged = Damaged(Damage::Kind::TruncateInHeader);

    // Half of the header's length, rounded down, stays in place, so the reader finds the start of
    // a header but not its end.
    EXPECT_EQ(damaged, intact.substr(0, target.offset + (target.dataOffset - target.offset) / 2));
    const ReadBack back = Read(damaged);
    EXPECT_EQ(Paths(back.entries), Paths(sample, kTarget));
    // RAR 4 fails (without a message); RAR 5 takes the cut for the end.
    EXPECT_EQ(back.end, format() == Format::Rar4 ? ARCHIVE_FATAL : ARCHIVE_EOF);
}

struct BadDamageCase {
    const char* what;
    Damage damage;
};

TEST_P(RarWriterDamageTest, RefusesDamageTheEntryCannotCarry)
{
    // The sample has four entries, so index 4 is just past the last. The folder at index 0 has no
    // data to cut, scramble or give a CRC.
    const BadDamageCase cases[] = {
        {"no such entry", {Damage::Kind::BadHeaderCrc, 4}},
        {"no such entry to cut after", {Damage::Kind::TruncateAfterEntry, 4}},
        {"data CRC of a folder", {Damage::Kind::BadDataCrc, 0}},
        {"encrypted folder", {Damage::Kind::EncryptedFlag, 0}},
        {"cut in a folder's data", {Damage::Kind::TruncateInData, 0}},
    };
    for (const BadDamageCase& bad : cases) {
        SCOPED_TRACE(bad.what);
        EXPECT_THROW(rarpack::WriteArchive(sample, format(), bad.damage), std::invalid_argument);
    }
    // An empty file has no middle to cut at, so it is refused like a folder.
    EXPECT_THROW(rarpack::WriteArchive({File("data/empty", "")}, format(), {Damage::Kind::TruncateInData, 0}),
                 std::invalid_argument);
}

INSTANTIATE_TEST_SUITE_P(Rar, RarWriterFormatTest, ::testing::Values(Format::Rar4, Format::Rar5), FormatName);
// The damage fixture derives from the format fixture but is a suite of its own for GoogleTest, so
// it needs its own instantiation. The base suite's tests are not run again through it.
INSTANTIATE_TEST_SUITE_P(Rar, RarWriterDamageTest, ::testing::Values(Format::Rar4, Format::Rar5), FormatName);

// The fixed blocks, byte for byte as RAR itself writes them.
TEST(RarWriterBytes, EmptyArchivesAreTheKnownFixedBlocks)
{
    using namespace std::string_literals;
    // The s suffix makes std::string literals that keep their zero bytes; as plain C strings they
    // would end at the first one, inside the marker.
    EXPECT_EQ(rarpack::WriteArchive({}, Format::Rar4),
              "Rar!\x1A\x07\x00"s                                     // marker
              "\xCF\x90\x73\x00\x00\x0D\x00\x00\x00\x00\x00\x00\x00"s // main header
              "\xC4\x3D\x7B\x00\x40\x07\x00"s);                       // end block
    // Only the two ends are compared for RAR 5, the 8-byte signature and the 8-byte end block; the
    // main header between them is left open.
    const std::string rar5 = rarpack::WriteArchive({}, Format::Rar5);
    EXPECT_EQ(rar5.substr(0, 8), "Rar!\x1A\x07\x01\x00"s);
    EXPECT_EQ(rar5.substr(rar5.size() - 8), "\x1D\x77\x56\x51\x03\x05\x04\x00"s); // end of archive
}

// ---- collecting a folder ---------------------------------------------------

class RarCollectFolderTest : public ::testing::Test {
protected:
    RarCollectFolderTest()
    {
        // mkdtemp overwrites the six X in place and creates the folder, so it needs a writable
        // buffer and a fresh name for each test.
        std::string pattern = (fs::temp_directory_path() / "rarwriter-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        root = pattern;
    }
    ~RarCollectFolderTest() override
    {
        std::error_code ignored;
        // The overload with an error code does not throw on a failed removal; an exception leaving
        // a destructor would end the whole test program.
        fs::remove_all(root, ignored);
    }

    // Creates the parent folders as needed, and an empty string still creates an empty file. The
    // temporary stream closes the file before the function returns.
    void Write(const fs::path& relative, const std::string& bytes)
    {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative, std::ios::binary) << bytes;
    }

    fs::path root;
};

TEST_F(RarCollectFolderTest, FoldersFirstThenFilesSortedUnderTheTopFolder)
{
    // Written in another order than expected below, so the sorting has to come from CollectFolder.
    Write("数据 目录/文件 一.txt", "one");
    Write("Program Files/My App/app.exe", Binary(500));
    Write("b.txt", "read only");
    Write("a.txt", "");
    fs::create_directories(root / "empty dir");
    // Takes away all write permission, which is what must turn into the read-only attribute of
    // b.txt.
    fs::permissions(root / "b.txt", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    const std::vector<Entry> entries = rarpack::CollectFolder(root, "data");

    // The order is by byte value, not by language: "Program Files" (P is 0x50) comes before "empty
    // dir" (e is 0x65), and Chinese names, whose UTF-8 bytes start at 0xE6 here, come last.
    const std::vector<Entry> expected{
        Folder("data"),
        Folder("data/Program Files"),
        Folder("data/Program Files/My App"),
        Folder("data/empty dir"),
        Folder("data/数据 目录"),
        File("data/Program Files/My App/app.exe", Binary(500)),
        File("data/a.txt", ""),
        File("data/b.txt", "read only", true),
        File("data/数据 目录/文件 一.txt", "one"),
    };
    ASSERT_EQ(Paths(entries, entries.size()), Paths(expected, expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].path);
        EXPECT_EQ(entries[i].folder, expected[i].folder);
        EXPECT_EQ(entries[i].data, expected[i].data);
        EXPECT_EQ(entries[i].readOnly, expected[i].readOnly);
        EXPECT_EQ(entries[i].dosTime, Entry{}.dosTime) << "reproducible, not the host's time";
    }
}

TEST_F(RarCollectFolderTest, CollectedFolderReadsBackFromBothFormats)
{
    Write("dvr/file", "dvr.exe\n");
    Write("dvr/dvr.exe", Binary(2000));
    Write("info", "[version]\n");

    const std::vector<Entry> entries = rarpack::CollectFolder(root, "data");

    for (const Format format : {Format::Rar4, Format::Rar5}) {
        const ReadBack back = Read(rarpack::WriteArchive(entries, format));
        EXPECT_EQ(back.end, ARCHIVE_EOF) << back.error;
        EXPECT_EQ(Paths(back.entries),
                  (std::vector<std::string>{"data", "data/dvr", "data/dvr/dvr.exe", "data/dvr/file", "data/info"}));
    }
}

TEST_F(RarCollectFolderTest, RefusesWhatCannotBePacked)
{
    Write("real.txt", "r");
    // The link points to an ordinary file in the same folder, and must be refused all the same
    // rather than followed.
    fs::create_symlink(root / "real.txt", root / "link.txt");

    EXPECT_THROW(rarpack::CollectFolder(root, "data"), std::runtime_error);
    EXPECT_THROW(rarpack::CollectFolder(root / "missing", "data"), std::runtime_error);
    EXPECT_THROW(rarpack::CollectFolder(root / "real.txt", "data"), std::runtime_error);
    // The folder still holds the link, which alone would give a runtime_error, so the empty top
    // name has to be rejected before the folder's contents are looked at.
    EXPECT_THROW(rarpack::CollectFolder(root, ""), std::invalid_argument);
}

} // namespace
