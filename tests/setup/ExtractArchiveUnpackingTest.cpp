// The extraction adapter on the real libarchive facility, with RAR 4 and RAR 5
// archives made in memory by our RAR writer: what the user sees of a payload
// that unpacks, of a damaged or missing one and of the machine's faults.

#include "setup/ExtractArchive.h"

#include "support/RarDataDamage.h"
#include "support/RarEntries.h"
#include "support/ArchiveWorld.h"
#include "tools/rar/RarWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using rarpack::Damage;
using rarpack::Format;
using namespace testing_support;
using Kind = Damage::Kind;

const std::string kFirst = "first file";
const std::string kSecond = Binary(1000);
const std::string kThird = "third file";

class Unpacking : public ArchiveWorld {
protected:
    std::optional<std::string> Extracted(const std::wstring& relative) const
    {
        return machine.files.Contents(kDestination + relative);
    }

    int Run(const std::vector<std::wstring>& messages)
    {
        for (const auto& text : messages) {
            ui.Then(ui::headless::kMessageBox, [text](Screen& s) {
                EXPECT_EQ(s.Text(ui::kMessageBoxTextId), text);
                s.Click(ui::kIdOk);
            });
        }
        const int result = ExtractArchive(kArchive.c_str(), kDestination.c_str());
        EXPECT_TRUE(ui.AllStepsTaken());
        return result;
    }

    // The second of three files is damaged in its data: a CRC error, the file
    // is not left behind and the run goes on.
    void ExpectTheSecondFileLostToACrcError(Format format, Kind damage)
    {
        PutArchive(rarpack::WriteArchive({File("a.txt", kFirst), File("b.bin", kSecond), File("c.txt", kThird)}, format,
                                         Damage{damage, 1}));
        EXPECT_EQ(Run({L"CRC error"}), 1);
        EXPECT_EQ(Extracted(L"a.txt"), kFirst);
        EXPECT_FALSE(machine.files.Exists(kDestination + L"b.bin"));
    }
};

TEST_F(Unpacking, APayloadUnpacksWithoutAWord)
{
    PutArchive(rarpack::WriteArchive({Folder("data"), File("data/info", "[version]")}, Format::Rar5));
    EXPECT_EQ(Run({}), 1);
    EXPECT_EQ(Extracted(L"data\\info"), "[version]");
}

TEST_F(Unpacking, ASolidCompressedPayloadUnpacksWithoutAWord)
{
    PutArchive(rarpack::WriteArchive({Folder("data"), File("data/a.txt", kFirst), File("data/empty", ""),
                                      File("data/b.bin", kSecond), File("data/c.bin", kSecond + kThird)},
                                     Format::Rar5Compressed));
    EXPECT_EQ(Run({}), 1);
    EXPECT_EQ(Extracted(L"data\\a.txt"), kFirst);
    EXPECT_EQ(Extracted(L"data\\empty"), "");
    EXPECT_EQ(Extracted(L"data\\b.bin"), kSecond);
    EXPECT_EQ(Extracted(L"data\\c.bin"), kSecond + kThird);
}

TEST_F(Unpacking, AWrongCrcOfACompressedFileIsACrcErrorAndTheFileIsNotLeft)
{
    ExpectTheSecondFileLostToACrcError(Format::Rar5Compressed, Kind::BadDataCrc);
}

TEST_F(Unpacking, AMissingPayloadCannotBeOpened) { EXPECT_EQ(Run({L"Cannot open " + kArchive + L"."}), 0); }

TEST_F(Unpacking, ATextFileIsNoRarArchive)
{
    PutArchive("just text");
    EXPECT_EQ(Run({kArchive + L" is not RAR archive."}), 0);
}

TEST_F(Unpacking, ABrokenHeaderFailsTheUnpacking)
{
    PutArchive(rarpack::WriteArchive({File("a.txt", kFirst), File("b.txt", kThird)}, Format::Rar4,
                                     Damage{Kind::BadHeaderCrc, 1}));
    EXPECT_EQ(Run({L"File header broken"}), 0);
    EXPECT_EQ(Extracted(L"a.txt"), kFirst);
}

TEST_F(Unpacking, DataCutShortIsACrcErrorAndTheRunGoesOn)
{
    ExpectTheSecondFileLostToACrcError(Format::Rar5, Kind::TruncateInData);
}

TEST_F(Unpacking, AFlippedBitInAStoredFileIsACrcErrorAndTheFileIsNotLeft)
{
    // The damage lands in the first entry; the walk stops there.
    PutArchive(testing_support::WithDataBitFlipped(
        rarpack::WriteArchive({File("b.txt", kSecond), File("c.txt", kThird)}, Format::Rar4), 500, 0x10));
    EXPECT_EQ(Run({L"CRC error"}), 1);
    EXPECT_FALSE(machine.files.Exists(kDestination + L"b.txt"));
    EXPECT_FALSE(machine.files.Exists(kDestination + L"c.txt"));
}

TEST_F(Unpacking, AnEncryptedRar4EntryAsksForAPassword)
{
    PutArchive(rarpack::WriteArchive({File("a.txt", kFirst)}, Format::Rar4, Damage{Kind::EncryptedFlag, 0}));
    EXPECT_EQ(Run({L"Password for encrypted file is not specified"}), 1);
    EXPECT_FALSE(machine.files.Exists(kDestination + L"a.txt"));
}

TEST_F(Unpacking, AnEntryClimbingOutIsAFileCreateError)
{
    PutArchive(rarpack::WriteArchive({File("../../evil.txt", "evil")}, Format::Rar5));
    EXPECT_EQ(Run({L"File create error"}), 1);
    EXPECT_FALSE(machine.files.Exists(L"C:\\evil.txt"));
}

TEST_F(Unpacking, AFullDiskIsAWriteError)
{
    machine.files.freeSpace[L'C'] = 10;
    PutArchive(rarpack::WriteArchive({File("big.bin", kSecond)}, Format::Rar4));
    EXPECT_EQ(Run({L"Write error"}), 1);
}

// What the user sees of the machine's faults: the message of the failed file
// and the run going on (1), or the unpacking failing (0) when the rest of the
// archive is out of reach.
struct UnpackingFaultCase {
    std::string name;
    // Sets the fault up for the archive's bytes.
    void (*fault)(platform::sim::SimFileSystem& files, const std::string& archive);
    std::vector<std::wstring> messages;
    int result;
};

void PrintTo(const UnpackingFaultCase& c, std::ostream* os) { *os << c.name; }

class UnpackingFault : public Unpacking,
                       public ::testing::WithParamInterface<std::tuple<UnpackingFaultCase, Format>> {};

TEST_P(UnpackingFault, ShowsItsMessageAndLeavesNoPartFile)
{
    const auto& [c, format] = GetParam();
    const std::string archive =
        rarpack::WriteArchive({File("a.txt", kFirst), File("b.bin", Binary(70 * 1024)), File("c.txt", kThird)}, format);
    PutArchive(archive);
    c.fault(machine.files, archive);
    EXPECT_EQ(Run(c.messages), c.result);
    EXPECT_EQ(ui.MessageBoxes().size(), c.messages.size());
    EXPECT_EQ(Extracted(L"a.txt"), kFirst) << "what came out before stays";
    EXPECT_FALSE(machine.files.Exists(kDestination + L"b.bin")) << "no part of the failed file";
    EXPECT_FALSE(machine.files.Exists(kDestination + L"c.txt")) << "nothing after it";
}

// Where the second file's bytes and its header lie in the archive.
std::uint64_t SecondData(const std::string& archive) { return archive.find(Binary(70 * 1024)); }
std::uint64_t SecondHeader(const std::string& archive) { return archive.find("b.bin") + 2; }

const UnpackingFaultCase kUnpackingFaults[] = {
    {"DiskFullInTheSecondFile",
     [](auto& files, const std::string&) { files.freeSpace[L'C'] = kFirst.size() + 4000; },
     {L"Write error"},
     1},
    {"DiskFullWithOneByteShort",
     [](auto& files, const std::string&) { files.freeSpace[L'C'] = kFirst.size() + 70 * 1024 - 1; },
     {L"Write error"},
     1},
    {"ReadFailsInTheSecondFile",
     [](auto& files, const std::string& archive) { files.FailReadsAfter(kArchive, SecondData(archive) + 100); },
     {L"Read error"},
     1},
    {"ReadFailsInTheSecondHeader",
     [](auto& files, const std::string& archive) { files.FailReadsAfter(kArchive, SecondHeader(archive)); },
     {L"File header broken"},
     0},
};

INSTANTIATE_TEST_SUITE_P(Faults, UnpackingFault, ::testing::Combine(::testing::ValuesIn(kUnpackingFaults), kFormats),
                         [](const auto& info) {
                             return std::get<0>(info.param).name + FormatName(std::get<1>(info.param));
                         });

// An archive that cannot be read at all opens with a read error, which has no
// message of its own: the unpacking fails quietly and the caller reports it.
TEST_F(Unpacking, AnArchiveThatCannotBeReadAtAllFailsWithoutAWord)
{
    PutArchive(rarpack::WriteArchive({File("a.txt", kFirst)}, Format::Rar5));
    machine.files.FailReadsAfter(kArchive, 0);
    EXPECT_EQ(Run({}), 0);
    EXPECT_TRUE(ui.MessageBoxes().empty());
    EXPECT_FALSE(machine.files.Exists(kDestination + L"a.txt"));
}

} // namespace
