// The distribution builder's command line: what it accepts, and the clear
// refusal (exit status 2) of what it does not.

#include "tools/distbuild/CommandLine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using distbuild::Options;
using distbuild::ParseCommandLine;
using distbuild::UsageError;
using testing::HasSubstr;

// Feeds argument lists and an epoch text to ParseCommandLine and looks at which alternative of the
// returned variant comes back: Options, UsageError, VersionRequest or HelpRequest. This list is
// the smallest one the tests expect to parse, and With puts a row's own arguments in front of it,
// so that a row shows only what it adds. Refusals and archive formats run as tables, where one
// test body serves a whole array of rows; the remaining tests spell out one command line and
// compare the fields it sets.
const std::vector<std::string> kRequired = {"--setup", "s.exe", "--version-catalog", "v", "payload", "out"};

// The extras go in front, so "payload" and "out" stay the last operands: With({"extra"}) gives the
// operands extra, payload, out, which is the "got 3 operands" row. An extra option that takes a
// value must bring it along, or it would take "--setup" for its value.
std::vector<std::string> With(std::vector<std::string> extra)
{
    extra.insert(extra.end(), kRequired.begin(), kRequired.end());
    return extra;
}

struct Refusal {
    const char* name;
    std::vector<std::string> args;
    // The text of SOURCE_DATE_EPOCH, or null for a row that leaves it unset.
    const char* epoch;
    // Searched for as a part of the message, so a row may give just the telling words.
    const char* problem;
};

// GoogleTest finds this overload through the row's namespace and prints the name when a test
// fails, in place of the raw bytes of the struct.
void PrintTo(const Refusal& row, std::ostream* out) { *out << row.name; }

// Rows that lack something, or need another number of operands, write their arguments out, because
// With would supply what is to be missing. In ValueMissing "--setup" comes last, so nothing is
// left to be its value; "--logo=" has a value, but an empty one, and is refused alike.
// ArchiveAndPayloadFolder uses With on purpose: it leaves two operands where an archive allows
// one. Epoch 0 is a valid number but means 1970, before the first year a DOS time can hold.
const Refusal kRefusals[] = {
    {"NoArguments", {}, nullptr, "--setup SETUP_EXE is required"},
    {"NoCatalog", {"--setup", "s.exe", "p", "o"}, nullptr, "--version-catalog VERSION is required"},
    {"OneOperand",
     {"--setup", "s.exe", "--version-catalog", "v", "p"},
     nullptr,
     "expected PAYLOAD_DIR and OUT_DIR, got 1 operand"},
    {"ThreeOperands", With({"extra"}), nullptr, "got 3 operands"},
    {"UnknownOption", With({"--fast"}), nullptr, "unknown option --fast"},
    {"VersionIsNotTheCatalog",
     {"--setup", "s.exe", "--version", "v", "p", "o"},
     nullptr,
     "unknown option --version (the setup catalog is --version-catalog FILE)"},
    {"ValueMissing", {"payload", "out", "--setup"}, nullptr, "--setup needs a value"},
    {"EmptyValue", With({"--logo="}), nullptr, "--logo needs a value"},
    {"PasswordWithoutKey", With({"--sign-password-file", "pw"}), nullptr, "signing options need --sign-pkcs12"},
    {"TwoKinds", With({"--sign-pkcs12", "a.p12", "--sign-cert", "c.pem", "--sign-key", "k.pem"}), nullptr,
     "exclude each other"},
    {"CertWithoutKey", With({"--sign-cert", "c.pem"}), nullptr, "--sign-cert and --sign-key go together"},
    {"TwoPasswords", With({"--sign-pkcs12", "a.p12", "--sign-password-file", "pw", "--sign-password-env", "PW"}),
     nullptr, "--sign-password-file and --sign-password-env exclude each other"},
    {"PasswordOnTheCommandLine", With({"--sign-pkcs12", "a.p12", "--sign-password", "secret"}), nullptr,
     "unknown option --sign-password"},
    {"OutputIsTheCurrentFolder",
     {"--setup", "s.exe", "--version-catalog", "v", "p", "."},
     nullptr,
     "OUT_DIR must name a folder of its own"},
    {"UnknownWarning", With({"-Wno-such-thing"}), nullptr, "unknown warning -Wno-such-thing"},
    {"CodePageOfNoCatalogLanguage", With({"--list-code-page", "1251"}), nullptr,
     "--list-code-page 1251: expected 1252, 936 or 950"},
    {"ArchiveAndPayloadFolder", With({"--archive", "data.rar"}), nullptr,
     "with --archive, expected OUT_DIR only, got 2"},
    {"ArchiveAndUninstaller",
     {"--setup", "s.exe", "--version-catalog", "v", "--archive", "d.rar", "--uninstaller", "u.exe", "out"},
     nullptr,
     "--archive and --uninstaller exclude each other"},
    {"ArchiveAndAFormat",
     {"--setup", "s.exe", "--version-catalog", "v", "--archive", "d.rar", "-5", "out"},
     nullptr,
     "--archive and a format option exclude each other"},
    {"EpochNotANumber", kRequired, "yesterday", "SOURCE_DATE_EPOCH=yesterday is not a whole number of seconds"},
    {"EpochBefore1980", kRequired, "0", "SOURCE_DATE_EPOCH=0 lies outside 1980 to 2107"},
    {"ArchUnknown", With({"--arch", "amd64"}), nullptr, "--arch amd64: x64 or x86 expected"},
    {"ArchInAnotherCase", With({"--arch=X86"}), nullptr, "--arch X86: x64 or x86 expected"},
};

class CommandLineRefusalTest : public testing::TestWithParam<Refusal> {};

TEST_P(CommandLineRefusalTest, SaysWhatIsWrong)
{
    const auto parsed = ParseCommandLine(GetParam().args, GetParam().epoch);
    // Stops the test here on a wrong alternative; std::get below would throw instead of giving a
    // readable failure.
    ASSERT_TRUE(std::holds_alternative<UsageError>(parsed));
    EXPECT_THAT(std::get<UsageError>(parsed).problem, HasSubstr(GetParam().problem));
}

// The row's name becomes part of the test's name, so names must differ within a table and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(DistBuild, CommandLineRefusalTest, testing::ValuesIn(kRefusals),
                         [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

TEST(DistBuildCommandLine, TakesOptionsAnywhereInBothSpellings)
{
    // The operands "payload" and "out/" stand apart with options between them, and values come
    // both as "--setup=s.exe" and as "--logo l.bmp".
    const auto parsed = ParseCommandLine({"payload", "--setup=s.exe", "-5", "--version-catalog", "v", "--logo", "l.bmp",
                                          "out/", "-n", "-W", "--sign-pkcs12", "k.p12", "--sign-password-env", "PW",
                                          "--sign-timestamp", "http://ts.example", "--arch=x86"},
                                         "1700000000");
    ASSERT_TRUE(std::holds_alternative<Options>(parsed));
    const Options& options = std::get<Options>(parsed);
    EXPECT_EQ(options.setup, "s.exe");
    EXPECT_EQ(options.versionCatalog, "v");
    EXPECT_EQ(options.logo, "l.bmp");
    EXPECT_EQ(options.payload, "payload");
    // Given as "out/": the trailing slash is dropped.
    EXPECT_EQ(options.out, "out");
    EXPECT_EQ(options.format, rarpack::Format::Rar5);
    EXPECT_EQ(options.arch, distbuild::WindowsArch::X86);
    EXPECT_TRUE(options.checkOnly);
    EXPECT_TRUE(options.warningsAreErrors);
    ASSERT_TRUE(options.signing.has_value());
    EXPECT_EQ(options.signing->pkcs12, "k.p12");
    // What the options carry is the variable's name, not what it holds.
    EXPECT_EQ(options.signing->passwordVariable, "PW");
    // One epoch text sets both the signing time and the entries' DOS time. 1700000000 is even, so
    // it survives the two-second steps of a DOS time and comes back the same below; an odd number
    // would come back one less.
    EXPECT_EQ(options.signing->time, 1700000000);
    EXPECT_EQ(distbuild::UnixOfDosTime(options.dosTime), 1700000000);
}

TEST(DistBuildCommandLine, DefaultsToRar4UnsignedAndTheFixedTime)
{
    const auto parsed = ParseCommandLine(kRequired, nullptr);
    ASSERT_TRUE(std::holds_alternative<Options>(parsed));
    const Options& options = std::get<Options>(parsed);
    EXPECT_EQ(options.format, rarpack::Format::Rar4);
    EXPECT_EQ(options.arch, distbuild::WindowsArch::X64);
    EXPECT_FALSE(options.signing.has_value());
    // Compared with a default Entry rather than a number, so that the parser's default and the
    // archive writer's must stay the same.
    EXPECT_EQ(options.dosTime, rarpack::Entry{}.dosTime);
    EXPECT_TRUE(options.logo.empty());
}

struct FormatChoice {
    const char* name;
    std::vector<std::string> flags;
    rarpack::Format format;
};

void PrintTo(const FormatChoice& row, std::ostream* out) { *out << row.name; }

// The last row puts "-5" after "--compress": a parser in which the later flag simply won would
// give Rar5 and fail here.
const FormatChoice kFormatChoices[] = {
    {"Default", {}, rarpack::Format::Rar4},
    {"Short", {"-5"}, rarpack::Format::Rar5},
    {"Long", {"--rar5"}, rarpack::Format::Rar5},
    {"Compress", {"--compress"}, rarpack::Format::Rar5Compressed},
    {"CompressImpliesRar5", {"--compress", "-5"}, rarpack::Format::Rar5Compressed},
};

class CommandLineFormatTest : public testing::TestWithParam<FormatChoice> {};

TEST_P(CommandLineFormatTest, PicksTheArchiveFormat)
{
    const auto parsed = ParseCommandLine(With(GetParam().flags), nullptr);
    ASSERT_TRUE(std::holds_alternative<Options>(parsed));
    EXPECT_EQ(std::get<Options>(parsed).format, GetParam().format);
}

INSTANTIATE_TEST_SUITE_P(DistBuild, CommandLineFormatTest, testing::ValuesIn(kFormatChoices),
                         [](const testing::TestParamInfo<FormatChoice>& info) { return info.param.name; });

TEST(DistBuildCommandLine, DoubleDashEndsTheOptions)
{
    // Without the "--", an operand that begins with a dash would be read as an option.
    const auto parsed =
        ParseCommandLine({"--setup", "s.exe", "--version-catalog", "v", "--", "-payload", "out"}, nullptr);
    ASSERT_TRUE(std::holds_alternative<Options>(parsed));
    EXPECT_EQ(std::get<Options>(parsed).payload, "-payload");
}

TEST(DistBuildCommandLine, VersionAloneAsksForTheVersion)
{
    // "--version" means this only when it stands alone; the VersionIsNotTheCatalog row has the
    // same word among other arguments refused as an unknown option.
    EXPECT_TRUE(std::holds_alternative<distbuild::VersionRequest>(ParseCommandLine({"--version"}, nullptr)));
    EXPECT_THAT(distbuild::kVersionText, HasSubstr("distbuild "));
    // Ends at the dot, so a change of libarchive's minor version does not break the test.
    EXPECT_THAT(distbuild::kVersionText, HasSubstr("libarchive 3."));
}

TEST(DistBuildCommandLine, WarningsTurnOffByNameAndOnAgain)
{
    // The arguments work from left to right: three names go off, then "-Wcatalog-syntax" takes its
    // own back out, which leaves two in the set. The bare "-W" names no warning; it makes warnings
    // count as errors and silences or restores none.
    const auto parsed = ParseCommandLine(
        With({"-Wno-list-duplicate", "-Wno-driver-catalog", "-Wno-catalog-syntax", "-Wcatalog-syntax", "-W"}), nullptr);
    ASSERT_TRUE(std::holds_alternative<Options>(parsed));
    const Options& options = std::get<Options>(parsed);
    EXPECT_EQ(options.silenced,
              (std::set<distbuild::Warning>{distbuild::Warning::ListDuplicate, distbuild::Warning::DriverCatalog}));
    EXPECT_TRUE(options.warningsAreErrors);
}

TEST(DistBuildCommandLine, TakesAVendorsArchiveUninstallerAndListCodePage)
{
    // With an archive there is one operand, and it must land in out, not in payload as the first
    // of two would.
    const auto archive = ParseCommandLine(
        {"--setup", "s.exe", "--version-catalog", "v", "--archive", "vendor/data.rar", "--list-code-page=936", "out"},
        nullptr);
    ASSERT_TRUE(std::holds_alternative<Options>(archive));
    EXPECT_EQ(std::get<Options>(archive).archive, "vendor/data.rar");
    EXPECT_TRUE(std::get<Options>(archive).payload.empty());
    EXPECT_EQ(std::get<Options>(archive).out, "out");
    EXPECT_EQ(std::get<Options>(archive).listCodePage, 936u);

    const auto uninstaller = ParseCommandLine(With({"--uninstaller", "build/uninstall.exe"}), nullptr);
    ASSERT_TRUE(std::holds_alternative<Options>(uninstaller));
    EXPECT_EQ(std::get<Options>(uninstaller).uninstaller, "build/uninstall.exe");
    // The default when no "--list-code-page" is given.
    EXPECT_EQ(std::get<Options>(uninstaller).listCodePage, 1252u);
}

TEST(DistBuildCommandLine, HelpNamesTheExitCodesAndThePathBudget)
{
    // Help is asked for in front of an otherwise complete command line and still wins over a
    // build.
    EXPECT_TRUE(std::holds_alternative<distbuild::HelpRequest>(ParseCommandLine(With({"--help"}), nullptr)));
    const std::string help = distbuild::kHelpText;
    EXPECT_THAT(help, HasSubstr("  2  wrong command line"));
    EXPECT_THAT(help, HasSubstr("C:\\Users\\<20 characters>\\AppData\\Local\\Temp\\SETUP\\"));
    // The same moment as 1744630320 in TheDefaultTimeIsTheDocumentedOne; a new default time has to
    // change in both tests and in the help text.
    EXPECT_THAT(help, HasSubstr("2025-04-14 11:32:00 UTC"));
    EXPECT_THAT(help, HasSubstr("--compress"));
}

} // namespace
