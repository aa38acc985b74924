// The table of catalog keys against what the programs do with it: the dialogs
// show exactly the table's texts, cut at the table's capacities, so the
// reference printed from the table tells translators the truth; the demo
// catalogs carry every key a vendor must translate.

#include "setup/CatalogKeys.h"
#include "setup/CopyDialog.h"
#include "setup/DirDialog.h"
#include "setup/ExtractDialog.h"
#include "setup/FinishDialog.h"
#include "setup/IniFile.h"
#include "setup/LanguageDialog.h"
#include "setup/Languages.h"
#include "setup/Products.h"
#include "setup/RecordDialog.h"
#include "setup/Templates.h"
#include "support/PageWorld.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace testing_support;
namespace keys = catalog_keys;

bool InTable(const CatalogKey* entry)
{
    return std::find(kCatalogKeys.begin(), kCatalogKeys.end(), entry) != kCatalogKeys.end();
}

std::string Name(const CatalogKey& entry) { return platform::WideToUtf8(entry.key); }

// ---------------------------------------------------------------------------
// The table itself

TEST(CatalogKeyTable, ListsEachReadOnceWithAReadableKeyAndADefaultThatFitsItsBuffer)
{
    std::set<std::tuple<CatalogFile, std::wstring_view, std::wstring_view, std::wstring_view>> reads;
    for (const CatalogKey* entry : kCatalogKeys) {
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(reads.emplace(entry->file, entry->section, entry->key, entry->shownIn).second)
            << Name(*entry) << " is listed twice for one place";
        // A key the profile reader cannot find again would always show English.
        EXPECT_FALSE(entry->key.empty());
        EXPECT_EQ(entry->key.find(L'='), std::wstring_view::npos) << Name(*entry);
        EXPECT_NE(entry->key.front(), L' ') << Name(*entry);
        EXPECT_NE(entry->key.back(), L' ') << Name(*entry);
        EXPECT_NE(entry->key.front(), L'[') << Name(*entry);
        // The English wording itself must show whole.
        EXPECT_GE(entry->capacity, entry->defaultText.size() + 1) << Name(*entry);
        EXPECT_FALSE(entry->shownIn.empty()) << Name(*entry);
        // "version" beside the program has only language sections; "info" has
        // one fixed section besides them.
        if (entry->file == CatalogFile::Version) {
            EXPECT_TRUE(entry->section.empty()) << Name(*entry);
        } else {
            EXPECT_TRUE(entry->section.empty() || entry->section == keys::kVersionSection) << Name(*entry);
        }
        // Written by setup itself, never the vendor's text.
        EXPECT_FALSE(entry->file == CatalogFile::Info && entry->section == keys::kVersionSection &&
                     entry->key == keys::kPayloadLanguageKey);
    }
}

TEST(CatalogKeyTable, GivesAKeyReadAtSeveralPlacesOneEnglishText)
{
    // A translator writes one text per key, and the reference shows one
    // English text for it: every place that reads the key must fall back to
    // the same wording.
    for (const CatalogKey* a : kCatalogKeys) {
        for (const CatalogKey* b : kCatalogKeys) {
            if (a->file == b->file && a->section == b->section && a->key == b->key) {
                EXPECT_EQ(a->defaultText, b->defaultText) << Name(*a);
            }
        }
    }
}

TEST(CatalogKeyTable, HoldsTheLanguageNamesInListOrderAndEveryProductText)
{
    for (int index = 0; index < kLanguageCount; ++index) {
        const CatalogKey* name = keys::kLanguageNames[static_cast<std::size_t>(index)];
        EXPECT_TRUE(InTable(name));
        EXPECT_EQ(name->key, LanguageByIndex(index).displayName);
        EXPECT_EQ(name->defaultText, LanguageByIndex(index).displayName);
    }
    for (const Product& product : kProducts) {
        EXPECT_TRUE(InTable(&product.menuLabel)) << Name(product.menuLabel);
        EXPECT_TRUE(InTable(&product.version)) << Name(product.version);
        EXPECT_EQ(product.version.section, keys::kVersionSection);
        EXPECT_TRUE(InTable(&product.caption)) << Name(product.caption);
        for (const CatalogKey* text : {product.finish.title, product.finish.run, product.finish.reg}) {
            EXPECT_TRUE(text == nullptr || InTable(text));
        }
    }
}

// ---------------------------------------------------------------------------
// What the dialogs show

// The catalog text of `key` in the catalogs below: the key itself, then
// digits, longer than any buffer, so a text cut at another length than the
// table's shows as a different text.
std::wstring LongValue(std::wstring_view key)
{
    std::wstring value = std::wstring(key) + L":";
    for (int digit = 0; value.size() < 300; ++digit) {
        value += static_cast<wchar_t>(L'0' + digit % 10);
    }
    return value;
}
// Every such text holds this, no English text and no template text does.
constexpr std::wstring_view kLongValueMark = L":0";

// A catalog of one section giving every key of `file`'s language sections
// its long value; `filled` false: the section without keys.
std::wstring CatalogOf(CatalogFile file, std::wstring_view section, bool filled)
{
    std::wstring text = L"[" + std::wstring(section) + L"]\n";
    for (const CatalogKey* entry : kCatalogKeys) {
        if (filled && entry->file == file && entry->section.empty()) {
            text += std::wstring(entry->key) + L"=" + LongValue(entry->key) + L"\n";
        }
    }
    return text;
}

struct DialogCase {
    const char* name;
    int productKind;
    std::function<std::unique_ptr<ui::CDialog>()> make;
    const ui::DialogTemplate* dialog;
    std::function<void(Screen&)> prepare; // before the texts are read; may be empty
    std::function<void(Screen&)> close;
    std::vector<const CatalogKey*> shown; // every catalog text on the dialog's face
};

// Failure messages name the case rather than dump its bytes.
void PrintTo(const DialogCase& c, std::ostream* out) { *out << c.name; }

class DialogTexts : public PageWorld, public ::testing::WithParamInterface<DialogCase> {
protected:
    static constexpr const wchar_t* kProgramFolder = L"C:\\Setup Disk\\";

    DialogTexts()
    {
        machine.system.modulePath = std::wstring(kProgramFolder) + L"setup.exe";
        // What the finish page registers and starts when it closes.
        machine.files.AddFile(L"C:\\dvr\\orvanta.ocx", "control");
        g_szInstallDir = L"C:\\dvr";
        g_nProductKind = GetParam().productKind;
    }

    void UseCatalogs(bool filled)
    {
        // English is preselected on this machine: both catalogs in its sections.
        WriteUtf16Catalog(std::wstring(kProgramFolder) + L"version",
                          CatalogOf(CatalogFile::Version, LanguageByIndex(0).displayName, filled));
        UseCatalog(LanguageByIndex(0).infoSection,
                   CatalogOf(CatalogFile::Info, LanguageByIndex(0).infoSection, filled));
    }

    // Caption, visible controls, list headings and list entries.
    static std::vector<std::wstring> TextsOn(const Screen& s, const ui::DialogTemplate& dialog)
    {
        std::vector<std::wstring> texts{s.Caption()};
        for (const ui::ControlTemplate& control : dialog.controls) {
            if (control.id == ui::kNoId || !s.ItemVisible(control.id)) {
                continue;
            }
            texts.push_back(s.Text(control.id));
            if (control.kind == ui::ControlKind::ListView) {
                for (const auto& column : s.ListColumns(control.id)) {
                    texts.push_back(column.heading);
                }
            }
            if (control.kind == ui::ControlKind::DropDownList) {
                const std::vector<std::wstring> items = s.ComboItems(control.id);
                texts.insert(texts.end(), items.begin(), items.end());
            }
        }
        return texts;
    }

    // Shows the dialog and gives the texts on its face.
    std::vector<std::wstring> ShownTexts()
    {
        std::vector<std::wstring> texts;
        const std::unique_ptr<ui::CDialog> dialog = GetParam().make();
        ui.Then(GetParam().dialog->resourceId, [&texts](Screen& s) {
            if (GetParam().prepare) {
                GetParam().prepare(s);
            }
            texts = TextsOn(s, *GetParam().dialog);
            GetParam().close(s);
        });
        dialog->DoModal();
        EXPECT_TRUE(ui.AllStepsTaken());
        return texts;
    }

    // A text shows whole when it is the whole text of a place, or begins one
    // that continues after a blank (the copy page's bar adds its percentage).
    static bool Holds(const std::wstring& shown, const std::wstring& text)
    {
        return shown == text || shown.starts_with(text + L" ");
    }
    static bool Shows(const std::vector<std::wstring>& texts, const std::wstring& text)
    {
        return std::any_of(texts.begin(), texts.end(),
                           [&text](const std::wstring& shown) { return Holds(shown, text); });
    }
};

TEST_P(DialogTexts, ShowEachCatalogTextWholeUpToTheTablesCapacityAndNoOther)
{
    UseCatalogs(true);
    const std::vector<std::wstring> texts = ShownTexts();
    std::vector<std::wstring> expected;
    for (const CatalogKey* entry : GetParam().shown) {
        ASSERT_TRUE(InTable(entry)) << Name(*entry);
        expected.push_back(LongValue(entry->key).substr(0, entry->capacity - 1));
        EXPECT_TRUE(Shows(texts, expected.back()))
            << Name(*entry) << " not shown with " << entry->capacity - 1 << " characters";
    }
    for (const std::wstring& text : texts) {
        if (text.find(kLongValueMark) != std::wstring::npos) {
            EXPECT_TRUE(std::any_of(expected.begin(), expected.end(),
                                    [&text](const std::wstring& listed) { return Holds(text, listed); }))
                << "a catalog text the table does not list here: " << Narrow(text);
        }
    }
}

TEST_P(DialogTexts, ShowTheTablesEnglishTextsWhenTheSectionHasNoKeys)
{
    UseCatalogs(false);
    const std::vector<std::wstring> texts = ShownTexts();
    for (const CatalogKey* entry : GetParam().shown) {
        EXPECT_TRUE(Shows(texts, std::wstring(entry->defaultText))) << Name(*entry);
    }
}

template <typename Dialog>
std::function<std::unique_ptr<ui::CDialog>()> Make()
{
    return [] { return std::make_unique<Dialog>(); };
}

const auto kCancel = [](Screen& s) { s.Click(ui::kIdCancel); };
const auto kCloseBox = [](Screen& s) { s.CloseBox(); };
// The progress dialogs show their bar's text from the first tick of their
// 3-millisecond timer, and close by themselves.
const auto kFirstTick = [](Screen& s) { s.Advance(3); };
const auto kCopyToTheEnd = [](Screen& s) { s.Advance(3 * 200); };
const auto kExtractToTheEnd = [](Screen& s) {
    g_bPayloadReady = 1;
    s.Advance(3 * 200);
};

INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogTexts,
    ::testing::Values(
        DialogCase{"language_dialog",
                   0,
                   Make<CLanguageDlg>(),
                   &kLanguageTemplate,
                   {},
                   kCloseBox,
                   {&keys::kLanguageTitle, &keys::kLanguagePrompt, &keys::kLanguageNext, &keys::kLanguageEnglish,
                    &keys::kLanguagePortuguese, &keys::kLanguageSimplifiedChinese, &keys::kLanguageTraditionalChinese}},
        DialogCase{"extraction_dialog",
                   0,
                   Make<CExtractDlg>(),
                   &kExtractTemplate,
                   kFirstTick,
                   kExtractToTheEnd,
                   {&keys::kExtractTitle, &keys::kExtractInfo}},
        DialogCase{"destination_page_recorder",
                   kProductRecorder,
                   Make<CDirDialog>(),
                   &kDirTemplate,
                   {},
                   kCancel,
                   {&keys::kDirRecorderTitle, &keys::kDirVideoFormat, &keys::kDirPal, &keys::kDirNtsc,
                    &keys::kDirDestination, &keys::kDirBrowse, &keys::kDirBack, &keys::kDirNext, &keys::kDirCancel}},
        DialogCase{"destination_page_client",
                   kProductClient,
                   Make<CDirDialog>(),
                   &kDirTemplate,
                   {},
                   kCancel,
                   {&keys::kDirClientTitle, &keys::kDirDestination, &keys::kDirBrowse, &keys::kDirBack, &keys::kDirNext,
                    &keys::kDirCancel}},
        DialogCase{"destination_page_browser_control",
                   kProductBrowserControl,
                   Make<CDirDialog>(),
                   &kDirTemplate,
                   {},
                   kCancel,
                   {&keys::kDirControlTitle, &keys::kDirDestination, &keys::kDirBrowse, &keys::kDirBack,
                    &keys::kDirNext, &keys::kDirCancel}},
        DialogCase{"record_page",
                   kProductRecorder,
                   Make<CRecordDlg>(),
                   &kRecordTemplate,
                   {},
                   kCancel,
                   {&keys::kRecordTitle, &keys::kRecordPrompt, &keys::kRecordNote, &keys::kRecordDriveColumn,
                    &keys::kRecordTotalColumn, &keys::kRecordFreeColumn, &keys::kRecordBack, &keys::kRecordNext,
                    &keys::kRecordCancel}},
        DialogCase{"copy_page",
                   kProductRecorder,
                   Make<CCopyDialog>(),
                   &kCopyTemplate,
                   kFirstTick,
                   kCopyToTheEnd,
                   {&keys::kCopyTitle, &keys::kCopyDone}},
        DialogCase{"finish_page_recorder",
                   kProductRecorder,
                   Make<CFinishDialog>(),
                   &kFinishTemplate,
                   {},
                   kCancel,
                   {&keys::kFinishTitle, &keys::kFinishRecorderDone, &keys::kFinishRunRecorder,
                    &keys::kFinishRegisterControl, &keys::kFinishBack, &keys::kFinishNext, &keys::kFinishFinish}},
        DialogCase{"finish_page_client",
                   kProductClient,
                   Make<CFinishDialog>(),
                   &kFinishTemplate,
                   {},
                   kCancel,
                   {&keys::kFinishTitle, &keys::kFinishClientDone, &keys::kFinishRunClient, &keys::kFinishBack,
                    &keys::kFinishNext, &keys::kFinishFinish}},
        DialogCase{"finish_page_browser_control",
                   kProductBrowserControl,
                   Make<CFinishDialog>(),
                   &kFinishTemplate,
                   {},
                   kCancel,
                   {&keys::kFinishTitle, &keys::kFinishControlDone, &keys::kFinishRegisterControl, &keys::kFinishBack,
                    &keys::kFinishNext, &keys::kFinishFinish}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The demo catalogs

std::string ReadDemoFile(const std::string& path)
{
    std::ifstream file(std::string(DVR_DEMO_DIR) + "/" + path, std::ios::binary);
    EXPECT_TRUE(file.good()) << path;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class DemoCatalogKeys : public SetupWorld, public ::testing::WithParamInterface<int> {};

TEST_P(DemoCatalogKeys, CarryEveryKeyOfTheTableInTheLanguagesSectionAndTheVersions)
{
    const LanguageInfo& language = LanguageByIndex(GetParam());
    const std::wstring version = L"C:\\demo\\version";
    const std::wstring info = L"C:\\demo\\info";
    machine.files.AddFile(version, ReadDemoFile("version"));
    machine.files.AddFile(info, ReadDemoFile("payload/info"));
    constexpr std::wstring_view kMissing = L"\x1F missing";
    for (const CatalogKey* entry : kCatalogKeys) {
        const std::wstring& file = entry->file == CatalogFile::Version ? version : info;
        const std::wstring_view section = !entry->section.empty()               ? entry->section
                                          : entry->file == CatalogFile::Version ? language.displayName
                                                                                : language.infoSection;
        const std::wstring text = ReadProfileString(file, section, entry->key, kMissing, 1024);
        EXPECT_NE(text, kMissing) << Name(*entry) << " in [" << Narrow(section) << "]";
        // The demo is the vendor's model: each of its texts shows whole.
        EXPECT_LT(text.size(), entry->capacity) << Name(*entry) << " in [" << Narrow(section) << "]";
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, DemoCatalogKeys, ::testing::Range(0, kLanguageCount), [](const auto& info) {
    return platform::WideToUtf8(LanguageByIndex(info.param).infoSection);
});

} // namespace
