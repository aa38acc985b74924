#include "setup/RecordDialog.h"

#include "platform/Drives.h"
#include "platform/Machine.h"
#include "setup/Catalog.h"
#include "setup/InstallState.h"
#include "setup/Templates.h"
#include "setup/resource.h"

#include <cstdio>
#include <string>

namespace {

constexpr std::size_t kRowTextCapacity = 64;

// What a space column shows when the system cannot tell the drive's size.
constexpr std::wstring_view kUnknownSpace = L"?";

struct Column {
    const CatalogKey& heading;
    int width; // pixels
};
// The space columns are wide enough for "Espaço total (G)"; the drive column
// needs only the check box and a root such as C:\.
constexpr Column kColumns[] = {
    {catalog_keys::kRecordDriveColumn, 66},
    {catalog_keys::kRecordTotalColumn, 115},
    {catalog_keys::kRecordFreeColumn, 115},
};

} // namespace

std::wstring FormatGibibytes(unsigned long long bytes)
{
    // Whole mebibytes first: the remainder below one mebibyte never shows.
    const auto mebibytes = static_cast<long long>(bytes >> 20);
    // The factor is 1/1024: 1610612736 bytes are 1536 mebibytes, which show as "1.50".
    const float gibibytes = static_cast<float>(mebibytes) * 0.0009765625f;
    char text[64] = {};
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(gibibytes));
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

CRecordDlg::CRecordDlg(ui::CDialog* parent) : CWizardPage(kRecordTemplate, parent, IDC_PAGE_BACK) {}

void CRecordDlg::DoDataExchange() { m_listDrives.Bind(*this, IDC_DRIVE_LIST); }

bool CRecordDlg::OnInitDialog()
{
    ui::CDialog::OnInitDialog();
    LoadPageTexts();

    m_listDrives.SetExtendedStyle(ui::kLvsExGridLines | ui::kLvsExCheckBoxes | ui::kLvsExFullRowSelect);
    int index = 0;
    for (const Column& column : kColumns) {
        m_listDrives.InsertColumn(index++, GetCatalogText(column.heading), ui::kLvcfmtLeft, column.width);
    }
    FillDriveList();
    return true;
}

void CRecordDlg::LoadPageTexts()
{
    SetWindowText(GetCatalogText(catalog_keys::kRecordTitle));
    SetDlgItemText(IDC_RECORD_GROUP, GetCatalogText(catalog_keys::kRecordPrompt));
    SetDlgItemText(IDC_RECORD_NOTE, GetCatalogText(catalog_keys::kRecordNote));
    SetDlgItemText(IDC_PAGE_BACK, GetCatalogText(catalog_keys::kRecordBack));
    SetDlgItemText(ui::kIdOk, GetCatalogText(catalog_keys::kRecordNext));
    SetDlgItemText(ui::kIdCancel, GetCatalogText(catalog_keys::kRecordCancel));
}

void CRecordDlg::FillDriveList()
{
    // Starting from an empty list keeps a repeated call from showing a drive twice.
    m_listDrives.DeleteAllItems();
    platform::IDrives& drives = platform::Drives();
    // C to Y: A and B are the floppy letters, and Z is never examined.
    for (wchar_t letter = L'C'; letter <= L'Y'; ++letter) {
        const std::wstring drive{letter, L':'};
        if (drives.TypeOf(drive) != platform::DriveType::Fixed) {
            continue;
        }
        const std::wstring root = drive + L"\\";
        // Inserting at the current count appends, so rows stay in letter order, and so do the
        // letters collected by OnBnClickedOk.
        const int row = m_listDrives.InsertItem(m_listDrives.GetItemCount(), root);
        const std::optional<platform::DiskSpace> space = drives.SpaceOf(root);
        // A drive whose space cannot be read still gets its row and its tick; just the two figures
        // become "?".
        m_listDrives.SetItemText(row, 1, space ? FormatGibibytes(space->totalBytes) : std::wstring(kUnknownSpace));
        m_listDrives.SetItemText(row, 2, space ? FormatGibibytes(space->freeBytes) : std::wstring(kUnknownSpace));
        m_listDrives.SetCheck(row, true);
    }
}

void CRecordDlg::OnBnClickedOk()
{
    m_nPageResult = PageResult::Next;
    g_szRecordDrives.Clear();
    // Only the check boxes count, in list order, whatever row is highlighted.
    std::wstring letters;
    const int count = m_listDrives.GetItemCount();
    for (int row = 0; row < count; ++row) {
        if (!m_listDrives.GetCheck(row)) {
            continue;
        }
        const std::wstring root = m_listDrives.GetItemText(row, 0).substr(0, kRowTextCapacity - 1);
        if (!root.empty()) {
            letters += root.front();
        }
    }
    if (letters.empty()) {
        MessageBox(GetCatalogText(catalog_keys::kRecordNoDrive));
        return;
    }
    g_szRecordDrives.Assign(letters);
    OnOK();
}

void CRecordDlg::OnDestroy()
{
    m_listDrives.DeleteAllItems();
    ui::CDialog::OnDestroy();
}
