// The record drive page: the fixed disks from C to Y with their sizes, all
// ticked; "Next >" stores the ticked letters in list order or says that one
// is needed.

#include "setup/PageResult.h"
#include "setup/RecordDialog.h"
#include "support/PageWorld.h"
#include "support/ScreenChecks.h"

namespace {

using platform::DriveType;
using platform::sim::SimDrive;
using namespace testing_support;
using ui::headless::kMessageBox;

// Shows the record page on a simulated machine and plays the user's part in step functions, which
// read the screen and press its buttons. The drives must be arranged before a showing, because the
// page reads them as it opens. What a showing leaves behind is checked in up to three places: the
// dialog's result, the page's own m_nPageResult and the global g_szRecordDrives, from which the
// configuration file is written later. The size formatting is also tested apart from the page, on
// plain byte counts.
constexpr unsigned long long kMiB = 1ull << 20;
constexpr unsigned long long kGiB = 1ull << 30;

using Rows = std::vector<std::vector<std::wstring>>;

// Starts each test with C and D as fixed disks and E as a CD drive, so an untouched page has two
// ticked rows: row 0 is C and row 1 is D.
class RecordPage : public PageWorld {
protected:
    RecordPage()
    {
        // Whatever drives the base fixture brings are dropped first, since the row numbers used
        // below count from exactly these disks.
        machine.drives.drives.clear();
        machine.drives.Add(L'C', DriveType::Fixed, 120 * kGiB, 80 * kGiB);
        // 780 / 1024 is 0.7617 and the extra 12345 bytes are far below a hundredth of a gibibyte,
        // so the row reads 465.76; the free space gives 200 + 512 / 1024 = 200.50.
        machine.drives.Add(L'D', DriveType::Fixed, 465 * kGiB + 780 * kMiB + 12345, 200 * kGiB + 512 * kMiB);
        machine.drives.Add(L'E', DriveType::CdRom, 700 * kMiB, 0);
    }

    int Show(const ui::headless::Step& step) { return ShowPage(page, IDD_RECORD, step); }

    // Reads the check boxes from the top row down, so the index in the vector is the row number.
    static std::vector<bool> Ticks(Screen& s)
    {
        std::vector<bool> ticks;
        for (int row = 0; row < static_cast<int>(s.ListRows(IDC_DRIVE_LIST).size()); ++row) {
            ticks.push_back(s.ListRowChecked(IDC_DRIVE_LIST, row));
        }
        return ticks;
    }

    // One page object serves each Show of a test, so a choice it kept from an earlier showing
    // would surface in the next.
    CRecordDlg page;
};

TEST_F(RecordPage, ShowsItsEnglishTextsAndAReportListWithChecksGridAndFullRows)
{
    Show([](Screen& s) {
        EXPECT_EQ(s.Caption(), L"Record driver");
        ExpectTexts(s, {{IDC_RECORD_GROUP, L"Please select the record driver"},
                        {IDC_RECORD_NOTE, L"Note: Must select one driver!"},
                        {IDC_PAGE_BACK, L"< Back"},
                        {ui::kIdOk, L"Next >"},
                        {ui::kIdCancel, L"Cancel"}});
        const std::vector<ui::headless::ListColumnModel> columns{{L"Driver", ui::kLvcfmtLeft, 66},
                                                                 {L"Total space(G)", ui::kLvcfmtLeft, 115},
                                                                 {L"Free space(G)", ui::kLvcfmtLeft, 115}};
        EXPECT_EQ(s.ListColumns(IDC_DRIVE_LIST), columns);
        EXPECT_EQ(s.ListExtendedStyle(IDC_DRIVE_LIST),
                  ui::kLvsExGridLines | ui::kLvsExCheckBoxes | ui::kLvsExFullRowSelect);
        s.Click(ui::kIdCancel);
    });
}

TEST_F(RecordPage, TakesItsTextsFromTheCatalogWithHeadingsCutToTheirBuffers)
{
    // The catalog has to be in place before the page opens. Its Total_space is 40 characters long
    // and 31 of them arrive as the heading, while the heading after it must still come through
    // whole.
    UseCatalog(L"traditional", L"[traditional]\nRecord_driver=錄影磁碟\nSelect_record_driver=請選擇錄影磁碟\n"
                               L"Record_note_prompt=注意：至少選擇一個磁碟！\nDriver_for_record=磁碟\n"
                               L"Total_space=" +
                                   std::wstring(40, L'總') +
                                   L"\nFree_space=可用空間(G)\nBack=< 上一步\nNext=下一步 >\nCancel=取消\n");
    Show([](Screen& s) {
        EXPECT_EQ(s.Caption(), L"錄影磁碟");
        ExpectTexts(s, {{IDC_RECORD_GROUP, L"請選擇錄影磁碟"},
                        {IDC_RECORD_NOTE, L"注意：至少選擇一個磁碟！"},
                        {ui::kIdOk, L"下一步 >"}});
        const auto columns = s.ListColumns(IDC_DRIVE_LIST);
        ASSERT_EQ(columns.size(), 3u);
        EXPECT_EQ(columns[0].heading, L"磁碟");
        EXPECT_EQ(columns[1].heading, std::wstring(31, L'總'));
        EXPECT_EQ(columns[2].heading, L"可用空間(G)");
        s.Click(ui::kIdCancel);
    });
}

TEST_F(RecordPage, ListsTheFixedDisksFromCToYAllTickedAndNextStoresTheirLetters)
{
    // Type and letter both decide: F, G and H are in range but not fixed, Z and A are fixed but
    // out of range, so the rows stay C and D.
    machine.drives.Add(L'F', DriveType::Removable, 16 * kGiB, kGiB);
    machine.drives.Add(L'G', DriveType::Remote, 2048 * kGiB, kGiB);
    machine.drives.Add(L'H', DriveType::RamDisk, kGiB, kGiB);
    machine.drives.Add(L'Z', DriveType::Fixed, 250 * kGiB, 70 * kGiB);
    machine.drives.Add(L'A', DriveType::Fixed, kGiB, kGiB);
    const int result = Show([](Screen& s) {
        EXPECT_EQ(s.ListRows(IDC_DRIVE_LIST), (Rows{{L"C:\\", L"120.00", L"80.00"}, {L"D:\\", L"465.76", L"200.50"}}));
        EXPECT_EQ(Ticks(s), (std::vector<bool>{true, true}));
        s.Click(ui::kIdOk);
    });
    EXPECT_EQ(result, ui::kIdOk);
    EXPECT_EQ(page.m_nPageResult, PageResult::Next);
    EXPECT_EQ(g_szRecordDrives.View(), L"CD");

    // The whole vector is compared, so a letter left out, asked twice or asked out of turn fails.
    // From C to Y that makes 23 queries.
    std::vector<std::wstring> asked;
    for (wchar_t letter = L'C'; letter <= L'Y'; ++letter) {
        asked.push_back(std::wstring{letter, L':'});
    }
    EXPECT_EQ(machine.drives.typeQueries, asked) << "C to Y, each once, as a letter and a colon";
}

TEST_F(RecordPage, ADriveWhoseSpaceCannotBeReadIsListedWithUnknownSizes)
{
    // Only the space query fails. The drive still reports itself as fixed, so it keeps its row,
    // its tick and its place in the stored letters.
    machine.drives.drives[L'D'].spaceQueryFails = true;
    Show([](Screen& s) {
        EXPECT_EQ(s.ListRows(IDC_DRIVE_LIST), (Rows{{L"C:\\", L"120.00", L"80.00"}, {L"D:\\", L"?", L"?"}}));
        EXPECT_EQ(Ticks(s), (std::vector<bool>{true, true}));
        s.Click(ui::kIdOk);
    });
    EXPECT_EQ(g_szRecordDrives.View(), L"CD");
}

struct SizeCase {
    unsigned long long bytes;
    std::wstring shown;
};

class GibibyteColumns : public ::testing::TestWithParam<SizeCase> {};

// The second decimal is rounded, not cut: 10 MiB is 10 / 1024 = 0.0098 and shows as 0.01.
TEST_P(GibibyteColumns, CountWholeMebibytesInGibibytesWithTwoDecimals)
{
    EXPECT_EQ(FormatGibibytes(GetParam().bytes), GetParam().shown);
}

// 2048 GiB is 2^41 bytes, so the sizes have to stay in the unsigned long long that kGiB brings
// into each product.
INSTANTIATE_TEST_SUITE_P(Sizes, GibibyteColumns,
                         ::testing::Values(SizeCase{0, L"0.00"}, SizeCase{kMiB - 1, L"0.00"},
                                           SizeCase{10 * kMiB, L"0.01"}, SizeCase{kGiB, L"1.00"},
                                           SizeCase{465 * kGiB + 780 * kMiB, L"465.76"},
                                           SizeCase{465 * kGiB + 780 * kMiB + kMiB - 1, L"465.76"},
                                           SizeCase{2048 * kGiB, L"2048.00"},
                                           SizeCase{16384 * kGiB + 512 * kMiB, L"16384.50"}));

TEST_F(RecordPage, TheStoredLettersFollowTheListNotTheOrderOfTicking)
{
    machine.drives.Add(L'F', DriveType::Fixed, kGiB, kGiB);
    Show([](Screen& s) {
        // Each call flips its row: F off, C off, C on, F on, D off. That leaves C and F ticked.
        s.TickListRow(IDC_DRIVE_LIST, 2);
        s.TickListRow(IDC_DRIVE_LIST, 0);
        s.TickListRow(IDC_DRIVE_LIST, 0);
        s.TickListRow(IDC_DRIVE_LIST, 2);
        s.TickListRow(IDC_DRIVE_LIST, 1);
        EXPECT_EQ(Ticks(s), (std::vector<bool>{true, false, true}));
        s.Click(ui::kIdOk);
    });
    EXPECT_EQ(g_szRecordDrives.View(), L"CF");
}

TEST_F(RecordPage, UntickingEveryDriveShowsTheErrorAndKeepsThePage)
{
    // An older choice makes the clearing visible: by the time the message appears Next has emptied
    // it, so a failed attempt does not leave "CD" standing.
    g_szRecordDrives = L"CD";
    ui.Then(IDD_RECORD, [](Screen& s) {
        s.TickListRow(IDC_DRIVE_LIST, 0);
        s.TickListRow(IDC_DRIVE_LIST, 1);
        s.Click(ui::kIdOk);
    });
    ui.Then(kMessageBox, [](Screen& s) {
        EXPECT_EQ(s.Text(ui::kMessageBoxTextId), L"Error!Must choose one driver!");
        EXPECT_EQ(g_szRecordDrives.View(), L"") << "cleared by the attempt";
        s.Click(ui::kIdOk);
    });
    // The page is still open with both rows unticked, so the one tick on row 1 stores D alone.
    ui.Then(IDD_RECORD, [](Screen& s) {
        EXPECT_FALSE(s.Ended());
        s.TickListRow(IDC_DRIVE_LIST, 1);
        s.Click(ui::kIdOk);
    });
    // The steps queued above are played while DoModal runs, in their order: page, message box,
    // page again.
    EXPECT_EQ(page.DoModal(), ui::kIdOk);
    EXPECT_EQ(g_szRecordDrives.View(), L"D");
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    EXPECT_EQ(ui.MessageBoxes()[0].ownerTemplate, IDD_RECORD);
    EXPECT_EQ(ui.MessageBoxes()[0].type, ui::kMbOk);
}

TEST_F(RecordPage, WithoutAnyFixedDiskTheListIsEmptyAndNextSaysOneIsNeeded)
{
    UseCatalog(L"portuguese", L"[portuguese]\nDriver_error=Erro! Selecione pelo menos uma unidade!\n");
    machine.drives.drives.clear();
    // With a CD drive alone there is no row to tick, so Next cannot succeed and Cancel has to end
    // the page.
    machine.drives.Add(L'E', DriveType::CdRom, kGiB, 0);
    ui.Then(IDD_RECORD, [](Screen& s) {
        EXPECT_TRUE(s.ListRows(IDC_DRIVE_LIST).empty());
        s.Click(ui::kIdOk);
    });
    ui.Then(kMessageBox, [](Screen& s) { s.Click(ui::kIdOk); });
    ui.Then(IDD_RECORD, [](Screen& s) { s.Click(ui::kIdCancel); });
    page.DoModal();
    EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{L"Erro! Selecione pelo menos uma unidade!"});
    EXPECT_EQ(page.m_nPageResult, PageResult::Leave);
}

class RecordPageLeaving : public RecordPage, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(RecordPageLeaving, StoresNothing)
{
    // E is the CD drive and has no row, so the page itself could not produce this value. With C
    // unticked below, a store on leaving would turn it into "D".
    g_szRecordDrives = L"E";
    const int result = Show([](Screen& s) {
        s.TickListRow(IDC_DRIVE_LIST, 0);
        GetParam().leave(s);
    });
    EXPECT_EQ(result, GetParam().result);
    EXPECT_EQ(page.m_nPageResult, GetParam().pageResult);
    EXPECT_EQ(g_szRecordDrives.View(), L"E") << "the value of the last successful Next stays";
}

INSTANTIATE_TEST_SUITE_P(Ways, RecordPageLeaving, ::testing::ValuesIn(LeaveWays(IDC_PAGE_BACK)),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordPage, EnterAndEscapeDoNothing)
{
    Show([](Screen& s) {
        ExpectEnterAndEscapeIgnored(s);
        s.Click(ui::kIdCancel);
    });
    // This check rests on the global being empty when the test starts.
    EXPECT_EQ(g_szRecordDrives.View(), L"");
}

TEST_F(RecordPage, EveryShowingListsTheDrivesAnewAllTicked)
{
    // Going back with C unticked sets up the question: the second showing must take neither the
    // ticks nor the row count from this one.
    Show([](Screen& s) {
        s.TickListRow(IDC_DRIVE_LIST, 0);
        s.Click(IDC_PAGE_BACK);
    });
    machine.drives.Add(L'X', DriveType::Fixed, 2 * kGiB, kGiB);
    Show([](Screen& s) {
        EXPECT_EQ(s.ListRows(IDC_DRIVE_LIST).size(), 3u) << "a disk added meanwhile shows up";
        EXPECT_EQ(Ticks(s), (std::vector<bool>{true, true, true}));
        s.Click(ui::kIdOk);
    });
    EXPECT_EQ(g_szRecordDrives.View(), L"CDX");
}

} // namespace
