// What a vendor new to the builder meets: a payload with names in Portuguese
// and Chinese that passes -W, an archive of their own checked by the same
// rules and shipped unchanged (damaged ones refused), the built uninstaller
// put into the product folders without touching the vendor's folder.

#include "tools/DistBuildWorld.h"
#include "tools/rar/RarWriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

namespace {

using namespace testing_support;
using rarpack::Damage;
using rarpack::Format;
using testing::HasSubstr;
using testing::Not;

// Plays the vendor's side: lists in several encodings, archives made elsewhere and a separately
// built uninstaller, each put through a full DistWorld build. For archive tests the payload folder
// is packed, or bytes are made by hand, into vendor.rar, and options.archive then takes the place
// of options.payload. The helpers make one precise fault at a time, such as a bad checksum, a cut,
// a strange path or a flipped bit, and the tests look for the message and for an absent output
// folder. The mark here is the UTF-8 byte-order mark, which also tells the list tests how to write
// a list.
const std::string kUtf8Mark = "\xEF\xBB\xBF";

// The payload's findings with the world's folder left out.
std::string Findings(const DistWorld& world)
{
    // Every world has a root of its own, so the expected texts can only be fixed once it is cut
    // away: what remains starts with "vendor.rar" or a path below the root.
    return std::regex_replace(world.errors, std::regex(world.root.string() + "/"), "");
}

TEST(DistBuildVendor, TheDemoPassesWarningsAreErrorsWithItsUnsignedTestDriverAllowed)
{
    DistWorld world;
    world.options.warningsAreErrors = true;
    // The demo's driver causes this one warning by itself, and under warningsAreErrors it would
    // fail the build.
    world.options.silenced = {distbuild::Warning::DriverCatalog};
    EXPECT_EQ(world.Build(), distbuild::kExitOk) << world.errors;
    EXPECT_EQ(world.errors, "");
}

// The lists the docs recommend: Unicode with a byte-order mark for any names,
// or 8-bit in the vendor's code page, which gets a note and no warning.
struct GoodList {
    const char* name;
    // Holds kUtf8Mark or nothing and serves as a switch: the test writes marked UTF-8 for the
    // first and converts to codePage for the second. The added line itself is made from payload.
    std::string list;    // the client's list after its three demo lines
    std::string payload; // the file it names, as the host names it (UTF-8)
    // Passed to the build for every row, but the list is converted to it only when there is no
    // mark.
    unsigned codePage;
};

void PrintTo(const GoodList& row, std::ostream* out) { *out << row.name; }

// The same two names appear in marked and in 8-bit form, so a failure in one of the pair points to
// the encoding and not to the name.
const GoodList kGoodLists[] = {
    {"Utf8MarkChinese", kUtf8Mark, "\xe5\xb8\xae\xe5\x8a\xa9/\xe8\xaf\xb4\xe6\x98\x8e.txt", 1252},
    {"Utf8MarkPortuguese", kUtf8Mark, "imagens/informa\xc3\xa7\xc3\xa3o.png", 1252},
    {"Latin1InCodePage1252", "", "imagens/informa\xc3\xa7\xc3\xa3o.png", 1252},
    {"GbkInCodePage936", "", "\xe5\xb8\xae\xe5\x8a\xa9/\xe8\xaf\xb4\xe6\x98\x8e.txt", 936},
    {"Big5InCodePage950", "", "\xe8\xaa\xaa\xe6\x98\x8e.txt", 950},
};

// `utf8` in code page `codePage`, by the host's iconv.
std::string Encode(const std::string& utf8, unsigned codePage)
{
    // The process number keeps test processes that run at the same time from writing to each
    // other's file.
    const fs::path in = fs::temp_directory_path() / ("distbuild-encode-" + std::to_string(::getpid()));
    WriteBytes(in, utf8);
    const std::string command =
        "iconv -f UTF-8 -t CP" + std::to_string(codePage) + " " + in.string() + " > " + in.string() + ".out";
    // iconv ends with a failure when a character has no place in the code page, so a row with an
    // unfit name shows up here and not as a puzzling build error.
    EXPECT_EQ(std::system(command.c_str()), 0);
    const std::string bytes = ReadBytes(in.string() + ".out");
    fs::remove(in);
    fs::remove(in.string() + ".out");
    return bytes;
}

class GoodListTest : public testing::TestWithParam<GoodList> {};

TEST_P(GoodListTest, PassesWarningsAreErrors)
{
    const GoodList& row = GetParam();
    DistWorld world;
    WriteBytes(world.payload / "lumaris" / row.payload, "x");
    std::string line = row.payload;
    // A list names its files with backslashes, while the file on the host was written with forward
    // slashes just above.
    std::replace(line.begin(), line.end(), '/', '\\');
    const std::string demo = ReadBytes(world.payload / "lumaris/file");
    // The demo's own lines stay in front, so the list still covers the files that were there
    // before.
    const std::string lines = demo + line + "\r\n";
    // The conversion takes the whole list, since a list has a single encoding from its first line
    // to its last.
    WriteBytes(world.payload / "lumaris/file", row.list == kUtf8Mark ? kUtf8Mark + lines : Encode(lines, row.codePage));
    world.options.listCodePage = row.codePage;
    world.options.warningsAreErrors = true;
    world.options.silenced = {distbuild::Warning::DriverCatalog};
    EXPECT_EQ(world.Build(), distbuild::kExitOk) << world.errors;
    EXPECT_THAT(world.errors, Not(HasSubstr("error")));
    EXPECT_THAT(world.errors, Not(HasSubstr("warning")));
    const bool marked = row.list == kUtf8Mark;
    // Both sides are truth values: the note must be there without a mark and must be absent with
    // one. Without this, a marked list wrongly read as 8-bit text could go unnoticed.
    EXPECT_EQ(world.errors.find("8-bit text that is not ASCII, read in code page " + std::to_string(row.codePage)) !=
                  std::string::npos,
              !marked)
        << world.errors;
    // Whatever encoding the list has, the archive holds the name in UTF-8 as on the host.
    EXPECT_EQ(Unpack(ReadBytes(world.options.out / "data/data.rar")).files.count("data/lumaris/" + row.payload), 1u);
}

INSTANTIATE_TEST_SUITE_P(DistBuild, GoodListTest, testing::ValuesIn(kGoodLists),
                         [](const testing::TestParamInfo<GoodList>& info) { return info.param.name; });

// ---- a vendor's own archive

// The world's payload packed as another tool would, into `path`.
void PackPayload(const DistWorld& world, const fs::path& path, Format format, const Damage& damage = {})
{
    // The second argument puts the entries below "data", the top folder the builder insists on.
    // The default Damage leaves the archive whole.
    WriteBytes(path, rarpack::WriteArchive(rarpack::CollectFolder(world.payload, "data"), format, damage));
}

class OwnArchive : public testing::TestWithParam<Format> {};

TEST_P(OwnArchive, IsCheckedAndShippedUnchanged)
{
    DistWorld world;
    const fs::path archive = world.root / "vendor.rar";
    PackPayload(world, archive, GetParam());
    world.options.archive = archive;
    // Archive and payload folder exclude each other on the command line; the world fills in
    // payload, so it has to be emptied here.
    world.options.payload.clear();
    ASSERT_EQ(world.Build(), distbuild::kExitOk) << world.errors;
    // Byte for byte the vendor's file: an archive unpacked and packed again would hold the same
    // files and still fail.
    EXPECT_EQ(ReadBytes(world.options.out / "data/data.rar"), ReadBytes(archive));
    EXPECT_THAT(world.output, HasSubstr("unchanged"));
    EXPECT_TRUE(fs::exists(world.options.out / "setup.exe"));
}

TEST_P(OwnArchive, ItsPayloadGetsEveryCheck)
{
    DistWorld world;
    fs::remove(world.payload / "orvanta/Portuguese/index.htm");
    // Both faults go in before PackPayload runs, because the build sees only what the archive
    // holds.
    WriteBytes(world.payload / "dvr/file", "dvr.exe\r\nmissing.exe\r\n");
    const fs::path archive = world.root / "vendor.rar";
    PackPayload(world, archive, GetParam());
    world.options.archive = archive;
    world.options.payload.clear();
    EXPECT_EQ(world.Build(), distbuild::kExitPayloadProblems);
    const std::string findings = Findings(world);
    // The place is the archive's name followed by the path inside it, then the line in the list:
    // missing.exe is the second line.
    EXPECT_THAT(findings, HasSubstr("vendor.rar/data/dvr/file:2: error: 'missing.exe' is not in the payload"));
    EXPECT_THAT(findings, HasSubstr("vendor.rar/data/orvanta/Portuguese/index.htm: error: missing"));
    EXPECT_FALSE(fs::exists(world.options.out));
}

INSTANTIATE_TEST_SUITE_P(DistBuild, OwnArchive, testing::Values(Format::Rar4, Format::Rar5),
                         [](const testing::TestParamInfo<Format>& info) {
                             return info.param == Format::Rar4 ? "Rar4" : "Rar5";
                         });

struct BadArchive {
    const char* name;
    // Takes the world because most rows start from its payload; the function runs inside the test,
    // when that payload exists.
    std::function<std::string(const DistWorld&)> make; // the archive's bytes
    const char* expected;
};

void PrintTo(const BadArchive& row, std::ostream* out) { *out << row.name; }

// Taken by value, so that the entry number can be filled in here while the row gives just the kind
// of damage.
std::string Packed(const DistWorld& world, Format format, Damage damage)
{
    auto entries = rarpack::CollectFolder(world.payload, "data");
    // The damage goes into the recorder's program, a file in the middle.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The file is looked up by path because its position depends on what else the payload
        // holds. Without a match damage.entry would keep its default and hit some other entry, and
        // the messages that name dvr.exe would not be found.
        if (entries[i].path == "data/dvr/dvr.exe") {
            damage.entry = i;
        }
    }
    return rarpack::WriteArchive(entries, format, damage);
}

std::string WithEntry(const DistWorld& world, const std::string& path)
{
    auto entries = rarpack::CollectFolder(world.payload, "data");
    // Goes in last and with the path exactly as given, so the writer stores names that no folder
    // on disk could yield. In the Twice row it is therefore the second entry of that name that is
    // refused.
    entries.push_back({path, false, "x"});
    return rarpack::WriteArchive(entries, Format::Rar5);
}

// Faults that belong to one entry name it in the message. Rar4BadHeader cannot, since the name
// stands in the header that is damaged, so its text only says after what the damage comes.
// ClimbsOut begins with "data/" and yet leads to "evil.txt" beside it: looking at the start of a
// path is not enough.
const BadArchive kBadArchives[] = {
    {"Rar4BadCrc", [](const DistWorld& w) { return Packed(w, Format::Rar4, {Damage::Kind::BadDataCrc}); },
     "vendor.rar: error: 'data/dvr/dvr.exe': damaged: "},
    {"Rar5BadCrc", [](const DistWorld& w) { return Packed(w, Format::Rar5, {Damage::Kind::BadDataCrc}); },
     "vendor.rar: error: 'data/dvr/dvr.exe': damaged: "},
    {"Rar4CutInData", [](const DistWorld& w) { return Packed(w, Format::Rar4, {Damage::Kind::TruncateInData}); },
     "vendor.rar: error: 'data/dvr/dvr.exe': damaged"},
    {"Rar5CutInData", [](const DistWorld& w) { return Packed(w, Format::Rar5, {Damage::Kind::TruncateInData}); },
     "vendor.rar: error: 'data/dvr/dvr.exe': damaged"},
    {"Rar4BadHeader", [](const DistWorld& w) { return Packed(w, Format::Rar4, {Damage::Kind::BadHeaderCrc}); },
     "vendor.rar: error: damaged after "},
    {"Rar4Encrypted", [](const DistWorld& w) { return Packed(w, Format::Rar4, {Damage::Kind::EncryptedFlag}); },
     "vendor.rar: error: 'data/dvr/dvr.exe': encrypted"},
    {"NotAnArchive", [](const DistWorld&) { return std::string("PK\x03\x04 a zip file"); },
     "vendor.rar: error: not a RAR archive the setup program can read"},
    {"ClimbsOut", [](const DistWorld& w) { return WithEntry(w, "data/../evil.txt"); },
     "vendor.rar: error: 'data/../evil.txt': absolute, or leads out of the archive's folder"},
    {"Absolute", [](const DistWorld& w) { return WithEntry(w, "/etc/evil"); }, "absolute, or leads out"},
    {"OutsideData", [](const DistWorld& w) { return WithEntry(w, "other/x.txt"); },
     "vendor.rar: error: 'other/x.txt': not below the top folder \"data\""},
    {"Twice", [](const DistWorld& w) { return WithEntry(w, "data/dvr/dvr.exe"); },
     "vendor.rar: error: 'data/dvr/dvr.exe': in the archive twice"},
};

class BadArchiveTest : public testing::TestWithParam<BadArchive> {};

TEST_P(BadArchiveTest, IsRefusedWithAClearMessageAndNothingWritten)
{
    DistWorld world;
    const fs::path archive = world.root / "vendor.rar";
    // Written into the world's root before the build, under the name that the expected messages
    // begin with.
    WriteBytes(archive, GetParam().make(world));
    world.options.archive = archive;
    world.options.payload.clear();
    EXPECT_EQ(world.Build(), distbuild::kExitPayloadProblems) << world.errors;
    EXPECT_THAT(Findings(world), HasSubstr(GetParam().expected));
    EXPECT_FALSE(fs::exists(world.options.out));
    // Where "data/../evil.txt" would end up if the archive were unpacked in the world's root.
    EXPECT_FALSE(fs::exists(world.root / "evil.txt"));
}

INSTANTIATE_TEST_SUITE_P(DistBuild, BadArchiveTest, testing::ValuesIn(kBadArchives),
                         [](const testing::TestParamInfo<BadArchive>& info) { return info.param.name; });

// Compressed archives from a real archiver (tests/fixtures/rar, derived from
// libarchive's tests: RAR 4 LZSS and RAR 5), their one file renamed into the
// top folder "data" with the header's CRC made right again. They hold no
// payload, so the payload's checks fail; what matters is how far the reading
// got: to the end of every entry, or to the damage.
std::uint32_t Crc32(std::string_view bytes)
{
    // The usual CRC-32: it starts with all bits set, handles the low bit first and is inverted at
    // the end.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        // A char may be signed; without the cast a byte from 0x80 up would be widened with ones
        // and disturb the upper 24 bits.
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit) {
            // 0 - (crc & 1) is either zero or all ones, so the polynomial is mixed in only when
            // the bit shifted out was 1, without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

struct CompressedFixture {
    const char* name;
    const char* file;
    // Equal length matters because the name is replaced in place: sizes and offsets in the headers
    // then stay true.
    std::string from; // the stored name, and the same length below "data"
    std::string to;
    std::string entry;    // the new name as libarchive gives it
    std::size_t header;   // where the file's header starts
    // Counted from the start of the file, like header, so both hold only for the fixture the row
    // names.
    std::size_t damageAt; // a byte in the middle of its packed data
};

void PrintTo(const CompressedFixture& row, std::ostream* out) { *out << row.name; }

// Gives the fixture's bytes with the new name and a matching header checksum. Without the new
// checksum the reader would stop at the header, and the test would never reach the compressed data
// it is about.
std::string RenamedFixture(const CompressedFixture& row)
{
    std::string bytes = ReadBytes(fs::path(DVR_RAR_FIXTURES) / row.file);
    const std::size_t at = bytes.find(row.from);
    EXPECT_NE(at, std::string::npos);
    // "test.bin" and "data/t.b" both have 8 characters. A longer or shorter name would move all
    // that follows, and header and damageAt would point to the wrong bytes.
    EXPECT_EQ(row.from.size(), row.to.size());
    bytes.replace(at, row.from.size(), row.to);
    // The RAR 5 signature ends in a zero byte, so its length is given; the RAR 4 one differs from
    // the seventh byte on.
    if (bytes.compare(0, 8, std::string("Rar!\x1a\x07\x01\x00", 8)) == 0) {
        // RAR 5: CRC32 of the size (one byte here) and the header after it.
        const auto size = static_cast<unsigned char>(bytes[row.header + 4]);
        // The size is stored in groups of seven bits, with the top bit saying that more follow.
        // Below 0x80 it is a single byte, which the fixed offsets here rely on.
        EXPECT_LT(size, 0x80u);
        EXPECT_EQ(bytes[row.header + 5], '\x02') << "a file header";
        // The four checksum bytes come first, so the checked range starts at the size byte and is
        // 1 + size long.
        const std::uint32_t crc = Crc32(std::string_view(bytes).substr(row.header + 4, 1 + size));
        for (int i = 0; i < 4; ++i) {
            // Stored with the low byte first: i = 0 takes bits 0 to 7, i = 3 the top eight.
            bytes[row.header + static_cast<std::size_t>(i)] = static_cast<char>(crc >> (8 * i));
        }
    } else {
        // RAR 4: the low half of the CRC32 of the header after its CRC field.
        EXPECT_EQ(bytes[row.header + 2], '\x74') << "a file header";
        // Two bytes, low one first. The size counts the whole header including its own two
        // checksum bytes, hence the size - 2 below.
        const std::size_t size = static_cast<unsigned char>(bytes[row.header + 5]) |
                                 static_cast<std::size_t>(static_cast<unsigned char>(bytes[row.header + 6])) << 8;
        const std::uint32_t crc = Crc32(std::string_view(bytes).substr(row.header + 2, size - 2));
        // The casts keep eight bits each, so only the lower sixteen of the checksum are stored.
        bytes[row.header] = static_cast<char>(crc);
        bytes[row.header + 1] = static_cast<char>(crc >> 8);
    }
    return bytes;
}

// The RAR 4 row stores its name with a backslash and expects it from libarchive with a forward
// slash, which is why entry is kept apart from to. The offsets to damage are written as a sum:
// where the packed data starts, plus a way into it.
const CompressedFixture kCompressedFixtures[] = {
    {"Rar4Lzss", "compressed-rar4.rar", "LibarchiveAddingTest.html", "data\\LibarchiveAddingTest",
     "data/LibarchiveAddingTest", 20, 87 + 2900},
    {"Rar5", "compressed-rar5.rar", "test.bin", "data/t.b", "data/t.b", 24, 67 + 180},
};

class CompressedArchive : public testing::TestWithParam<CompressedFixture> {};

TEST_P(CompressedArchive, IsReadToTheEndAndRefusedWhenDamaged)
{
    DistWorld world;
    const fs::path archive = world.root / "vendor.rar";
    world.options.archive = archive;
    world.options.payload.clear();
    // The sound copy is kept so that the second half differs from the first in a single bit and
    // nothing else.
    const std::string sound = RenamedFixture(GetParam());
    WriteBytes(archive, sound);
    // Even the sound archive fails, as it holds no product files. That the payload's checks were
    // reached at all, with no word of damage, is the proof that it was read to its end.
    EXPECT_EQ(world.Build(), distbuild::kExitPayloadProblems);
    EXPECT_THAT(Findings(world), HasSubstr("vendor.rar/data/dvr/file: error: missing"));
    EXPECT_THAT(Findings(world), Not(HasSubstr("damaged")));

    std::string damaged = sound;
    // Flips one bit, so the byte changes whatever it was, which writing a fixed value could not
    // promise.
    damaged[GetParam().damageAt] = static_cast<char>(damaged[GetParam().damageAt] ^ 0x10);
    WriteBytes(archive, damaged);
    EXPECT_EQ(world.Build(), distbuild::kExitPayloadProblems);
    EXPECT_THAT(Findings(world), HasSubstr("vendor.rar: error: '" + GetParam().entry + "': damaged"));
    EXPECT_FALSE(fs::exists(world.options.out));
}

INSTANTIATE_TEST_SUITE_P(DistBuild, CompressedArchive, testing::ValuesIn(kCompressedFixtures),
                         [](const testing::TestParamInfo<CompressedFixture>& info) { return info.param.name; });

// ---- the built uninstaller

TEST(DistBuildVendor, TheBuiltUninstallerGoesIntoBothProductFoldersOfTheArchiveOnly)
{
    DistWorld world;
    const fs::path built = world.root / "built-uninstall.exe";
    // Starts with PE headers because the builder turns down an uninstaller without them, as the
    // test after this one shows.
    const std::string program = MinimalPeHeaders() + "the built uninstaller";
    WriteBytes(built, program);
    // The client's placeholder in another letter case is replaced, not joined.
    fs::rename(world.payload / "lumaris/uninstall.exe", world.payload / "lumaris/Uninstall.EXE");
    // Read before the build, to show afterwards that the replacement went into the archive and not
    // into the vendor's folder.
    const std::string vendorsOwn = ReadBytes(world.payload / "dvr/uninstall.exe");
    world.options.uninstaller = built;
    ASSERT_EQ(world.Build(), distbuild::kExitOk) << world.errors;
    const auto files = Unpack(ReadBytes(world.options.out / "data/data.rar")).files;
    EXPECT_EQ(files.at("data/dvr/uninstall.exe"), program);
    // The vendor's spelling of the name is kept. Windows takes both spellings for one file, so the
    // check below makes sure that no second entry was added.
    EXPECT_EQ(files.at("data/lumaris/Uninstall.EXE"), program);
    EXPECT_EQ(files.count("data/lumaris/uninstall.exe"), 0u);
    EXPECT_EQ(ReadBytes(world.payload / "dvr/uninstall.exe"), vendorsOwn);
}

TEST(DistBuildVendor, AnUninstallerThatIsNoProgramIsAnError)
{
    DistWorld world;
    world.options.uninstaller = world.root / "uninstall.exe";
    // A shell script: an existing, readable file, so the refusal can only be about its content.
    WriteBytes(world.options.uninstaller, "#!/bin/sh\n");
    EXPECT_EQ(world.Build(), distbuild::kExitPayloadProblems);
    EXPECT_THAT(Findings(world), HasSubstr("uninstall.exe: error: not a Windows program (no MZ/PE header): the "
                                           "uninstaller (--uninstaller)"));
}

TEST(DistBuildVendor, AFileOf2GiBPassesTheCheckOfRar5)
{
    DistWorld world;
    // 1 << 31 is 2,147,483,648, one more than a signed 32-bit number holds; the shift is done in
    // uintmax_t because an int could not take it. Growing the file by resizing avoids writing 2
    // GiB of data in the test.
    fs::resize_file(world.payload / "dvr/dvr.exe", std::uintmax_t{1} << 31);
    world.options.format = Format::Rar5;
    // Calls the checks directly instead of Build, so the huge file is judged but never packed.
    const distbuild::Report report = distbuild::CheckInputs(world.options);
    EXPECT_FALSE(report.HasErrors());
}

} // namespace
