// The builder's findings read like a compiler's: each warning with its name,
// one name turning it off, the findings sorted by file and line, characters
// that would not show written as escapes; a progress line only on a terminal.

#include "tools/DistBuildWorld.h"
#include "tools/distbuild/CommandLine.h"
#include "tools/distbuild/Diagnostics.h"
#include "tools/distbuild/Progress.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace {

using namespace testing_support;
using distbuild::Warning;
using testing::HasSubstr;
using testing::Not;

// Covers what the builder says while it works: the escapes of Visible, the one-line form of a
// finding, the order of a Report and the progress line. Some tests fill a Report by hand and read
// Findings() back; others spoil files of a DistWorld, build it and read world.errors, which shows
// that the build itself sorts and silences. Progress writes to a string stream and is told whether
// that is a terminal and how long to wait, so no test needs a real terminal or a slow build.
struct VisibleCase {
    const char* name;
    std::string text;
    std::string shown;
};

void PrintTo(const VisibleCase& row, std::ostream* out) { *out << row.name; }

const VisibleCase kVisibleCases[] = {
    {"Tab", "a\tb", "a\\tb"},
    {"CarriageReturn", "a\r", "a\\r"},
    {"OtherControl", std::string("a\x01\x1f\x7f", 4), "a\\x01\\x1f\\x7f"},
    {"Nul", std::string("a\0b", 3), "a\\x00b"},
    {"NoBreakSpace",
     "a\xc2\xa0"
     "b",
     "a\\u00a0b"},
    {"ZeroWidthSpace",
     "a\xe2\x80\x8b"
     "b",
     "a\\u200bb"},
    {"ByteOrderMark",
     "\xef\xbb\xbf"
     "a",
     "\\ufeffa"},
    {"PortugueseAndChineseStay", "Instala\xc3\xa7\xc3\xa3o \xe5\xb8\xae\xe5\x8a\xa9",
     "Instala\xc3\xa7\xc3\xa3o \xe5\xb8\xae\xe5\x8a\xa9"},
    {"BackslashStays", "help\\a.chm", "help\\a.chm"},
};

class VisibleTest : public testing::TestWithParam<VisibleCase> {};

TEST_P(VisibleTest, ShowsWhatWouldNotShow) { EXPECT_EQ(distbuild::Visible(GetParam().text), GetParam().shown); }

INSTANTIATE_TEST_SUITE_P(DistBuild, VisibleTest, testing::ValuesIn(kVisibleCases),
                         [](const testing::TestParamInfo<VisibleCase>& info) { return info.param.name; });

TEST(DistBuildDiagnostics, AWarningShowsItsNameAndAnErrorNone)
{
    distbuild::Report report;
    report.Warning(Warning::ListDuplicate, "p/dvr/file", 4, "'a' is listed twice");
    report.Error("p/dvr/file", 5, "'b' is not in the payload");
    report.Note("p/dvr/file", 6, "'c\\d' installs into 'c\\'");
    // Findings() keeps the order of the calls until Sort is called, so the indexes here match the
    // three calls above. The doubled backslashes are C++ spelling; the output has single ones.
    EXPECT_EQ(distbuild::Format(report.Findings()[0]), "p/dvr/file:4: warning: 'a' is listed twice [-Wlist-duplicate]");
    EXPECT_EQ(distbuild::Format(report.Findings()[1]), "p/dvr/file:5: error: 'b' is not in the payload");
    EXPECT_EQ(distbuild::Format(report.Findings()[2]), "p/dvr/file:6: note: 'c\\d' installs into 'c\\'");
}

TEST(DistBuildDiagnostics, EveryWarningHasOneNameTheHelpLists)
{
    std::set<std::string_view> names;
    for (const distbuild::WarningName& entry : distbuild::kWarningNames) {
        // insert reports false for a name already in the set, which is how two warnings under one
        // name would show.
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
        // Looks each entry up in both directions, name to warning and warning to name, so the
        // table must be one to one.
        EXPECT_EQ(distbuild::WarningNamed(entry.name), entry.warning);
        EXPECT_EQ(distbuild::NameOf(entry.warning), entry.name);
        EXPECT_THAT(distbuild::kHelpText, HasSubstr(std::string(entry.name))) << entry.name;
    }
}

TEST(DistBuildDiagnostics, SortsByFileThenLineKeepingTheOrderFound)
{
    distbuild::Report report;
    report.Error("p/lumaris/file", 3, "c");
    report.Warning(Warning::CatalogSyntax, "p/info", 9, "b");
    report.Error("p/dvr/file", 12, "x");
    report.Error("p/dvr/file", 2, "y");
    report.Warning(Warning::ListIncomplete, "p/dvr/file", 0, "z");
    report.Error("p/dvr/file", 2, "w");
    report.Sort();
    std::vector<std::string> order;
    for (const auto& finding : report.Findings()) {
        order.push_back(finding.message);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"z", "y", "w", "x", "b", "c"}));
}

TEST(DistBuildDiagnostics, TheBuildPrintsItsFindingsSorted)
{
    DistWorld world;
    WriteBytes(world.payload / "lumaris/file", "Lumaris.exe\r\nmissing.exe\r\n");
    fs::remove(world.payload / "orvanta/English/index.htm");
    WriteBytes(world.payload / "dvr/file", "dvr.exe\r\n\r\nnone.exe\r\n");
    EXPECT_EQ(world.Build(), distbuild::kExitPayloadProblems);
    std::vector<std::string> places;
    std::istringstream lines(world.errors);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(": error: ") != std::string::npos || line.find(": warning: ") != std::string::npos) {
            // Keeps what stands before the first ": ", that is the file and, where there is one,
            // its line, as in "dvr/file:3".
            places.push_back(line.substr(0, line.find(": ")));
        }
    }
    std::vector<std::string> sorted = places;
    // Compares as text, which agrees with the order by number only while the line numbers within a
    // file have equally many digits, as in these short lists.
    std::stable_sort(sorted.begin(), sorted.end());
    EXPECT_EQ(places, sorted) << world.errors;
    // Keeps the comparison from passing on an empty or nearly empty list. The edits above name two
    // absent files, remove a page and leave a blank line.
    EXPECT_GE(places.size(), 4u) << world.errors;
}

TEST(DistBuildDiagnostics, ANamedWarningTurnsOffAndTheRestStay)
{
    DistWorld world;
    const auto edit = [&world] {
        std::string list = ReadBytes(world.payload / "lumaris/file");
        // Adds a second mention of readme.txt and then a blank line, one cause for each of two
        // different warnings.
        WriteBytes(world.payload / "lumaris/file", list + "readme.txt\r\n\r\n");
    };
    edit();
    world.options.warningsAreErrors = true;
    world.options.silenced = {Warning::DriverCatalog, Warning::ListDuplicate};
    // The blank line alone is left to report, and with warningsAreErrors set that is enough to
    // fail the build.
    EXPECT_EQ(world.Build(), distbuild::kExitPayloadProblems);
    EXPECT_THAT(world.errors, HasSubstr("warning: blank line"));
    EXPECT_THAT(world.errors, Not(HasSubstr("listed twice")));
    EXPECT_THAT(world.errors, Not(HasSubstr("CatalogFile")));
    world.options.silenced.insert(Warning::ListBlankLine);
    EXPECT_EQ(world.Build(), distbuild::kExitOk) << world.errors;
    // The run before this one printed a warning, so an empty text here also relies on errors
    // holding the latest build only.
    EXPECT_EQ(world.errors, "");
}

TEST(DistBuildProgress, DrawsOnlyOnATerminalAndOnlyOnceItIsDue)
{
    {
        std::ostringstream out;
        // The wait is zero, so the terminal flag alone keeps the line away; the next block turns
        // this round, with a terminal and a wait of an hour.
        distbuild::Progress progress(out, false, std::chrono::milliseconds(0));
        progress.Step("packing data/data.rar", 5'000'000, 10'000'000);
        progress.Draw();
        progress.End();
        EXPECT_EQ(out.str(), "");
    }
    {
        std::ostringstream out;
        distbuild::Progress progress(out, true, std::chrono::hours(1));
        progress.Step("packing data/data.rar", 5'000'000, 10'000'000);
        progress.Draw();
        progress.End();
        EXPECT_EQ(out.str(), "") << "a quick build shows no line";
    }
    std::ostringstream out;
    distbuild::Progress progress(out, true, std::chrono::milliseconds(0));
    progress.Step("writing data/data.rar", 0, 2'301'000'000);
    progress.Advance(812'400'000);
    progress.Draw();
    progress.End();
    // Megabytes are millions of bytes with the rest cut off: 812,400,000 shows as 812. "\r" goes
    // back to the start of the line and "\x1b[K" erases what an earlier, longer line left to the
    // right.
    EXPECT_THAT(out.str(), HasSubstr("\rdistbuild: writing data/data.rar: 812 of 2,301 MB\x1b[K"));
    EXPECT_TRUE(out.str().ends_with("\r\x1b[K")) << "the line is wiped at the end";

    std::ostringstream uncounted;
    distbuild::Progress unpacking(uncounted, true, std::chrono::milliseconds(0));
    // No total is given, so the line shows the amount done without an "of".
    unpacking.Step("unpacking vendor.rar");
    unpacking.Advance(42'000'000);
    unpacking.Draw();
    unpacking.End();
    EXPECT_THAT(uncounted.str(), HasSubstr("\rdistbuild: unpacking vendor.rar: 42 MB\x1b[K"));
}

} // namespace
