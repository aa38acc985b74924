// The record of the distribution in setup.exe: the builder finds the slot in
// the program's resources, whether the program is PE32 or PE32+, fills it
// with the files it wrote beside it, writes the header checksum anew and
// changes no other byte.

#include "tools/DistBuildWorld.h"
#include "tools/distbuild/ProgramRecord.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_support;

struct RecordCase {
    const char* name;
    bool pe32Plus;
    bool logo;
};

class RecordTest : public testing::TestWithParam<RecordCase> {};

TEST_P(RecordTest, HoldsTheFilesBesideTheProgramAndChangesNothingElse)
{
    DistWorld world;
    if (!GetParam().pe32Plus) {
        world.For32BitWindows();
    }
    WriteBytes(world.options.setup, MinimalProgram::Make(GetParam().pe32Plus));
    if (!GetParam().logo) {
        world.options.logo.clear();
    }
    ASSERT_EQ(world.Build(), distbuild::kExitOk) << world.errors;
    const std::string program = ReadBytes(world.options.out / "setup.exe");
    EXPECT_EQ(program, ExpectedProgram(ReadBytes(world.options.setup), world.options.out));

    const auto record = ParseDistributionRecord(program.substr(MinimalProgram::kRecord, kDistributionRecordSize));
    ASSERT_TRUE(record.has_value());
    EXPECT_TRUE(record->Of(DistributionFile::Archive).present);
    EXPECT_EQ(record->Of(DistributionFile::Archive).size, fs::file_size(world.options.out / "data/data.rar"));
    EXPECT_EQ(record->Of(DistributionFile::Logo).present, GetParam().logo);

    const std::string field = program.substr(MinimalProgram::kChecksum, 4);
    EXPECT_NE(field, ReadBytes(world.options.setup).substr(MinimalProgram::kChecksum, 4)) << "written anew";
    std::string expected(4, '\0');
    PutLittleEndian(expected, 0, 4, distbuild::PeChecksum(program, MinimalProgram::kChecksum));
    EXPECT_EQ(field, expected);
}

INSTANTIATE_TEST_SUITE_P(DistBuild, RecordTest,
                         testing::Values(RecordCase{"pe32_plus", true, true}, RecordCase{"pe32", false, true},
                                         RecordCase{"without_a_logo", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The checksum of the header as Windows computes it: 16-bit words summed with
// their carries folded in, the field itself left out, an odd last byte taken
// as a word of its own, plus the file's length.
TEST(PeChecksum, FoldsCarriesSkipsItsFieldAndAddsTheLength)
{
    EXPECT_EQ(distbuild::PeChecksum(std::string("\x01\x02\x03\x04", 4), 8), 0x0604u + 4);
    EXPECT_EQ(distbuild::PeChecksum(std::string("\xFF\xFF\x02\x00", 4), 8), 0x0002u + 4) << "0xFFFF + 2 folds to 2";
    EXPECT_EQ(distbuild::PeChecksum(std::string("\x01\x00\xAA\xBB\xCC\xDD\x05", 7), 2), 0x0006u + 7)
        << "the field at 2 is left out, the odd byte counts";
}

TEST(ProgramRecord, AProgramThatCannotTakeOneIsLeftAsItWas)
{
    std::string program = MinimalProgram::Make(true, std::string(64, 'x'));
    const std::string before = program;
    EXPECT_TRUE(distbuild::FillRecord(program, DistributionRecord{}).has_value());
    EXPECT_EQ(program, before);
}

} // namespace
