// The language table: the index preselected for the system's language, and
// the names and catalog section of each index, English past the table.

#include "setup/Languages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

namespace {

// Checks two lookups with tables of cases: LanguageIndexForSystemLanguage, from a system language
// id to an index, and LanguageByIndex, from an index to its names. Each row runs as a test of its
// own, named after the row. Neither lookup reports failure; unknown input ends at English, index
// 0.
struct PreselectionCase {
    const char* name;
    std::uint16_t languageId;
    int index;
};

// GoogleTest finds this by the argument's type, and PrintToStringParamName builds the test's name
// from it. Names must therefore be unique and hold only letters, digits and underscores.
void PrintTo(const PreselectionCase& c, std::ostream* os) { *os << c.name; }

// The whole id decides, not just its primary language in the low ten bits: 1028, 2052 and 3076 all
// have 4 there, yet give 3, 2 and 0.
const PreselectionCase kPreselectionCases[] = {
    {"ChineseTaiwan", 1028, 3},       {"PortugueseBrazil", 1046, 1}, {"PortuguesePortugal", 2070, 1},
    {"ChinesePrc", 2052, 2},          {"ChineseSingapore", 4100, 2}, {"ChineseHongKong", 3076, 0},
    {"EnglishUnitedStates", 1033, 0}, {"ChineseMacao", 5124, 0},     {"Neutral", 0, 0},
};

class LanguagePreselection : public ::testing::TestWithParam<PreselectionCase> {};

TEST_P(LanguagePreselection, MapsSystemLanguageToIndex)
{
    EXPECT_EQ(LanguageIndexForSystemLanguage(GetParam().languageId), GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguagePreselection, ::testing::ValuesIn(kPreselectionCases),
                         ::testing::PrintToStringParamName());

struct LanguageCase {
    const char* name;
    int index;
    int expectedIndex;
    std::wstring displayName;
    std::wstring infoSection;
};

void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.name; }

// The last two rows step just past either end of the table. Both get the English entry itself, so
// its index reads 0 and not the 4 or -1 asked for.
const LanguageCase kLanguageCases[] = {
    {"English", 0, 0, L"English", L"english"},
    {"Portuguese", 1, 1, L"Portuguese", L"portuguese"},
    {"Simplified", 2, 2, L"Simplified Chinese", L"simplified"},
    {"Traditional", 3, 3, L"Traditional Chinese", L"traditional"},
    {"FourIsEnglish", 4, 0, L"English", L"english"},
    {"NegativeIsEnglish", -1, 0, L"English", L"english"},
};

class LanguageTable : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LanguageTable, GivesNamesOfIndex)
{
    const LanguageCase& c = GetParam();
    const LanguageInfo& language = LanguageByIndex(c.index);
    EXPECT_EQ(language.index, c.expectedIndex);
    EXPECT_EQ(std::wstring(language.displayName), c.displayName);
    EXPECT_EQ(std::wstring(language.infoSection), c.infoSection);
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageTable, ::testing::ValuesIn(kLanguageCases),
                         ::testing::PrintToStringParamName());

} // namespace
