#include "setup/DirDialog.h"

#include "platform/Machine.h"
#include "platform/PathRules.h"
#include "platform/Shell.h"
#include "setup/Catalog.h"
#include "setup/InstallState.h"
#include "setup/Products.h"
#include "setup/Templates.h"
#include "setup/resource.h"

#include <string>
#include <string_view>

namespace {

constexpr std::uint16_t kChineseTaiwan = 0x0404;

} // namespace

CDirDialog::CDirDialog(ui::CDialog* parent) : CWizardPage(kDirTemplate, parent, IDC_DIR_BACK) {}

bool CDirDialog::OnInitDialog()
{
    ui::CDialog::OnInitDialog();
    LoadPageTexts();

    SetDlgItemText(IDC_DESTINATION, CurrentProduct().defaultFolder);

    const bool recorder = g_nProductKind == kProductRecorder;
    for (const int id : {IDC_VIDEO_FORMAT_GROUP, IDC_PAL, IDC_NTSC}) {
        ShowDlgItem(id, recorder);
    }
    if (recorder) {
        // Taiwan's television is NTSC; elsewhere the cards are mostly sold for PAL.
        const bool taiwan = platform::System().SystemDefaultLanguageId() == kChineseTaiwan;
        CheckDlgButton(taiwan ? IDC_NTSC : IDC_PAL, 1);
    }
    return true;
}

void CDirDialog::LoadPageTexts()
{
    SetWindowText(GetCatalogText(CurrentProduct().caption));
    if (g_nProductKind == kProductRecorder) {
        SetDlgItemText(IDC_VIDEO_FORMAT_GROUP, GetCatalogText(catalog_keys::kDirVideoFormat));
        SetDlgItemText(IDC_PAL, GetCatalogText(catalog_keys::kDirPal));
        SetDlgItemText(IDC_NTSC, GetCatalogText(catalog_keys::kDirNtsc));
    }
    SetDlgItemText(IDC_DESTINATION_GROUP, GetCatalogText(catalog_keys::kDirDestination));
    SetDlgItemText(IDC_BROWSE, GetCatalogText(catalog_keys::kDirBrowse));
    SetDlgItemText(IDC_DIR_BACK, GetCatalogText(catalog_keys::kDirBack));
    SetDlgItemText(ui::kIdOk, GetCatalogText(catalog_keys::kDirNext));
    SetDlgItemText(ui::kIdCancel, GetCatalogText(catalog_keys::kDirCancel));
}

bool CDirDialog::OnCommand(int id, int code)
{
    if (code == ui::kBnClicked && id == IDC_BROWSE) {
        OnBnClickedBrowse();
        return true;
    }
    return CWizardPage::OnCommand(id, code);
}

void CDirDialog::OnBnClickedBrowse()
{
    const std::wstring title = GetCatalogText(catalog_keys::kDirBrowseTitle);
    // Only folders of the file system: Computer, Libraries or Network have no
    // path, and the name appended to nothing would be the root of whatever
    // drive setup runs from.
    const std::optional<std::wstring> chosen =
        platform::Shell().BrowseForFolder(title, platform::BrowseItems::FileSystemFolders);
    // Cancelled, or something that is not a folder's whole path (which the
    // shell should never give): the box keeps its folder.
    if (!chosen || !platform::IsFullFolderPath(*chosen)) {
        return;
    }
    std::wstring folder = *chosen;
    if (folder.empty() || folder.back() != L'\\') {
        folder += L'\\';
    }
    folder += CurrentProduct().folderName;
    if (!m_depth.FitsBelow(folder)) {
        // Windows would make neither the folder nor what goes below it, and a
        // path cut to fit g_szInstallDir would name some other folder: the box
        // keeps the folder it had and the user hears why.
        MessageBox(GetCatalogText(catalog_keys::kDirFolderTooLong));
        return;
    }
    SetDlgItemText(IDC_DESTINATION, folder);
}

void CDirDialog::OnBnClickedOk()
{
    m_nPageResult = PageResult::Next;
    // The box only ever holds a default or a browsed folder deep enough for
    // the install.
    g_szInstallDir.Clear();
    g_szInstallDir.AssignWhole(GetDlgItemText(IDC_DESTINATION));
    g_nVideoFormat = IsDlgButtonChecked(IDC_PAL) != 0 ? 1 : 0;
    OnOK();
}
