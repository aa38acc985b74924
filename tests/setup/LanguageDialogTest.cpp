// The language dialog as a user meets it: preselection by the system language,
// texts from the "version" catalog beside the program, re-labelling, and Next.

#include "setup/LanguageDialog.h"
#include "support/PayloadWorld.h"
#include "support/ScreenChecks.h"

namespace {

using testing_support::ExpectEnterAndEscapeIgnored;
using testing_support::PayloadWorld;
using testing_support::Screen;
using ui::headless::kMessageBox;

// Drives the language dialog through scripted steps: a test arranges the simulated machine, queues
// with ui.Then what happens on each window in order of appearance, and then calls Run, which
// blocks until the dialog ends. The Labels constants serve twice, as the source of the catalog the
// fixture writes and as the texts ExpectLabels compares with, so both sides stay in step. Whatever
// the dialog reads at its start, such as the system language or the program's path, must be set
// before Run.
struct Labels {
    std::wstring caption;
    std::wstring group;
    std::wstring next;
    std::vector<std::wstring> items;
};

// Distinct texts per section, so a test sees which section was read.
const Labels kEnglish{L"Setup",
                      L"Please select the language of setup wizard",
                      L"Next >",
                      {L"English", L"Portuguese", L"Simplified Chinese", L"Traditional Chinese"}};
const Labels kPortuguese{L"Instalação",
                         L"Selecione o idioma",
                         L"Seguinte >",
                         {L"Inglês", L"Português", L"Chinês Simplificado", L"Chinês Tradicional"}};
const Labels kSimplified{L"安装程序", L"请选择语言", L"下一步 >", {L"英语", L"葡萄牙语", L"简体中文", L"繁体中文"}};
const Labels kTraditional{L"安裝程式", L"請選擇語言", L"下一步 >", {L"英文", L"葡萄牙文", L"簡體中文", L"繁體中文"}};

// The "version" catalog: a section per language, named in English, with the
// keys the dialog reads.
std::wstring VersionCatalog()
{
    // The order is that of the list in the dialog, index 0 to 3, and has to match the order of
    // items in each Labels, because one index walks both.
    const std::pair<const wchar_t*, const Labels*> sections[] = {{L"English", &kEnglish},
                                                                 {L"Portuguese", &kPortuguese},
                                                                 {L"Simplified Chinese", &kSimplified},
                                                                 {L"Traditional Chinese", &kTraditional}};
    std::wstring text;
    for (const auto& [section, labels] : sections) {
        text += L"[" + std::wstring(section) + L"]\nSetup=" + labels->caption + L"\nSelect_language=" + labels->group +
                L"\nNext=" + labels->next + L"\n";
        // Each section names all four languages: the key is the English name, the value its
        // translation. The Portuguese section, for instance, gets "English=Inglês" for n = 0. A
        // Labels with fewer than four items would be read past its end.
        for (std::size_t n = 0; n < std::size(sections); ++n) {
            text += std::wstring(sections[n].first) + L"=" + labels->items[n] + L"\n";
        }
    }
    return text;
}

class LanguageDialog : public PayloadWorld {
protected:
    // Runs before the test body, so a test can still replace this catalog by writing the same path
    // again, or hide it by moving the program elsewhere.
    LanguageDialog() { WriteUtf16Catalog(L"C:\\Setup Disk\\version", VersionCatalog()); }

    static void ExpectLabels(const Screen& s, const Labels& expected)
    {
        EXPECT_EQ(s.Caption(), expected.caption);
        EXPECT_EQ(s.Text(IDC_LANGUAGE_GROUP), expected.group);
        EXPECT_EQ(s.Text(IDC_NEXT), expected.next);
        EXPECT_EQ(s.ComboItems(IDC_LANGUAGE), expected.items);
    }

    // Returns how the dialog ended: kIdCancel after its close box, kIdOk once Next has led through
    // the main menu.
    int Run()
    {
        CLanguageDlg dlg;
        return dlg.DoModal();
    }
};

struct Preselection {
    std::uint16_t languageId;
    int selection;
    const Labels* labels;
};

// Takes WithParamInterface and not TestWithParam, since LanguageDialog already brings in
// testing::Test and a second copy of that base would make the fixture ambiguous.
class LanguageDialogPreselection : public LanguageDialog, public ::testing::WithParamInterface<Preselection> {};

TEST_P(LanguageDialogPreselection, SelectsTheSystemLanguageAndShowsItsTexts)
{
    machine.system.languageId = GetParam().languageId;
    ui.Then(IDD_LANGUAGE, [](Screen& s) {
        EXPECT_EQ(s.ComboSelection(IDC_LANGUAGE), GetParam().selection);
        ExpectLabels(s, *GetParam().labels);
        s.CloseBox();
    });
    EXPECT_EQ(Run(), ui::kIdCancel);
    // The expectations sit inside the step, so a dialog that never came up would skip them
    // unnoticed without this check.
    EXPECT_TRUE(ui.AllStepsTaken());
}

// Several ids share an index: 1046 and 2070 both give 1, 2052 and 4100 both give 2. Ids with no
// language of their own in the list, such as 1041, give 0.
INSTANTIATE_TEST_SUITE_P(SystemLanguages, LanguageDialogPreselection,
                         ::testing::Values(Preselection{1028, 3, &kTraditional}, Preselection{1046, 1, &kPortuguese},
                                           Preselection{2070, 1, &kPortuguese}, Preselection{2052, 2, &kSimplified},
                                           Preselection{4100, 2, &kSimplified}, Preselection{3076, 0, &kEnglish},
                                           Preselection{1033, 0, &kEnglish}, Preselection{1041, 0, &kEnglish}));

TEST_F(LanguageDialog, ChoosingALanguageRelabelsTheDialogAtOnce)
{
    ui.Then(IDD_LANGUAGE, [](Screen& s) {
        s.Select(IDC_LANGUAGE, 3);
        ExpectLabels(s, kTraditional);
        // The list's own items are translated too, so this shows that the choice survives the
        // rewriting of the list.
        EXPECT_EQ(s.ComboSelection(IDC_LANGUAGE), 3);
        s.Select(IDC_LANGUAGE, 1);
        ExpectLabels(s, kPortuguese);
        EXPECT_EQ(s.ComboSelection(IDC_LANGUAGE), 1);
        s.CloseBox();
    });
    Run();
}

TEST_F(LanguageDialog, WithoutACatalogEveryLanguageShowsEnglish)
{
    // No catalog lies beside this path. The system language 2070 would otherwise give Portuguese
    // texts, so the English ones must be the built-in defaults, which equal kEnglish.
    machine.system.modulePath = L"C:\\Elsewhere\\setup.exe";
    machine.system.languageId = 2070;
    ui.Then(IDD_LANGUAGE, [](Screen& s) {
        ExpectLabels(s, kEnglish);
        s.Select(IDC_LANGUAGE, 2);
        ExpectLabels(s, kEnglish);
        s.CloseBox();
    });
    Run();
}

TEST_F(LanguageDialog, AnEmptyCatalogValueGivesAnEmptyLabel)
{
    WriteUtf16Catalog(L"C:\\Setup Disk\\version", L"[English]\nNext=\n");
    ui.Then(IDD_LANGUAGE, [](Screen& s) {
        // The key is present with no value, which counts as a text. The caption's key is absent
        // altogether, and only that brings the default "Setup".
        EXPECT_EQ(s.Text(IDC_NEXT), L"");
        EXPECT_EQ(s.Caption(), L"Setup");
        s.CloseBox();
    });
    Run();
}

TEST_F(LanguageDialog, NextStoresTheIndexAndTheEnglishNameThenRunsTheMainMenu)
{
    // Longer than the name that replaces it, 33 characters against 19, so that a plain overwrite
    // would leave old characters behind. The check from unit 19 onwards finds them.
    g_szLanguageName = L"Simplified Chinese plus leftovers";
    ShipPayload();
    ui.Then(IDD_LANGUAGE, [](Screen& s) {
        s.Select(IDC_LANGUAGE, 3);
        s.Click(IDC_NEXT);
    });
    // Queued between the two dialogs' steps because the extraction dialog appears between them;
    // steps are taken in order.
    ExtractionRuns();
    ui.Then(IDD_SETUP_DIALOG, [this](Screen& s) {
        EXPECT_EQ(g_nLanguage, 3);
        EXPECT_EQ(g_szLanguageName.Str(), L"Traditional Chinese");
        const auto& units = g_szLanguageName.Units();
        EXPECT_TRUE(std::all_of(units.begin() + 19, units.end(), [](wchar_t c) { return c == L'\0'; }));
        // Stops the step here if the count is off, since the next line indexes the list. The
        // extraction dialog is already gone, which leaves the language dialog and the menu.
        ASSERT_EQ(ui.OpenWindows().size(), 2u);
        EXPECT_FALSE(ui.OpenWindows()[0]->IsVisible()) << "the language dialog hides under the menu";
        s.CloseBox();
    });
    // The menu was closed by its close box, yet the language dialog still ends with kIdOk, because
    // Next was accepted.
    EXPECT_EQ(Run(), ui::kIdOk);
    EXPECT_EQ(ui.DialogsShown(), (std::vector<int>{IDD_LANGUAGE, IDD_EXTRACT, IDD_SETUP_DIALOG}));
}

TEST_F(LanguageDialog, WithoutAProgramFolderTheListStaysEmptyAndNextDoesNothing)
{
    // A path without a backslash yields no folder to look in. The dialog then has no entries,
    // hence no selection for Next to store.
    machine.system.modulePath = L"setup.exe";
    ui.Then(IDD_LANGUAGE, [](Screen& s) {
        EXPECT_TRUE(s.ComboItems(IDC_LANGUAGE).empty());
        EXPECT_EQ(s.Caption(), L"");
        s.Click(IDC_NEXT);
        EXPECT_TRUE(s.Visible());
        s.CloseBox();
    });
    EXPECT_EQ(Run(), ui::kIdCancel);
    EXPECT_EQ(ui.DialogsShown(), std::vector<int>{IDD_LANGUAGE});
    EXPECT_EQ(g_nLanguage, 0);
    EXPECT_TRUE(g_szLanguageName.Empty());
}

TEST_F(LanguageDialog, EnterAndEscapeDoNothing)
{
    machine.system.languageId = 2052;
    ui.Then(IDD_LANGUAGE, [](Screen& s) {
        ExpectEnterAndEscapeIgnored(s);
        EXPECT_EQ(s.ComboSelection(IDC_LANGUAGE), 2);
        s.CloseBox();
    });
    Run();
    // Enter must not act as Next: that would have brought up the extraction dialog and added it to
    // this list.
    EXPECT_EQ(ui.DialogsShown(), std::vector<int>{IDD_LANGUAGE});
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

} // namespace
