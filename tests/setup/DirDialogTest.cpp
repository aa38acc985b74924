// The destination and video format page: its texts and controls per product
// kind, the folder browser and the product's folder name, what "Next >" stores
// and how the page is left.

#include "setup/BrowserControlInstall.h"
#include "setup/ClientInstall.h"
#include "setup/DirDialog.h"
#include "setup/RecorderInstall.h"
#include "setup/PageResult.h"
#include "support/PageWorld.h"
#include "support/ScreenChecks.h"

#include <functional>

namespace {

using namespace testing_support;
using ui::headless::kMessageBox;

// Drives one CDirDialog through the headless screen. A test sets the globals the page reads, such
// as g_nProductKind, and the simulated machine's answers before it shows the page, and reads
// g_szInstallDir, g_nVideoFormat and m_nPageResult afterwards. Where no product kind is set, the
// tests expect the recorder's page.
class DirPage : public PageWorld {
protected:
    // Shows the page once; `step` acts on it and must close it.
    int Show(const ui::headless::Step& step) { return ShowPage(page, IDD_DIR, step); }

    // Browses twice: first to a folder whose destination has `fits` characters, then
    // to one a character longer, which is refused with the page's message while the
    // box keeps the first.
    void BrowseToTheLongestAndOneMore(std::size_t fits, std::wstring_view name)
    {
        // The 4 are "D:\" and the "\" before the product's folder name. For 247 and "dvr" this
        // makes 240 times f: 3 + 240 + 1 + 3 = 247. `fits` must be at least 4 plus the name's
        // length, since the subtraction is unsigned.
        const std::wstring longest = L"D:\\" + std::wstring(fits - 4 - name.size(), L'f');
        const std::wstring shown = longest + L"\\" + std::wstring(name);
        // The second answer is one g longer, so its destination has `fits` + 1 characters.
        machine.shell.browseAnswers = {longest, longest + L"g"};
        ui.Then(IDD_DIR, [&shown](Screen& s) {
            s.Click(IDC_BROWSE);
            EXPECT_EQ(s.Text(IDC_DESTINATION), shown);
            // The refusal opens its message box within this click, so the step ends here and the
            // next one answers the box.
            s.Click(IDC_BROWSE);
        });
        ui.Then(kMessageBox, [](Screen& s) {
            EXPECT_EQ(s.Text(ui::kMessageBoxTextId),
                      L"The path of this folder is too long. Please choose another folder.");
            s.Click(ui::kIdOk);
        });
        ui.Then(IDD_DIR, [&shown](Screen& s) {
            EXPECT_EQ(s.Text(IDC_DESTINATION), shown);
            s.Click(ui::kIdOk);
        });
        page.DoModal();
        EXPECT_EQ(g_szInstallDir.View(), shown);
        ASSERT_EQ(ui.MessageBoxes().size(), 1u);
        EXPECT_EQ(ui.MessageBoxes()[0].ownerTemplate, IDD_DIR);
    }

    CDirDialog page;
};

struct KindCase {
    const char* name;
    int kind;
    std::wstring caption;
    std::wstring folder;
    // Decides three things: whether the video controls show, whether PAL starts ticked and whether
    // "Next >" stores 1 or 0.
    bool videoControls;
};

class DirPageKinds : public DirPage, public ::testing::WithParamInterface<KindCase> {};

TEST_P(DirPageKinds, ShowTheKindsCaptionFolderAndVideoControlsAndNextStoresThem)
{
    g_nProductKind = GetParam().kind;
    // 7 is a value "Next >" does not store for these products, so a 0 afterwards shows that the
    // page wrote it even where the video controls are hidden.
    g_nVideoFormat = 7;
    const int result = Show([](Screen& s) {
        EXPECT_EQ(s.Caption(), GetParam().caption);
        ExpectTexts(s, {{IDC_DESTINATION, GetParam().folder},
                        {IDC_DESTINATION_GROUP, L"Destination folder"},
                        {IDC_BROWSE, L"Browse"},
                        {IDC_DIR_BACK, L"< Back"},
                        {ui::kIdOk, L"Next >"},
                        {ui::kIdCancel, L"Cancel"}});
        for (const int id : {IDC_VIDEO_FORMAT_GROUP, IDC_PAL, IDC_NTSC}) {
            EXPECT_EQ(s.ItemVisible(id), GetParam().videoControls) << id;
        }
        // Hidden radio buttons stay unticked, which is why the client and the browser control end
        // up with 0.
        EXPECT_EQ(s.Checked(IDC_PAL), GetParam().videoControls ? 1 : 0);
        EXPECT_EQ(s.Checked(IDC_NTSC), 0);
        s.Click(ui::kIdOk);
    });
    EXPECT_EQ(result, ui::kIdOk);
    EXPECT_EQ(page.m_nPageResult, PageResult::Next);
    EXPECT_EQ(g_szInstallDir.View(), GetParam().folder);
    EXPECT_EQ(g_nVideoFormat, GetParam().videoControls ? 1 : 0) << "only a ticked PAL gives 1";
}

// Kind 5 is outside the three products named here: the page treats it as the client, with its
// caption, its folder and no video controls.
INSTANTIATE_TEST_SUITE_P(
    Products, DirPageKinds,
    ::testing::Values(KindCase{"recorder", kProductRecorder, L"DVR install directory", L"c:\\dvr", true},
                      KindCase{"client", kProductClient, L"Client install directory", L"c:\\lumaris", false},
                      KindCase{"browser_control", kProductBrowserControl, L"IE Control install directory",
                               L"c:\\orvanta", false},
                      KindCase{"unknown_kind", 5, L"Client install directory", L"c:\\lumaris", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The label of the NTSC button is kept under the key "NTSL", which is how the page looks it up.
constexpr std::wstring_view kPortugueseCatalog = LR"([portuguese]
DVR_install_directory=Pasta de instalação do DVR
Client_install_directory=Pasta de instalação do cliente
Select_video_format=Selecione o formato de vídeo
PAL=PAL-B
NTSL=NTSC-M
Destination_folder=Pasta de destino
Browse=Procurar
Back=< Anterior
Next=Seguinte >
Cancel=Cancelar
Choose_folder=Escolha uma pasta
)";

TEST_F(DirPage, TheRecorderTakesEveryTextFromTheCatalog)
{
    UseCatalog(L"portuguese", kPortugueseCatalog);
    Show([](Screen& s) {
        EXPECT_EQ(s.Caption(), L"Pasta de instalação do DVR");
        ExpectTexts(s, {{IDC_VIDEO_FORMAT_GROUP, L"Selecione o formato de vídeo"},
                        {IDC_PAL, L"PAL-B"},
                        {IDC_NTSC, L"NTSC-M"},
                        {IDC_DESTINATION_GROUP, L"Pasta de destino"},
                        {IDC_BROWSE, L"Procurar"},
                        {IDC_DIR_BACK, L"< Anterior"},
                        {ui::kIdOk, L"Seguinte >"},
                        {ui::kIdCancel, L"Cancelar"}});
        s.Click(ui::kIdCancel);
    });
}

TEST_F(DirPage, TheClientsHiddenVideoControlsKeepTheirTemplateTexts)
{
    UseCatalog(L"portuguese", kPortugueseCatalog);
    g_nProductKind = kProductClient;
    Show([](Screen& s) {
        EXPECT_EQ(s.Caption(), L"Pasta de instalação do cliente");
        // The catalog has these three texts, yet the page does not apply them to hidden controls.
        // The blank before PAL and NTSC belongs to the template's text and tells it from a catalog
        // value.
        ExpectTexts(
            s, {{IDC_VIDEO_FORMAT_GROUP, L"Please select video format"}, {IDC_PAL, L" PAL"}, {IDC_NTSC, L" NTSC"}});
        s.Click(ui::kIdCancel);
    });
}

struct LanguageCase {
    std::uint16_t languageId;
    int kind;
    int pal;
    int ntsc;
};

class DirPageLanguages : public DirPage, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(DirPageLanguages, PreselectTheVideoStandardOfTheSystemLanguageForTheRecorderOnly)
{
    // Set before the page is shown, because the page chooses the standard when it opens.
    machine.system.languageId = GetParam().languageId;
    g_nProductKind = GetParam().kind;
    Show([](Screen& s) {
        EXPECT_EQ(s.Checked(IDC_PAL), GetParam().pal);
        EXPECT_EQ(s.Checked(IDC_NTSC), GetParam().ntsc);
        s.Click(ui::kIdCancel);
    });
}

// Of the four languages tried, only 0x0404 starts with NTSC. The two rows with other products use
// that same language, so they would show an NTSC tick if the language were applied without regard
// to the product.
INSTANTIATE_TEST_SUITE_P(Languages, DirPageLanguages,
                         ::testing::Values(LanguageCase{0x0404, kProductRecorder, 0, 1}, // Chinese (Taiwan)
                                           LanguageCase{0x0804, kProductRecorder, 1, 0}, // Chinese (PRC)
                                           LanguageCase{0x0C04, kProductRecorder, 1, 0}, // Chinese (Hong Kong)
                                           LanguageCase{0x0416, kProductRecorder, 1, 0}, // Portuguese (Brazil)
                                           LanguageCase{0x0404, kProductClient, 0, 0},
                                           LanguageCase{0x0404, kProductBrowserControl, 0, 0}));

TEST_F(DirPage, ChoosingNtscStoresZero)
{
    Show([](Screen& s) {
        s.Click(IDC_NTSC);
        EXPECT_EQ(s.Checked(IDC_PAL), 0) << "one standard at a time";
        s.Click(ui::kIdOk);
    });
    EXPECT_EQ(g_nVideoFormat, 0);
    EXPECT_EQ(g_szInstallDir.View(), L"c:\\dvr");
}

struct BrowseCase {
    const char* name;
    int kind;
    std::wstring chosen; // what the folder browser hands back
    std::wstring shown;
};

class DirPageBrowse : public DirPage, public ::testing::WithParamInterface<BrowseCase> {};

TEST_P(DirPageBrowse, AppendsTheProductsFolderNameByTheLastCharacter)
{
    g_nProductKind = GetParam().kind;
    machine.shell.browseAnswers.push_back(GetParam().chosen);
    Show([](Screen& s) {
        s.Click(IDC_BROWSE);
        // A "\" is put in only where the choice does not end in one: "D:\" gives "D:\dvr",
        // "D:\Video" gives "D:\Video\dvr".
        EXPECT_EQ(s.Text(IDC_DESTINATION), GetParam().shown);
        EXPECT_EQ(g_szInstallDir.View(), L"") << "nothing is stored before Next";
        s.Click(ui::kIdOk);
    });
    EXPECT_EQ(g_szInstallDir.View(), GetParam().shown);
    EXPECT_EQ(machine.shell.browseTitles, std::vector<std::wstring>{L"Choose folder"});
}

INSTANTIATE_TEST_SUITE_P(
    Folders, DirPageBrowse,
    ::testing::Values(BrowseCase{"drive_root", kProductRecorder, L"D:\\", L"D:\\dvr"},
                      BrowseCase{"folder", kProductRecorder, L"D:\\Video", L"D:\\Video\\dvr"},
                      BrowseCase{"client", kProductClient, L"E:\\Programas", L"E:\\Programas\\lumaris"},
                      BrowseCase{"browser_control", kProductBrowserControl, L"C:\\", L"C:\\orvanta"},
                      BrowseCase{"network_share", kProductRecorder, L"\\\\nas\\rec", L"\\\\nas\\rec\\dvr"}),
    [](const auto& info) { return std::string(info.param.name); });

struct NoFolderCase {
    const char* name;
    std::wstring chosen; // the item the user ends the browser on, or what it hands back
};

class DirPageBrowseNoFolder : public DirPage, public ::testing::WithParamInterface<NoFolderCase> {};

// Computer, Libraries or Network have no file-system path: the page asks the
// browser for file-system folders only, so its OK is disabled there and the
// user can only cancel. Whatever comes back that is not a folder's whole path
// (platform::IsFullFolderPath) is no folder either: the box keeps the folder it
// had, and never becomes the root of whatever drive setup runs from ("\dvr").
TEST_P(DirPageBrowseNoFolder, LeavesTheBoxAsItWas)
{
    g_nProductKind = kProductRecorder;
    // The good folder comes first so that the box holds something other than the default: a page
    // that fell back to "c:\dvr" would fail.
    machine.shell.browseAnswers = {L"D:\\Video", GetParam().chosen};
    Show([this](Screen& s) {
        s.Click(IDC_BROWSE);
        s.Click(IDC_BROWSE);
        EXPECT_EQ(s.Text(IDC_DESTINATION), L"D:\\Video\\dvr");
        EXPECT_TRUE(ui.MessageBoxes().empty());
        s.Click(ui::kIdOk);
    });
    EXPECT_EQ(g_szInstallDir.View(), L"D:\\Video\\dvr");
    // Both clicks must ask for file-system folders, the first as well as the one that gave nothing
    // usable.
    EXPECT_EQ(machine.shell.browseItemsAsked,
              std::vector<platform::BrowseItems>(2, platform::BrowseItems::FileSystemFolders));
}

// "Video" depends on the current folder and "D:Video" on the current folder of drive D; "\\.\D:"
// names a device and not a folder.
INSTANTIATE_TEST_SUITE_P(Results, DirPageBrowseNoFolder,
                         ::testing::Values(NoFolderCase{"computer", platform::sim::SimShell::kItemOutsideFileSystem},
                                           NoFolderCase{"relative", L"Video"},
                                           NoFolderCase{"drive_relative", L"D:Video"},
                                           NoFolderCase{"device_path", L"\\\\.\\D:"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DirPage, ACancelledBrowserChangesNothingAndALaterChoiceReplacesAnEarlierOne)
{
    machine.shell.browseAnswers = {L"D:\\Video", std::nullopt, L"E:\\"};
    Show([](Screen& s) {
        s.Click(IDC_BROWSE);
        s.Click(IDC_BROWSE);
        EXPECT_EQ(s.Text(IDC_DESTINATION), L"D:\\Video\\dvr") << "the cancelled browser left the box alone";
        s.Click(IDC_BROWSE);
        // The choice is taken on its own, not put onto the text in the box, which was
        // "D:\Video\dvr".
        EXPECT_EQ(s.Text(IDC_DESTINATION), L"E:\\dvr");
        s.Click(ui::kIdOk);
    });
    EXPECT_EQ(g_szInstallDir.View(), L"E:\\dvr");
}

TEST_F(DirPage, TheBrowserTitleComesFromTheCatalogCutToItsBuffer)
{
    // 70 characters go in, 63 reach the browser.
    UseCatalog(L"english", L"[english]\nChoose_folder=" + std::wstring(70, L't') + L"\n");
    Show([](Screen& s) {
        s.Click(IDC_BROWSE);
        s.Click(ui::kIdCancel);
    });
    EXPECT_EQ(machine.shell.browseTitles, std::vector<std::wstring>{std::wstring(63, L't')});
}

// No depth is set here, so the folder's own limit is what counts: 247 characters pass and 248 are
// refused.
TEST_F(DirPage, WithNothingBelowItAFolderMayHaveTheLengthWindowsMakes) { BrowseToTheLongestAndOneMore(247, L"dvr"); }

struct DepthCase {
    const char* name;
    int kind;
    std::wstring_view folderName;
    // A function, so that the depth is worked out when the test runs and not when the table is
    // built.
    std::function<InstallDepth()> depth;
    std::size_t longest; // the longest destination that holds the whole install
};

class DirPageDepth : public DirPage, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(DirPageDepth, RefusesAFolderThatCannotHoldTheDeepestPathOfTheInstall)
{
    g_nProductKind = GetParam().kind;
    // The page checks a choice against this depth, so it must be set before the page is shown.
    page.SetInstallDepth(GetParam().depth());
    BrowseToTheLongestAndOneMore(GetParam().longest, GetParam().folderName);
}

// "bmp\" and 230 characters are 234, or 235 with the "\" before them, so the second entry decides
// and dvr.exe does not matter.
const std::vector<std::wstring> kDeepList = {L"dvr.exe", L"bmp\\" + std::wstring(230, L'b')};
// The expected 158 is 259 - 101, from the first entry. If the entry with "..\" counted, its 1 + 3
// + 200 = 204 characters would leave 55; the sixth would leave 259 - 201 = 58, and the test keeps
// it out by passing 5 as the count.
const std::vector<std::wstring> kListWithSkippedEntries = {
    std::wstring(100, L'c'),            // "\" and 100: the deepest that counts
    L"..\\" + std::wstring(200, L'u'),  // climbs out: never copied
    L"C:\\" + std::wstring(200, L'a'),  // absolute: never copied
    L"aux\\" + std::wstring(200, L'd'), // a device name: never copied
    std::wstring(259, L'l'),            // fits no folder at all
    std::wstring(200, L'n'),            // beyond the list's count
};

// Two limits are at work: a file's path may reach 259 characters and a folder's 247, and the
// smaller result is the longest destination. For the browser control both agree: "\orvanta.ocx" is
// 12 characters and 259 - 12 = 247.
INSTANTIATE_TEST_SUITE_P(
    Products, DirPageDepth,
    ::testing::Values(
        // "\alarm picture" below the folder: 247 - 14.
        DepthCase{"recorder_folders", kProductRecorder, L"dvr", [] { return RecorderDepth({}, 0); }, 233},
        // "\bmp\" and 230 characters: 259 - 235.
        DepthCase{"recorder_list", kProductRecorder, L"dvr", [] { return RecorderDepth(kDeepList, 2); }, 24},
        // The folders "\p" and 200 characters that a listed file lies in are
        // made too, and a folder may reach only 247: 247 - 203, where the file
        // alone would allow 259 - 205.
        DepthCase{"recorder_listed_folder", kProductRecorder, L"dvr",
                  [] { return RecorderDepth({L"p\\" + std::wstring(200, L'q') + L"\\x"}, 1); }, 44},
        // "\uninstall.exe": 259 - 14.
        DepthCase{"client", kProductClient, L"lumaris", [] { return ClientDepth({}, 0); }, 245},
        DepthCase{"client_list", kProductClient, L"lumaris", [] { return ClientDepth(kListWithSkippedEntries, 5); },
                  158},
        // "\orvanta.ocx" fits any folder Windows makes.
        DepthCase{"browser_control", kProductBrowserControl, L"orvanta", [] { return BrowserControlDepth(); }, 247}),
    [](const auto& info) { return std::string(info.param.name); });

class DirPageLeaving : public DirPage, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(DirPageLeaving, BackAndCancelStoreNothing)
{
    // Both values differ from what "Next >" would store after the clicks below, "D:\dvr" and 0, so
    // a write on the way out would show.
    g_szInstallDir = L"C:\\earlier";
    g_nVideoFormat = 1;
    machine.shell.browseAnswers.push_back(L"D:\\");
    const int result = Show([](Screen& s) {
        s.Click(IDC_BROWSE);
        s.Click(IDC_NTSC);
        GetParam().leave(s);
    });
    EXPECT_EQ(result, GetParam().result);
    EXPECT_EQ(page.m_nPageResult, GetParam().pageResult);
    EXPECT_EQ(g_szInstallDir.View(), L"C:\\earlier");
    EXPECT_EQ(g_nVideoFormat, 1);
}

// The Back button's id is passed in because it differs between pages: the copy page has
// IDC_WIZARD_BACK.
INSTANTIATE_TEST_SUITE_P(Ways, DirPageLeaving, ::testing::ValuesIn(LeaveWays(IDC_DIR_BACK)),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DirPage, EnterAndEscapeDoNothing)
{
    Show([](Screen& s) {
        ExpectEnterAndEscapeIgnored(s);
        // The keys must leave the page open; this click closes it so that Show returns.
        s.Click(ui::kIdCancel);
    });
    EXPECT_EQ(g_szInstallDir.View(), L"");
}

TEST_F(DirPage, ItsResultStaysBetweenShowingsButEveryShowingStartsFromTheDefaults)
{
    // This page starts with Back, where the copy page starts with None.
    EXPECT_EQ(page.m_nPageResult, PageResult::Back) << "the value at construction";
    machine.shell.browseAnswers.push_back(L"D:\\Video");
    // Folder and standard are both changed before the Cancel, so that anything left over would be
    // seen in the second showing.
    Show([](Screen& s) {
        s.Click(IDC_BROWSE);
        s.Click(IDC_NTSC);
        s.Click(ui::kIdCancel);
    });
    EXPECT_EQ(page.m_nPageResult, PageResult::Leave);
    Show([this](Screen& s) {
        EXPECT_EQ(page.m_nPageResult, PageResult::Leave) << "kept until a button sets it";
        EXPECT_EQ(s.Text(IDC_DESTINATION), L"c:\\dvr");
        EXPECT_EQ(s.Checked(IDC_PAL), 1);
        EXPECT_EQ(s.Checked(IDC_NTSC), 0);
        s.Click(ui::kIdOk);
    });
    EXPECT_EQ(g_szInstallDir.View(), L"c:\\dvr");
    // The 1 comes from the PAL tick that was set anew, although the first showing ended on NTSC.
    EXPECT_EQ(g_nVideoFormat, 1);
}

} // namespace
