/*
 * Runs the setup menu: the payload is prepared while the dialog initialises, and a failure there
 * ends the process. Button clicks go through OnCommand to their handlers. The recorder and client
 * handlers set the global product kind, load that product's file list, hide the menu and start the
 * install; the browser control needs no list, and the driver install leaves list, kind and menu
 * alone. The kind has to be set before the list is loaded, because it chooses the folder the list
 * is read from.
 */
#include "setup/SetupDlg.h"

#include "platform/Machine.h"
#include "setup/AboutDlg.h"
#include "setup/CardDriver.h"
#include "setup/Catalog.h"
#include "setup/DeviceControl.h"
#include "setup/InstallState.h"
#include "setup/Profile.h"
#include "setup/Templates.h"
#include "setup/resource.h"

#include <memory>
#include <string_view>

namespace {

constexpr std::size_t kVersionCapacity = 16;
constexpr std::size_t kLabelCapacity = 64;
constexpr std::wstring_view kDefaultVersion = L"V1.0";

// "%s %s" in a label buffer of 64 characters.
std::wstring ProductLabel(std::wstring_view text, std::wstring_view version)
{
    platform::FixedWString<kLabelCapacity> label;
    label.Assign(std::wstring(text) + L" " + std::wstring(version));
    return label.Str();
}

// The lines of an 8-bit text file, line ends removed; a final line end does not
// start another line.
std::vector<std::wstring> SplitLines(std::wstring_view text)
{
    // Empty lines are kept and counted: "a\r\n\r\nb\n" gives "a", "" and "b".
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(L'\n', start);
        const bool last = end == std::wstring_view::npos;
        if (last) {
            end = text.size();
        }
        std::wstring_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == L'\r') {
            line.remove_suffix(1);
        }
        lines.emplace_back(line);
        // After a last line without a line end this is one past the size, which ends the loop.
        start = end + 1;
    }
    return lines;
}

} // namespace

CSetupDlg::CSetupDlg(ui::CDialog* parent)
    : ui::CDialog(kSetupTemplate, parent), m_hIcon(ui::Backend().LoadIconResource(IDR_MAINFRAME, false))
{
}

CSetupDlg::~CSetupDlg()
{
    // Destroying a std::thread that is still joinable terminates the program. The check is needed
    // because OnDestroy may have joined the worker already.
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

bool CSetupDlg::PreTranslateMessage(const ui::Message& msg)
{
    return ui::IsEnterOrEscapeKeyDown(msg) || ui::CDialog::PreTranslateMessage(msg);
}

bool CSetupDlg::OnInitDialog()
{
    ui::CDialog::OnInitDialog();

    const std::wstring_view about = LoadStringResource(IDS_ABOUTBOX);
    if (Window().HasSystemMenu() && !about.empty()) {
        Window().AppendSystemMenuItem(IDM_ABOUTBOX, about);
    }
    SetIcon(m_hIcon, true);
    SetIcon(m_hIcon, false);

    // On success PrepareSetupFiles has also selected the payload's catalog and called
    // LoadMenuTexts, so the labels are set by the time this returns.
    if (!PrepareSetupFiles()) {
        platform::System().ExitProcess(-1);
    }
    return true;
}

bool CSetupDlg::OnCommand(int id, int code)
{
    if (code != ui::kBnClicked) {
        return ui::CDialog::OnCommand(id, code);
    }
    switch (id) {
    case IDC_INSTALL_DVR:
        OnBnClickedInstallDvr();
        return true;
    case IDC_INSTALL_CLIENT:
        OnBnClickedInstallClient();
        return true;
    case IDC_EXIT:
        OnBnClickedExit();
        return true;
    case IDC_INSTALL_IE_CONTROL:
        OnBnClickedInstallIeControl();
        return true;
    case IDC_INSTALL_DRIVER:
        OnBnClickedInstallDriver();
        return true;
    default:
        return ui::CDialog::OnCommand(id, code);
    }
}

bool CSetupDlg::OnSysCommand(unsigned id)
{
    // Windows uses the low four bits of a system command for itself, so they are masked off before
    // comparing. The menu id must therefore have those bits clear, or it would never match.
    if ((id & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about(this);
        about.DoModal();
        return true;
    }
    return ui::CDialog::OnSysCommand(id);
}

bool CSetupDlg::OnPaint(ui::IPaintContext& dc)
{
    // The icon is drawn by hand only while the window is minimised; otherwise the base class
    // paints.
    if (!IsIconic()) {
        return ui::CDialog::OnPaint(dc);
    }
    PaintIconCentred(dc, m_hIcon);
    return true;
}

void CSetupDlg::LoadMenuTexts()
{
    // The versions come from the "version" section of the current catalog file, with V1.0 as the
    // default for a key, so the catalog must be selected before this runs.
    const auto version = [](std::wstring_view key) {
        return ReadProfileString(g_strCatalogFile, L"version", key, kDefaultVersion, kVersionCapacity);
    };
    const std::wstring dvrVersion = version(L"dvr version");
    const std::wstring clientVersion = version(L"client version");
    const std::wstring controlVersion = version(L"IEControl version");

    SetWindowText(GetCatalogText(L"Setup", L"Setup", kLabelCapacity));
    SetDlgItemText(IDC_INSTALL_DVR,
                   ProductLabel(GetCatalogText(L"Install_dvr", L"Install DVR", kLabelCapacity), dvrVersion));
    SetDlgItemText(IDC_INSTALL_CLIENT,
                   ProductLabel(GetCatalogText(L"Install_client", L"Install Client", kLabelCapacity), clientVersion));
    SetDlgItemText(IDC_INSTALL_IE_CONTROL,
                   ProductLabel(GetCatalogText(L"Install_IE_Control", L"Install IE Control", kLabelCapacity),
                                controlVersion));
    SetDlgItemText(IDC_EXIT, GetCatalogText(L"Exit", L"Exit", kLabelCapacity));
    SetDlgItemText(IDC_INSTALL_DRIVER, GetCatalogText(L"DRIVER_APP", L"Install driver", kLabelCapacity));
}

int CSetupDlg::LoadFileList()
{
    // CopyRecorderFiles continues from this index, so a newly loaded list has to start again at
    // zero.
    g_nFileIndex = 0;
    m_arrFiles.clear();

    // Every kind other than the recorder reads the list in "lumaris". The list is a file named
    // "file" inside the product's payload folder.
    const std::wstring_view folder = g_nProductKind == kProductRecorder ? L"dvr" : L"lumaris";
    m_szFileListPath.Clear();
    if (!m_szFileListPath.AssignWhole(g_szPayloadDir.Str() + std::wstring(folder) + L"\\file")) {
        return 0; // a path cut short would name another file
    }
    std::string bytes;
    if (!platform::Files().ReadFile(m_szFileListPath.Str(), bytes)) {
        return 0;
    }
    m_arrFiles = SplitLines(platform::System().AnsiToWide(bytes));
    m_nFileCount = static_cast<int>(m_arrFiles.size());
    // Nonzero means the file could be read, not that it names anything: an empty file gives a
    // count of 0 and still returns 1.
    return 1;
}

void CSetupDlg::OnBnClickedInstallDvr()
{
    // The recorder needs a capture card with its driver loaded; without one the
    // menu stays as it is.
    if (!DetectCaptureCard()) {
        MessageBox(GetCatalogText(L"INSTALL_DRIVER_PROMPT",
                                  L"No hardware!Please plug in DVR card, then install the device driver!", 128));
        return;
    }
    // Set before LoadFileList, which picks the folder by it. It keeps this value even when the
    // list cannot be read.
    g_nProductKind = kProductRecorder;
    if (LoadFileList() == 0) {
        MessageBox(L"setup files init failed!");
        return;
    }
    // Hidden only after the card and the list are confirmed, so each refusal above leaves the menu
    // usable.
    ShowWindow(false);
    InstallRecorder();
}

void CSetupDlg::OnBnClickedInstallClient()
{
    // Unlike the recorder, the client is installed without asking for a capture card.
    g_nProductKind = kProductClient;
    if (LoadFileList() == 0) {
        MessageBox(L"setup files init failed!");
        return;
    }
    ShowWindow(false);
    InstallClient();
}

void CSetupDlg::OnBnClickedInstallIeControl()
{
    // No list is loaded here, so Files and FileCount still hold whatever an earlier choice left.
    g_nProductKind = kProductBrowserControl;
    ShowWindow(false);
    InstallBrowserControl();
}

void CSetupDlg::OnBnClickedExit() { EndDialog(ui::kIdOk); }

void CSetupDlg::OnBnClickedInstallDriver()
{
    // No card check and no file list: the driver is what makes the card appear.
    std::unique_ptr<CCardDriverProc> proc(g_pfnNewCardDriverProc());
    if (!proc) {
        ui::AppMessageBox(L"New driver proc failed!");
        return;
    }
    const bool installed = proc->InstallCardDriver();
    // The driver object is destroyed before the success message, so it does not live on while the
    // box waits for the user. A failed install shows no message from here.
    proc.reset();
    if (installed) {
        MessageBox(GetCatalogText(L"DRIVER_INSTALL_SUCCESS", L"Install driver success!", 48));
    }
}
