// What the distribution builder writes: exactly the layout the setup program
// reads, an archive that unpacks to the payload (read back with the reader the
// setup program uses), the same bytes whatever the host did to the payload's
// files, and nothing written or changed where it should not be.

#include "tools/DistBuildWorld.h"
#include "tools/distbuild/CommandLine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

namespace {

using namespace testing_support;
using testing::HasSubstr;

// Runs whole builds in a DistWorld and compares what they leave on disk with what went in.
// FilesBelow turns a folder into a map from relative name to content, which can be compared
// directly with the files read back out of the archive; Layout lists files and folders alike, to
// catch anything extra. The tests vary the host's traces on the files, the clock setting and the
// place of the output folder, and check after a refusal that the folders concerned are as they
// were.
std::map<std::string, std::string> FilesBelow(const fs::path& root, const std::string& prefix)
{
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& item : fs::recursive_directory_iterator(root)) {
        if (item.is_regular_file()) {
            // The prefix makes the keys match the names in the archive: "dvr/file" with "data/"
            // becomes "data/dvr/file". generic_string gives forward slashes.
            files[prefix + item.path().lexically_relative(root).generic_string()] = ReadBytes(item.path());
        }
    }
    return files;
}

std::vector<std::string> Layout(const fs::path& root)
{
    std::vector<std::string> paths;
    for (const fs::directory_entry& item : fs::recursive_directory_iterator(root)) {
        paths.push_back(item.path().lexically_relative(root).generic_string());
    }
    // A directory iterator promises no order, so the list is sorted before it is compared.
    std::sort(paths.begin(), paths.end());
    return paths;
}

class FormatTest : public testing::TestWithParam<rarpack::Format> {};

TEST_P(FormatTest, WritesTheLayoutAndAnArchiveOfThePayload)
{
    DistWorld world;
    world.options.format = GetParam();
    ASSERT_EQ(world.Build(), distbuild::kExitOk) << world.errors;
    EXPECT_THAT(Layout(world.options.out),
                testing::ElementsAre("data", "data/data.rar", "logo", "logo/logo.bmp", "setup.exe", "version"));
    // setup.exe is not a plain copy: the expected bytes depend on the files written beside it too,
    // so the output folder is passed in.
    EXPECT_EQ(ReadBytes(world.options.out / "setup.exe"),
              ExpectedProgram(ReadBytes(world.options.setup), world.options.out));
    EXPECT_EQ(ReadBytes(world.options.out / "version"), ReadBytes(world.options.versionCatalog));
    EXPECT_EQ(ReadBytes(world.options.out / "logo/logo.bmp"), ReadBytes(world.options.logo));
    const Unpacked unpacked = Unpack(ReadBytes(world.options.out / "data/data.rar"));
    // Comparing whole maps finds missing, additional and changed files at once.
    EXPECT_EQ(unpacked.files, FilesBelow(world.payload, "data/"));
    // Folders first, then files, each sorted: the order depends on the names alone.
    ASSERT_FALSE(unpacked.order.empty());
    EXPECT_EQ(unpacked.order.front(), "data");
    // A set of one value means that all the times read back are the same.
    EXPECT_EQ(unpacked.times, std::set<long long>{distbuild::UnixOfDosTime(world.options.dosTime)});
    EXPECT_THAT(world.output, HasSubstr("wrote " + world.options.out.string()));
}

TEST_P(FormatTest, SameArchiveWhateverTheHostDidToTheFiles)
{
    DistWorld first;
    DistWorld second;
    first.options.format = second.options.format = GetParam();
    // Other times, a read-only file, another folder: none of it may show.
    fs::last_write_time(second.payload / "dvr/dvr.exe", fs::file_time_type::clock::now() - std::chrono::hours(99));
    fs::permissions(second.payload / "lumaris/readme.txt", fs::perms::owner_write, fs::perm_options::remove);
    fs::rename(second.payload, second.root / "elsewhere");
    // Both the option and the world's own path have to follow the rename, or the build would look
    // for a folder that is gone.
    second.options.payload = second.payload = second.root / "elsewhere";
    ASSERT_EQ(first.Build(), distbuild::kExitOk) << first.errors;
    ASSERT_EQ(second.Build(), distbuild::kExitOk) << second.errors;
    EXPECT_EQ(ReadBytes(first.options.out / "data/data.rar"), ReadBytes(second.options.out / "data/data.rar"));
}

INSTANTIATE_TEST_SUITE_P(DistBuild, FormatTest, testing::Values(rarpack::Format::Rar4, rarpack::Format::Rar5),
                         [](const testing::TestParamInfo<rarpack::Format>& info) {
                             return info.param == rarpack::Format::Rar4 ? "Rar4" : "Rar5";
                         });

TEST(DistBuildOutput, SourceDateEpochIsEveryEntrysTime)
{
    DistWorld world;
    const auto parsed = distbuild::ParseCommandLine({"--setup", world.options.setup.string(), "--version-catalog",
                                                     world.options.versionCatalog.string(), "-5",
                                                     world.payload.string(), world.options.out.string()},
                                                    "1700000001");
    ASSERT_TRUE(std::holds_alternative<distbuild::Options>(parsed));
    // Replaces all of the world's options with those of the command line. No "--logo" was given
    // there, so the world's logo is dropped as well, on which the last check relies.
    world.options = std::get<distbuild::Options>(parsed);
    ASSERT_EQ(world.Build(), distbuild::kExitOk) << world.errors;
    // DOS times have even seconds: rounded down.
    EXPECT_EQ(Unpack(ReadBytes(world.options.out / "data/data.rar")).times, std::set<long long>{1700000000});
    // The written file gets the rounded time too, 1700000000 for 1700000001. The file clock's
    // epoch is left to the library, so the value is converted from system time.
    EXPECT_EQ(fs::last_write_time(world.options.out / "setup.exe"),
              fs::file_time_type::clock::from_sys(std::chrono::sys_seconds{std::chrono::seconds{1700000000}}));
    // No logo given: no logo folder.
    EXPECT_FALSE(fs::exists(world.options.out / "logo"));
}

TEST(DistBuildOutput, TheDefaultTimeIsTheDocumentedOne)
{
    // 2025-04-14 11:32:00 UTC, as the help says.
    EXPECT_EQ(distbuild::UnixOfDosTime(distbuild::Options{}.dosTime), 1744630320);
    // The way back must give the same DOS time, so the default may not lose anything in the
    // conversion.
    EXPECT_EQ(distbuild::DosTimeOfUnix(1744630320), distbuild::Options{}.dosTime);
    // One second before 1980-01-01 00:00:00 UTC, and below the first second of 2108: the nearest
    // values outside the range on either side. The year of a DOS time has seven bits counted from
    // 1980, which ends at 2107.
    EXPECT_EQ(distbuild::DosTimeOfUnix(315532799), std::nullopt);  // 1979
    EXPECT_EQ(distbuild::DosTimeOfUnix(4354819200), std::nullopt); // 2108
}

TEST(DistBuildOutput, ReplacesAnEarlierDistributionButNothingElse)
{
    DistWorld world;
    ASSERT_EQ(world.Build(), distbuild::kExitOk) << world.errors;
    // Spoils the earlier result, so the second build has to write the archive anew and cannot pass
    // by leaving it alone.
    WriteBytes(world.options.out / "data/data.rar", "old");
    ASSERT_EQ(world.Build(), distbuild::kExitOk) << world.errors;
    EXPECT_NE(ReadBytes(world.options.out / "data/data.rar"), "old");

    // One file that the builder did not make is enough to refuse the whole folder, even though the
    // rest is a distribution it wrote itself.
    WriteBytes(world.options.out / "notes.txt", "the vendor's own");
    EXPECT_EQ(world.Build(), distbuild::kExitUsage);
    EXPECT_THAT(world.errors, HasSubstr("holds files that are no part of a distribution"));
    EXPECT_EQ(ReadBytes(world.options.out / "notes.txt"), "the vendor's own");
}

TEST(DistBuildOutput, MakesTheFoldersAboveTheOutput)
{
    DistWorld world;
    // Three levels below the root, so the parent folders have to be made first.
    world.options.out = world.root / "releases" / "2.3.1" / "dist";
    ASSERT_EQ(world.Build(), distbuild::kExitOk) << world.errors;
    EXPECT_TRUE(fs::is_regular_file(world.options.out / "data/data.rar"));
}

TEST(DistBuildOutput, RefusesAnOutputFolderInsideThePayloadOrAroundIt)
{
    DistWorld world;
    // An output folder in there would itself be part of what is to be packed.
    world.options.out = world.payload / "dist";
    EXPECT_EQ(world.Build(), distbuild::kExitUsage);
    EXPECT_THAT(world.errors, HasSubstr("lies inside the payload folder"));
    EXPECT_FALSE(fs::exists(world.payload / "dist"));

    // The other way round: the world's root holds the payload, so here OUT_DIR is the outer
    // folder.
    world.options.out = world.root;
    EXPECT_EQ(world.Build(), distbuild::kExitUsage);
    EXPECT_THAT(world.errors, HasSubstr("lies inside OUT_DIR"));
    EXPECT_TRUE(fs::exists(world.payload / "dvr/file"));
}

TEST(DistBuildOutput, ChecksOnlyWhenAskedAndLeavesThePayloadAsItWas)
{
    DistWorld world;
    // Taken before both builds and compared after them, so neither the check nor the real build
    // may alter a payload file.
    const auto before = FilesBelow(world.payload, "");
    world.options.checkOnly = true;
    EXPECT_EQ(world.Build(), distbuild::kExitOk) << world.errors;
    EXPECT_FALSE(fs::exists(world.options.out));
    // The same world then builds for real, which shows that the check alone held back the output.
    world.options.checkOnly = false;
    EXPECT_EQ(world.Build(), distbuild::kExitOk) << world.errors;
    EXPECT_EQ(FilesBelow(world.payload, ""), before);
    // No scratch folder is left beside the output.
    EXPECT_THAT(Layout(world.root), testing::Not(testing::Contains(testing::HasSubstr(".distbuild-"))));
}

TEST(DistBuildOutput, SigningNeedsProgramsAndReadableKeys)
{
    DistWorld world;
    distbuild::SigningOptions signing;
    signing.pkcs12 = world.root / "missing.p12";
    world.options.signing = signing;
    // A key file that cannot be read counts as a problem of the inputs, not of the command line.
    // Both messages below come from this one run, so the first problem does not end the checks.
    EXPECT_EQ(world.Build(), distbuild::kExitPayloadProblems);
    EXPECT_THAT(world.errors, HasSubstr("missing.p12: error: cannot be read (the signing certificate)"));
    // The demo's uninstallers are stand-ins, not programs: they cannot be signed.
    EXPECT_THAT(world.errors, HasSubstr("payload/dvr/uninstall.exe: error: not a Windows program"));
    EXPECT_FALSE(fs::exists(world.options.out));
}

} // namespace
