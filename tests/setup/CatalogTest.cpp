// The catalog switch, catalog lookups before and after it, and the demo
// catalogs against the keys the sources look up.

#include "setup/Catalog.h"
#include "setup/InstallState.h"
#include "setup/Languages.h"
#include "setup/IniFile.h"

#include "platform/TextEncoding.h"
#include "platform/sim/SimulatedMachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

namespace {

const std::wstring kPayloadDir = L"C:\\Users\\ana\\AppData\\Local\\Temp\\SETUP\\data\\";

// Every language section carries its own "Next" label, so a lookup shows which
// section the switch chose.
std::string InfoFile(const std::string& versionSection)
{
    return "[version]\r\n" + versionSection +
           "dvr version=V2.0\r\n"
           "[english]\r\nNext=Next >\r\n"
           "[portuguese]\r\nNext=Seguinte >\r\n"
           "[simplified]\r\nNext=\xE4\xB8\x8B\xE4\xB8\x80\xE6\xAD\xA5\r\n"
           "[traditional]\r\nNext=\xE4\xB8\x8B\xE4\xB8\x80\xE6\xAD\xA5 >\r\n";
}

class CatalogFixture {
protected:
    CatalogFixture()
    {
        ResetInstallState();
        machine.system.codePage = 65001;
        platform::SetCurrentMachine(&machine);
    }
    ~CatalogFixture()
    {
        platform::SetCurrentMachine(nullptr);
        ResetInstallState();
    }

    platform::sim::SimulatedMachine machine;
};

// ---------------------------------------------------------------------------
// The catalog switch

struct SwitchCase {
    const char* name;
    std::optional<std::string> info; // nullopt: no "info" in the payload
    std::wstring section;
    std::wstring next;
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

const SwitchCase kSwitchCases[] = {
    {"English", InfoFile("language=0\r\n"), L"english", L"Next >"},
    {"Portuguese", InfoFile("language=1\r\n"), L"portuguese", L"Seguinte >"},
    {"Simplified", InfoFile("language=2\r\n"), L"simplified", L"\u4E0B\u4E00\u6B65"},
    {"Traditional", InfoFile("language=3\r\n"), L"traditional", L"\u4E0B\u4E00\u6B65 >"},
    {"KeyNameInOtherCase", InfoFile("LANGUAGE=2\r\n"), L"simplified", L"\u4E0B\u4E00\u6B65"},
    {"MissingKey", InfoFile(""), L"english", L"Next >"},
    {"OutOfRange", InfoFile("language=7\r\n"), L"english", L"Next >"},
    {"Negative", InfoFile("language=-1\r\n"), L"english", L"Next >"},
    {"NotStartingWithDigit", InfoFile("language=pt\r\n"), L"english", L"Next >"},
    {"MissingVersionSection", "[portuguese]\r\nNext=Seguinte >\r\n", L"english", L"Next >"},
    {"MissingInfoFile", std::nullopt, L"english", L"Next >"},
};

class CatalogSwitch : public CatalogFixture, public ::testing::TestWithParam<SwitchCase> {};

TEST_P(CatalogSwitch, ChoosesSectionFromInfoFile)
{
    const SwitchCase& c = GetParam();
    machine.files.AddFolder(kPayloadDir);
    if (c.info) {
        machine.files.AddFile(kPayloadDir + L"info", *c.info);
    }
    g_szPayloadDir = kPayloadDir;
    // The user chose Portuguese; the value stamped into "info" still decides.
    g_nLanguage = 1;

    SelectPayloadCatalog();

    EXPECT_EQ(g_strCatalogSection, c.section);
    EXPECT_EQ(g_strCatalogFile, kPayloadDir + L"info");
    EXPECT_EQ(GetCatalogText(L"Next", L"Next >", 64), c.next);
}

INSTANTIATE_TEST_SUITE_P(Catalog, CatalogSwitch, ::testing::ValuesIn(kSwitchCases),
                         ::testing::PrintToStringParamName());

// The path is formed in a buffer of 260 units: the payload folder plus "info" must
// leave room for the terminator, or the switch finds no catalog at all.
struct PathCase {
    const char* name;
    std::size_t payloadDirLength;
    bool fits;
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

const PathCase kPathCases[] = {
    {"PathOf259Fits", 255, true},
    {"PathOf260IsRefused", 256, false},
    {"PathOf262IsRefused", 258, false},
};

class CatalogPath : public CatalogFixture, public ::testing::TestWithParam<PathCase> {};

TEST_P(CatalogPath, FitsOrFallsBackToEnglish)
{
    const PathCase& c = GetParam();
    // "C:\" + a folder name + "\" gives the wanted length.
    const std::wstring payloadDir = L"C:\\" + std::wstring(c.payloadDirLength - 4, L'p') + L"\\";
    machine.files.AddFile(payloadDir + L"info", InfoFile("language=1\r\n"));
    if (!c.fits) {
        // The file a cut path would name ("inf", "i"): it must never stand in for "info".
        machine.files.AddFile((payloadDir + L"info").substr(0, 259), InfoFile("language=3\r\n"));
    }
    ASSERT_TRUE(g_szPayloadDir.AssignWhole(payloadDir));

    SelectPayloadCatalog();

    if (c.fits) {
        EXPECT_EQ(g_strCatalogSection, L"portuguese");
        EXPECT_EQ(g_strCatalogFile, payloadDir + L"info");
        EXPECT_EQ(GetCatalogText(L"Next", L"Next >", 64), L"Seguinte >");
    } else {
        EXPECT_EQ(g_strCatalogSection, L"english");
        EXPECT_EQ(g_strCatalogFile, L"");
        EXPECT_EQ(GetCatalogText(L"Next", L"Next >", 64), L"Next >");
    }
}

INSTANTIATE_TEST_SUITE_P(Catalog, CatalogPath, ::testing::ValuesIn(kPathCases), ::testing::PrintToStringParamName());

// ---------------------------------------------------------------------------
// Lookups

struct LookupCase {
    const char* name;
    bool switched;
    std::wstring key;
    std::wstring defaultText;
    std::size_t capacity;
    std::wstring expected;
};

void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

const std::wstring kLong = std::wstring(100, L'a') + std::wstring(100, L'b');

const LookupCase kLookupCases[] = {
    {"BeforeSwitchGivesDefault", false, L"Next", L"Next >", 64, L"Next >"},
    {"BeforeSwitchCutsDefault", false, L"Next", L"Install DVR", 8, L"Install"},
    {"BeforeSwitchCapacityZero", false, L"Next", L"Next >", 0, L""},
    {"AfterSwitchGivesValue", true, L"Next", L"Next >", 64, L"Seguinte >"},
    {"AfterSwitchMissingKeyGivesDefault", true, L"Browse", L"Browse...", 64, L"Browse..."},
    {"AfterSwitchEmptyValueIsEmptyLabel", true, L"Title", L"Setup", 64, L""},
    {"AfterSwitchLongValueCut", true, L"License", L"", 64, kLong.substr(0, 63)},
    {"AfterSwitchCutsValue", true, L"Next", L"Next >", 5, L"Segu"},
};

class CatalogLookup : public CatalogFixture, public ::testing::TestWithParam<LookupCase> {};

TEST_P(CatalogLookup, FollowsCatalogPhase)
{
    const LookupCase& c = GetParam();
    machine.files.AddFile(kPayloadDir + L"info", "[version]\r\nlanguage=1\r\n[portuguese]\r\nNext=Seguinte >\r\n"
                                                 "Title=\r\nLicense=" +
                                                     std::string(100, 'a') + std::string(100, 'b') + "\r\n");
    g_szPayloadDir = kPayloadDir;
    if (c.switched) {
        SelectPayloadCatalog();
    }

    EXPECT_EQ(GetCatalogText(c.key, c.defaultText, c.capacity), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Catalog, CatalogLookup, ::testing::ValuesIn(kLookupCases),
                         ::testing::PrintToStringParamName());

// ---------------------------------------------------------------------------
// The demo catalogs carry every key the programs look up, in every language

// The keys looked up in "version" beside the program, before the payload.
const std::vector<std::wstring> kVersionKeys = {
    L"Setup",
    L"Select_language",
    L"Next",
    L"English",
    L"Portuguese",
    L"Simplified Chinese",
    L"Traditional Chinese",
    L"Extract_file",
    L"Extract_info",
};

// The keys looked up in the payload's "info", by GetCatalogText and from the
// pages' tables.
const std::vector<std::wstring> kInfoKeys = {
    L"Setup",
    L"Install_dvr",
    L"Install_client",
    L"Install_IE_Control",
    L"Exit",
    L"DRIVER_APP",
    L"INSTALL_DRIVER_PROMPT",
    L"DRIVER_INSTALL_SUCCESS",
    L"DVR_install_directory",
    L"IE_ininstall_directory",
    L"Client_install_directory",
    L"Select_video_format",
    L"PAL",
    L"NTSL",
    L"Destination_folder",
    L"Browse",
    L"Back",
    L"Next",
    L"Cancel",
    L"Choose_folder",
    L"Folder_too_long",
    L"Record_driver",
    L"Select_record_driver",
    L"Record_note_prompt",
    L"Driver_for_record",
    L"Total_space",
    L"Free_space",
    L"Driver_error",
    L"Processing_completed",
    L"COPY_FILE",
    L"Setup_finish",
    L"Install_DVR_success",
    L"Run_DVR",
    L"Register_IE",
    L"Install_IE_success",
    L"Install_client_success",
    L"Run_client",
    L"Finish",
    L"No_card_prompt",
    L"Driver_64bit_prompt",
    L"Files_in_use",
    L"Files_used_by",
    L"Files_more",
    L"Files_in_use_retry",
    L"Files_not_installed",
    L"Files_not_installed_end",
};

std::string ReadSourceFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file.good()) << path;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

struct DemoSectionCase {
    const char* name;
    const char* file; // below the demo folder
    std::wstring section;
    const std::vector<std::wstring>* keys;
};

class DemoCatalog : public CatalogFixture, public ::testing::TestWithParam<DemoSectionCase> {};

TEST_P(DemoCatalog, HasEveryKeyInEveryLanguage)
{
    const std::wstring path = L"C:\\demo\\catalog";
    machine.files.AddFile(path, ReadSourceFile(std::string(DVR_DEMO_DIR) + "/" + GetParam().file));
    constexpr std::wstring_view kMissing = L"\x1F missing";
    for (const std::wstring& key : *GetParam().keys) {
        EXPECT_NE(ReadProfileString(path, GetParam().section, key, kMissing, 1024), kMissing)
            << platform::WideToUtf8(key);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sections, DemoCatalog,
    ::testing::Values(DemoSectionCase{"version_english", "version", L"English", &kVersionKeys},
                      DemoSectionCase{"version_portuguese", "version", L"Portuguese", &kVersionKeys},
                      DemoSectionCase{"version_simplified", "version", L"Simplified Chinese", &kVersionKeys},
                      DemoSectionCase{"version_traditional", "version", L"Traditional Chinese", &kVersionKeys},
                      DemoSectionCase{"info_english", "payload/info", L"english", &kInfoKeys},
                      DemoSectionCase{"info_portuguese", "payload/info", L"portuguese", &kInfoKeys},
                      DemoSectionCase{"info_simplified", "payload/info", L"simplified", &kInfoKeys},
                      DemoSectionCase{"info_traditional", "payload/info", L"traditional", &kInfoKeys}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the sources name catalog keys, and which catalog each is looked up in:
// a key added to the code is added to the lists above, and so checked in the
// demo catalogs. Every dialog reads its texts through the table of catalog
// keys, so the table is where the keys are named.
struct KeySourceCase {
    const char* name;
    const char* file;    // below the source folder
    const char* pattern; // the key is its first group
    const std::vector<std::wstring>* keys;
};

class CatalogKeySources : public ::testing::TestWithParam<KeySourceCase> {};

TEST_P(CatalogKeySources, NameOnlyListedKeys)
{
    const std::string source = ReadSourceFile(std::string(DVR_SOURCE_DIR) + "/" + GetParam().file);
    const std::regex pattern(GetParam().pattern);
    int found = 0;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), pattern); it != std::sregex_iterator(); ++it) {
        ++found;
        const std::wstring key = platform::Utf8ToWide((*it)[1].str());
        const auto& keys = *GetParam().keys;
        EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << (*it)[1].str();
    }
    EXPECT_GT(found, 0) << "the pattern no longer finds the file's keys";
}

constexpr const char* kVersionTableEntry = R"re(CatalogFile::Version,\s*\{\},\s*L"([^"]+)")re";
constexpr const char* kInfoTableEntry = R"re(CatalogFile::Info,\s*\{\},\s*L"([^"]+)")re";

INSTANTIATE_TEST_SUITE_P(
    Files, CatalogKeySources,
    ::testing::Values(KeySourceCase{"version_table", "setup/CatalogKeys.h", kVersionTableEntry, &kVersionKeys},
                      KeySourceCase{"info_table", "setup/CatalogKeys.h", kInfoTableEntry, &kInfoKeys}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
