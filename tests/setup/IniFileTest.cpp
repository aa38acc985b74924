// The profile reader and writer against the simulated machine: every rule the
// catalogs and the configuration file depend on, as tables of files and results.

#include "setup/IniFile.h"

#include "platform/TextEncoding.h"
#include "platform/sim/SimulatedMachine.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The parent folder C:\dvr is made in the fixture's constructor, since a write into a folder that
// does not exist is expected to fail. The write tests list that folder afterwards and look for
// this one name in it.
const std::wstring kFile = L"C:\\dvr\\config";

// Missing and Unreadable are kept apart because the writer must treat them differently: it creates
// a missing file but refuses to touch one it cannot read. For the reader both end in the default.
enum class FileState { Present, Missing, Unreadable };

std::string Utf16File(std::wstring_view text)
{
    // The string is used as a plain byte container here. The encoded text holds zero bytes for
    // ASCII characters, so it must be joined as std::string and not pass through a C string, which
    // would end at the first zero.
    return std::string(platform::kUtf16LeBom) + platform::EncodeUtf16Le(text);
}

// Ten distinct digits repeated, so a cut at the wrong place shows.
std::wstring Digits(std::size_t count)
{
    std::wstring text;
    for (std::size_t i = 0; i < count; ++i) {
        // The character at index i is the digit i % 10, so Digits(63) ends in 2 and Digits(64) in
        // 3. A result that is one too long or starts at the wrong place therefore differs from the
        // expected text.
        text.push_back(static_cast<wchar_t>(L'0' + i % 10));
    }
    return text;
}

// Each wide character is cut down to one char without any conversion, which holds for ASCII input
// only. It serves to put the output of Digits into an 8-bit file.
std::string Narrow(std::wstring_view ascii) { return std::string(ascii.begin(), ascii.end()); }

// This is not a gtest fixture by itself: the test classes below combine it with Test or
// TestWithParam. It makes its own simulated machine the current one, through which the code under
// test reaches files and code page, so a test calls Prepare first and the profile functions
// afterwards.
class ProfileFixture {
protected:
    ProfileFixture()
    {
        machine.files.AddFolder(L"C:\\dvr");
        platform::SetCurrentMachine(&machine);
    }
    // The destructor body runs before the member machine is destroyed, so the global pointer is
    // cleared while its target still exists and does not dangle into the next test.
    ~ProfileFixture() { platform::SetCurrentMachine(nullptr); }

    // Sets up the one file a case works on. With FileState::Missing the bytes are ignored and no
    // file is made, while an empty string with FileState::Present gives a file of length zero.
    void Prepare(FileState state, const std::string& bytes, unsigned codePage)
    {
        machine.system.codePage = codePage;
        if (state != FileState::Missing) {
            machine.files.AddFile(kFile, bytes);
        }
        // The file is added with its bytes first and then closed to reading, so the write tests
        // can still compare its contents after a refused write.
        if (state == FileState::Unreadable) {
            machine.files.MakeUnreadable(kFile);
        }
    }

    // gtest builds a new fixture object for each test, so files, code page and attributes set by
    // one case do not reach the next.
    platform::sim::SimulatedMachine machine;
};

// ---------------------------------------------------------------------------
// Reading texts

struct ReadCase {
    // Becomes the last part of the test's name through PrintTo, so it must be unique within its
    // table and hold nothing but letters, digits and underscores.
    const char* name;
    std::string bytes;
    std::wstring section;
    std::wstring key;
    std::wstring expected;
    // Counts the terminating null as the Windows call does: 64 leaves room for 63 characters. As
    // the fields are filled in order, a row that sets the code page has to spell out the capacity
    // too.
    std::size_t capacity = 64;
    unsigned codePage = 1252;
    FileState state = FileState::Present;
};

// gtest finds this overload by the argument's type, so it must stay in the same namespace as
// ReadCase. PrintToStringParamName builds the test names from it, and a dump of the whole struct
// would not be a valid name.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// Must stay above the table that copies it, because globals in one source file are initialised in
// the order of their definitions.
const std::wstring kDefault = L"Default text";

// Capacity 6 cuts "Default text" to the 5 characters "Defau", so the default is limited just like
// a found value. SignsAreNotLetters uses the bytes C3 97, which are U+00D7, and asks for U+00F7:
// the two differ by 0x20 like a Latin capital and its small letter, yet they must not match. In
// Cp1252BytesUnder65001 the lone byte E7 turns into one U+FFFD and the letters after it survive.
const ReadCase kReadCases[] = {
    {"CrlfLines", "[english]\r\nNext=Next >\r\nBack=< Back\r\n", L"english", L"Back", L"< Back"},
    {"LfLines", "[english]\nNext=Next >\nBack=< Back\n", L"english", L"Back", L"< Back"},
    {"LastLineWithoutLineEnd", "[english]\r\nNext=Next >", L"english", L"Next", L"Next >"},
    {"BlanksAroundKeyAndValue", "[english]\r\n \tNext \t= \tNext >\t \r\n", L"english", L"Next", L"Next >"},
    {"BlanksAroundSectionLine", "  \t[english] \t\r\nNext=Go\r\n", L"english", L"Next", L"Go"},
    {"BlanksInsideBracketsAreNotTrimmed", "[ english ]\r\nNext=Go\r\n", L"english", L"Next", kDefault},
    {"DoubleQuotesRemovedBlanksInsideKept", "[e]\r\nk=\"  two  words \"\r\n", L"e", L"k", L"  two  words "},
    {"SingleQuotesRemoved", "[e]\r\nk='quoted'\r\n", L"e", L"k", L"quoted"},
    {"MismatchedQuotesKept", "[e]\r\nk='quoted\"\r\n", L"e", L"k", L"'quoted\""},
    {"LoneQuoteKept", "[e]\r\nk=\"\r\n", L"e", L"k", L"\""},
    {"OnlyOnePairRemoved", "[e]\r\nk=\"\"x\"\"\r\n", L"e", L"k", L"\"x\""},
    {"InnerQuotesKept", "[e]\r\nk=a \"b\" c\r\n", L"e", L"k", L"a \"b\" c"},
    {"EmptyValueIsEmptyNotDefault", "[e]\r\nk=\r\n", L"e", L"k", L""},
    {"BlankValueIsEmpty", "[e]\r\nk=  \t\r\n", L"e", L"k", L""},
    {"EmptyQuotedValue", "[e]\r\nk=\"\"\r\n", L"e", L"k", L""},
    {"EqualsInsideValueKept", "[e]\r\nk=a=b\r\n", L"e", L"k", L"a=b"},
    {"MissingKeyGivesDefault", "[e]\r\nother=1\r\n", L"e", L"k", kDefault},
    {"MissingSectionGivesDefault", "[f]\r\nk=1\r\n", L"e", L"k", kDefault},
    {"KeyOfAnotherSectionNotSeen", "[e]\r\nx=1\r\n[f]\r\nk=2\r\n", L"e", L"k", kDefault},
    {"KeyBeforeAnySectionNotSeen", "k=0\r\n[e]\r\nx=1\r\n", L"e", L"k", kDefault},
    {"OtherLinesIgnored", "[e]\r\nnot a key line\r\n; note\r\n\r\nk=found\r\n", L"e", L"k", L"found"},
    {"SectionNameCaseInsensitive", "[English]\r\nk=v\r\n", L"english", L"k", L"v"},
    {"KeyNameCaseInsensitive", "[e]\r\nDVR Version=V2.1\r\n", L"e", L"dvr VERSION", L"V2.1"},
    {"LatinLettersCaseInsensitive", "[Se\xE7\xE3o]\r\nk=v\r\n", L"SE\u00C7\u00C3O", L"k", L"v"},
    {"ExtendedLatinCaseInsensitive", "[\xC5\x9C\xC5\x81]\r\nk=v\r\n", L"\u015D\u0142", L"k", L"v", 64, 65001},
    {"SignsAreNotLetters", "[\xC3\x97]\r\nk=v\r\n", L"\u00F7", L"k", kDefault, 64, 65001},
    {"FirstKeyWins", "[e]\r\nk=first\r\nk=second\r\n", L"e", L"k", L"first"},
    {"FirstSectionWins", "[e]\r\nk=first\r\n[E]\r\nk=second\r\n", L"e", L"k", L"first"},
    {"RepeatedSectionIgnored", "[e]\r\nx=1\r\n[e]\r\nk=later\r\n", L"e", L"k", kDefault},
    {"Cp1252AccentedByte", "[e]\r\nname=Fran\xE7ois\r\n", L"e", L"name", L"Fran\u00E7ois"},
    {"Cp1252BytesUnder65001", "[e]\r\nname=Fran\xE7ois\r\n", L"e", L"name", L"Fran\uFFFDois", 64, 65001},
    {"Utf8Under65001", "[e]\r\nname=Fran\xC3\xA7ois\r\n", L"e", L"name", L"Fran\u00E7ois", 64, 65001},
    {"Utf16ChineseValue", Utf16File(L"[traditional]\r\nNext=\u4E0B\u4E00\u6B65 >\r\n"), L"traditional", L"Next",
     L"\u4E0B\u4E00\u6B65 >"},
    {"Utf16LfLines", Utf16File(L"[simplified]\nk=\u7B80\u4F53\n"), L"simplified", L"k", L"\u7B80\u4F53"},
    {"Utf16NotDependingOnCodePage", Utf16File(L"[e]\r\nk=\u00E7\r\n"), L"e", L"k", L"\u00E7", 64, 65001},
    {"LongValueCutToCapacityMinusOne", "[e]\r\nk=" + Narrow(Digits(200)) + "\r\n", L"e", L"k", Digits(63)},
    {"ValueFillingCapacityKept", "[e]\r\nk=" + Narrow(Digits(63)) + "\r\n", L"e", L"k", Digits(63)},
    {"DefaultCutToCapacityMinusOne", "[e]\r\n", L"e", L"k", L"Defau", 6},
    {"CapacityOneGivesEmpty", "[e]\r\nk=v\r\n", L"e", L"k", L"", 1},
    {"CapacityZeroGivesEmpty", "[e]\r\nk=v\r\n", L"e", L"k", L"", 0},
    {"MissingFileGivesDefault", "", L"e", L"k", kDefault, 64, 1252, FileState::Missing},
    {"UnreadableFileGivesDefault", "[e]\r\nk=v\r\n", L"e", L"k", kDefault, 64, 1252, FileState::Unreadable},
    {"EmptyFileGivesDefault", "", L"e", L"k", kDefault},
};

class ProfileRead : public ProfileFixture, public ::testing::TestWithParam<ReadCase> {};

TEST_P(ProfileRead, GivesValueOrDefault)
{
    const ReadCase& c = GetParam();
    Prepare(c.state, c.bytes, c.codePage);
    // Passing kDefault in each case tells two results apart: an empty expected text means the key
    // was found with no value, or cut to nothing, while kDefault means no such key could be read.
    EXPECT_EQ(ReadProfileString(kFile, c.section, c.key, kDefault, c.capacity), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, ProfileRead, ::testing::ValuesIn(kReadCases), ::testing::PrintToStringParamName());

// ---------------------------------------------------------------------------
// Reading integers

struct IntCase {
    const char* name;
    std::string bytes;
    int expected;
    FileState state = FileState::Present;
};

void PrintTo(const IntCase& c, std::ostream* os) { *os << c.name; }

// No row expects 42 as a parsed number, so this result can only come from the default.
constexpr int kIntDefault = 42;

// The value is inserted as it stands, so rows can put blanks, quotes or nothing at all after the
// equals sign.
std::string LanguageFile(const std::string& value) { return "[version]\r\nlanguage=" + value + "\r\n"; }

// A key that is present but holds no leading digit gives 0, not the default: "abc" is 0, and
// "0x10" stops at the x after reading 0. Quotes and outer blanks are gone before the digits are
// read. 4294967297 is 2^32 + 1, which leaves 1 when kept to 32 bits.
const IntCase kIntCases[] = {
    {"Digits", LanguageFile("3"), 3},
    {"Zero", LanguageFile("0"), 0},
    {"DigitsThenText", LanguageFile("12abc"), 12},
    {"TextGivesZero", LanguageFile("abc"), 0},
    {"EmptyValueGivesZero", LanguageFile(""), 0},
    // A sign is no digit: a signed value does not start with one.
    {"MinusSignGivesZero", LanguageFile("-2"), 0},
    {"PlusSignGivesZero", LanguageFile("+2"), 0},
    {"SignWithoutDigitsGivesZero", LanguageFile("-x"), 0},
    {"BlanksAroundRemoved", LanguageFile(" \t7 \t"), 7},
    {"QuotedNumber", LanguageFile("\"2\""), 2},
    {"BlankAfterSignStops", LanguageFile("- 3"), 0},
    {"HexIsNotDecimal", LanguageFile("0x10"), 0},
    {"OverflowWrapsLikeThePlatform", LanguageFile("4294967297"), 1},
    {"Utf16File", Utf16File(L"[version]\r\nlanguage=2\r\n"), 2},
    {"MissingKeyGivesDefault", "[version]\r\ndvr version=V1.0\r\n", kIntDefault},
    {"MissingSectionGivesDefault", "[english]\r\nlanguage=1\r\n", kIntDefault},
    {"MissingFileGivesDefault", "", kIntDefault, FileState::Missing},
    {"UnreadableFileGivesDefault", LanguageFile("1"), kIntDefault, FileState::Unreadable},
};

class ProfileInt : public ProfileFixture, public ::testing::TestWithParam<IntCase> {};

TEST_P(ProfileInt, GivesLeadingNumberOrDefault)
{
    const IntCase& c = GetParam();
    Prepare(c.state, c.bytes, 1252);
    EXPECT_EQ(ReadProfileInt(kFile, L"version", L"language", kIntDefault), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, ProfileInt, ::testing::ValuesIn(kIntCases), ::testing::PrintToStringParamName());

// ---------------------------------------------------------------------------
// Writing

struct WriteCase {
    const char* name;
    std::optional<std::string> before; // nullopt: no file yet
    std::wstring section;
    std::wstring key;
    std::wstring value;
    // The exact bytes of the whole file, line ends included, so a change to a neighbouring line
    // fails the case as well.
    std::string after;
    unsigned codePage = 1252;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

// A replaced line is rebuilt without blanks but keeps the key as the file spells it: "  Path = C "
// written with key "path" becomes "Path=CD". A new key goes below the last key line of its
// section, or below the section line if it has no keys. Added lines end in CRLF even among LF
// lines.
const WriteCase kWriteCases[] = {
    {"CreatesMissingFileAs8Bit", std::nullopt, L"SYSTEM", L"path", L"Caf\u00E9", "[SYSTEM]\r\npath=Caf\xE9\r\n"},
    {"CreatesMissingFileInUtf8CodePage", std::nullopt, L"SYSTEM", L"path", L"Caf\u00E9",
     "[SYSTEM]\r\npath=Caf\xC3\xA9\r\n", 65001},
    {"FillsEmptyFile", "", L"a", L"y", L"2", "[a]\r\ny=2\r\n"},
    {"AppendsMissingSectionAtEnd", "[a]\r\nx=1\r\n\r\n", L"b", L"y", L"2", "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n"},
    {"AppendsSectionAfterLastLineWithoutLineEnd", "[a]\r\nx=1", L"b", L"y", L"2", "[a]\r\nx=1\r\n[b]\r\ny=2\r\n"},
    {"ReplacesValueKeepingOtherLinesByteExact",
     "; written by hand\r\n[SYSTEM]\r\n  Path = C \r\nother =  1\nstray line\r\n\r\n[LANGUAGE]\r\nlang=0\r\n",
     L"SYSTEM", L"path", L"CD",
     "; written by hand\r\n[SYSTEM]\r\nPath=CD\r\nother =  1\nstray line\r\n\r\n[LANGUAGE]\r\nlang=0\r\n"},
    {"ReplacesValueInSectionOfOtherCase", "[system]\r\npath=C\r\n", L"SYSTEM", L"PATH", L"D", "[system]\r\npath=D\r\n"},
    {"ReplacesOnlyFirstOfRepeatedKeys", "[a]\r\nk=1\r\nk=2\r\n", L"a", L"k", L"3", "[a]\r\nk=3\r\nk=2\r\n"},
    {"ReplacesInFirstOfRepeatedSections", "[a]\r\nk=1\r\n[a]\r\nk=2\r\n", L"a", L"k", L"3",
     "[a]\r\nk=3\r\n[a]\r\nk=2\r\n"},
    {"ReplacesWithEmptyValue", "[a]\r\nk=1\r\n", L"a", L"k", L"", "[a]\r\nk=\r\n"},
    {"AppendsKeyToItsSectionBeforeNextSection", "[a]\r\nx=1\r\n\r\n[b]\r\nz=3\r\n", L"a", L"y", L"2",
     "[a]\r\nx=1\r\ny=2\r\n\r\n[b]\r\nz=3\r\n"},
    {"AppendsKeyAfterLastKeyLineNotAfterOtherLines", "[a]\r\nx=1\r\n; about b\r\n[b]\r\n", L"a", L"y", L"2",
     "[a]\r\nx=1\r\ny=2\r\n; about b\r\n[b]\r\n"},
    {"AppendsKeyToSectionWithoutKeys", "[a]\r\n\r\n[b]\r\nz=3\r\n", L"a", L"y", L"2",
     "[a]\r\ny=2\r\n\r\n[b]\r\nz=3\r\n"},
    {"AppendsKeyToLastSectionWithoutLineEnd", "[a]\r\nx=1", L"a", L"y", L"2", "[a]\r\nx=1\r\ny=2\r\n"},
    {"NewLinesInLfFileEndInCrlf", "[a]\nx=1\n", L"a", L"y", L"2", "[a]\nx=1\ny=2\r\n"},
    {"KeepsAccentedBytesOfOtherLines", "[a]\r\nname=Fran\xE7ois\r\n", L"a", L"x", L"1",
     "[a]\r\nname=Fran\xE7ois\r\nx=1\r\n"},
    {"KeepsInvalidUtf8BytesOfOtherLines", "[a]\r\nname=Fran\xE7ois\r\n", L"a", L"x", L"1",
     "[a]\r\nname=Fran\xE7ois\r\nx=1\r\n", 65001},
    {"Utf16StaysUtf16WithBom", Utf16File(L"[traditional]\r\nNext=\u4E0B\u4E00\u6B65\r\nBack=\u4E0A\r\n"),
     L"traditional", L"Next", L"\u7E7C\u7E8C", Utf16File(L"[traditional]\r\nNext=\u7E7C\u7E8C\r\nBack=\u4E0A\r\n")},
    {"Utf16AppendsSectionAsUtf16", Utf16File(L"[a]\nk=\u4E00\n"), L"\u7B80", L"k", L"\u4E8C",
     Utf16File(L"[a]\nk=\u4E00\n[\u7B80]\r\nk=\u4E8C\r\n")},
};

class ProfileWrite : public ProfileFixture, public ::testing::TestWithParam<WriteCase> {};

TEST_P(ProfileWrite, ProducesFileAndReadsBack)
{
    const WriteCase& c = GetParam();
    // nullopt and an empty string are different starting points: the first leaves the file to be
    // created by the writer, the second gives it an empty file to fill.
    Prepare(c.before ? FileState::Present : FileState::Missing, c.before.value_or(""), c.codePage);

    EXPECT_TRUE(WriteProfileString(kFile, c.section, c.key, c.value));

    EXPECT_EQ(machine.files.Contents(kFile), c.after);
    // The default differs from every value in the table, so the row that writes an empty value
    // cannot pass by the key simply not being found.
    EXPECT_EQ(ReadProfileString(kFile, c.section, c.key, L"not written", 260), c.value);
    std::vector<platform::FolderEntry> entries;
    // ASSERT stops the test here on failure, as entries[0] below would otherwise be read from an
    // empty list. A side file left over from the write would raise the count to 2.
    ASSERT_TRUE(machine.files.ListFolder(L"C:\\dvr", entries));
    ASSERT_EQ(entries.size(), 1u) << "nothing else is left beside the file";
    EXPECT_EQ(entries[0].name, L"config");
}

INSTANTIATE_TEST_SUITE_P(Rules, ProfileWrite, ::testing::ValuesIn(kWriteCases), ::testing::PrintToStringParamName());

class ProfileWriteFailure : public ProfileFixture, public ::testing::Test {};

TEST_F(ProfileWriteFailure, IntoMissingFolderFailsAndCreatesNothing)
{
    const std::wstring file = L"C:\\missing\\config";

    EXPECT_FALSE(WriteProfileString(file, L"a", L"k", L"v"));

    // The failed write must not try to help by making the folder, nor leave an empty file behind.
    EXPECT_FALSE(machine.files.FileExists(file));
    EXPECT_FALSE(machine.files.FolderExists(L"C:\\missing"));
}

TEST_F(ProfileWriteFailure, OverUnreadableFileFailsAndKeepsItsBytes)
{
    const std::string bytes = "[a]\r\nk=old\r\n";
    Prepare(FileState::Unreadable, bytes, 1252);

    // Taking an unreadable file for an empty one would replace it with just the new key, and the
    // old settings would be lost.
    EXPECT_FALSE(WriteProfileString(kFile, L"a", L"k", L"new"));

    EXPECT_EQ(machine.files.Contents(kFile), bytes);
}

// A file that cannot take the new text keeps what it held, every other setting
// included, and nothing else is left beside it.
struct KeptCase {
    const char* name;
    // Runs after the file has been written to the simulated disk, and brings about the condition
    // that makes the next write fail.
    std::function<void(platform::sim::SimFileSystem&)> prepare;
};

class ProfileWriteKeeps : public ProfileFixture, public ::testing::TestWithParam<KeptCase> {};

TEST_P(ProfileWriteKeeps, TheOldFileWhole)
{
    // The text is 71 bytes long, and changing vformat from 1 to 0 keeps that length. With 30 bytes
    // free the new text cannot be written out in full, so writing over the old one in place would
    // damage it.
    const std::string bytes = "[VIDEOFORMAT]\r\nvformat=1\r\n[RECORD]\r\npicture=D:\\pictures\r\nquality=high\r\n";
    Prepare(FileState::Present, bytes, 1252);
    GetParam().prepare(machine.files);
    // Taken after prepare and compared over the whole simulated disk, so a temporary file left in
    // another folder is noticed too.
    const auto before = machine.files.AllPaths();

    EXPECT_FALSE(WriteProfileString(kFile, L"VIDEOFORMAT", L"vformat", L"0"));

    EXPECT_EQ(machine.files.Contents(kFile), bytes);
    EXPECT_EQ(machine.files.AllPaths(), before);
}

// KeptCase has no PrintTo, so the test names are taken from its name field by the lambda at the
// end.
INSTANTIATE_TEST_SUITE_P(
    Failures, ProfileWriteKeeps,
    ::testing::Values(
        // The new text is as long as the old one: the disk fills halfway through it.
        KeptCase{"disk_full_midway", [](platform::sim::SimFileSystem& files) { files.freeSpace[L'C'] = 30; }},
        // Windows' own profile writer cannot open a read-only file for writing.
        KeptCase{"read_only",
                 [](platform::sim::SimFileSystem& files) { files.SetAttributes(kFile, platform::kAttributeReadOnly); }},
        KeptCase{"held_open_by_another_program", [](platform::sim::SimFileSystem& files) { files.MakeInUse(kFile); }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
