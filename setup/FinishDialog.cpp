#include "setup/FinishDialog.h"

#include "platform/Machine.h"
#include "platform/PathRules.h"
#include "platform/Shell.h"
#include "setup/Catalog.h"
#include "setup/InstallFolder.h"
#include "setup/InstallState.h"
#include "setup/Products.h"
#include "setup/Templates.h"
#include "setup/resource.h"

namespace {

// The converted command with its terminator must fit this buffer.
constexpr std::size_t kCommandBytes = 260;
constexpr std::wstring_view kBatchFile = L"run.cmd";
// The file run.cmd is written into before it takes its name.
constexpr std::wstring_view kBatchReplacement = L"run.cm~";
// How long the old control's unregistration may take; a control that hangs
// in it does not hold up the install.
constexpr unsigned kUnregistrationTimeoutMs = 30000;

// Appends `path` between double quotes, each '%' doubled: inside the quotes no
// character of a file name ends the command or starts another one, and with
// the doubling the command interpreter expands nothing.
void AppendQuoted(std::wstring& command, const std::wstring& path)
{
    command += L'"';
    for (const wchar_t c : path) {
        command += c;
        if (c == L'%') {
            command += L'%';
        }
    }
    command += L'"';
}

// The short form of an existing path, or the path itself where the system
// gives none (a volume without 8.3 names gives it back unchanged anyway).
std::wstring ShortForm(const std::wstring& path) { return platform::Shell().ShortPathName(path).value_or(path); }

// regsvr32 in the system folder. By its bare name the command interpreter
// would look for it in the working folder first: the install folder, which
// someone without rights may have made and filled beforehand.
std::optional<std::wstring> RegistrationProgram()
{
    const std::wstring systemDir = platform::System().SystemDirectory();
    if (systemDir.empty()) {
        return std::nullopt;
    }
    return ShortForm(systemDir) + L"\\regsvr32.exe";
}

} // namespace

std::wstring RegistrationCommand(const std::wstring& programPath, const std::wstring& controlPath)
{
    std::wstring command;
    AppendQuoted(command, programPath);
    command += L' ';
    AppendQuoted(command, controlPath);
    return command;
}

CFinishDialog::CFinishDialog(ui::CDialog* parent) : ui::CDialog(kFinishTemplate, parent, ui::EnterAndEscape::Ignored) {}

bool CFinishDialog::OnInitDialog()
{
    ui::CDialog::OnInitDialog();
    LoadPageTexts();

    const Product& product = CurrentProduct();
    CheckDlgButton(IDC_RUN, 1);
    if (product.program.empty()) {
        CheckDlgButton(IDC_RUN, 0);
        EnableDlgItem(IDC_RUN, false);
        ShowDlgItem(IDC_RUN, false);
    }
    if (product.registersControl) {
        // The register box is never enabled: the control is always registered.
        CheckDlgButton(IDC_REGISTER, 1);
        EnableDlgItem(IDC_REGISTER, false);
        ShowDlgItem(IDC_REGISTER, true);
    } else {
        CheckDlgButton(IDC_REGISTER, 0);
        ShowDlgItem(IDC_REGISTER, false);
    }
    return true;
}

void CFinishDialog::LoadPageTexts()
{
    SetWindowText(GetCatalogText(catalog_keys::kFinishTitle));
    const FinishTexts& texts = CurrentProduct().finish;
    const auto set = [this](int id, const CatalogKey* text) {
        if (text != nullptr) {
            SetDlgItemText(id, GetCatalogText(*text));
        }
    };
    set(IDC_FINISH_TITLE, texts.title);
    set(IDC_RUN, texts.run);
    set(IDC_REGISTER, texts.reg);
    SetDlgItemText(IDC_PAGE_BACK, GetCatalogText(catalog_keys::kFinishBack));
    SetDlgItemText(ui::kIdOk, GetCatalogText(catalog_keys::kFinishNext));
    SetDlgItemText(ui::kIdCancel, GetCatalogText(catalog_keys::kFinishFinish));
}

bool CFinishDialog::OnCommand(int id, int code)
{
    // "Finish" carries IDCANCEL, so the close box finishes too.
    if (code == ui::kBnClicked && id == ui::kIdCancel) {
        OnBnClickedFinish();
        return true;
    }
    return ui::CDialog::OnCommand(id, code);
}

void CFinishDialog::OnBnClickedFinish()
{
    const bool run = IsDlgButtonChecked(IDC_RUN) != 0;
    const bool reg = IsDlgButtonChecked(IDC_REGISTER) != 0;
    const Product& product = CurrentProduct();
    if (product.registersControl && reg) {
        RegisterBrowserControl();
        platform::System().Pause(product.registrationPause);
    }
    if (!product.program.empty() && run) {
        RunInstalledProgram(product.program);
    }
    OnCancel();
}

void CFinishDialog::RegisterBrowserControl()
{
    // Where the install folder cannot be held there is no run.cmd either.
    if (!InInstallFolder([this](platform::IInstallFolder& folder) { return RegisterIn(folder); })) {
        MessageBox(L"Create run.cmd failed!");
    }
}

bool CFinishDialog::RegisterIn(platform::IInstallFolder& folder)
{
    const std::wstring fileName(kControlFile);
    const std::wstring installDir = g_szInstallDir.Str();
    // Registration runs with the administrator's rights and loads the
    // control, and what lies beside it: a control, or a folder or anything in
    // it, that another account could have put there or may change (a file of
    // theirs a program held open through the copy, a list changed since the
    // take-over through a handle opened before it) is not registered, and
    // run.cmd is not made. Asked here, right before, as things are now.
    const auto othersMayChange = [&folder, &fileName] {
        return folder.OthersMayChange(L"") || folder.OthersMayChange(fileName);
    };
    if (othersMayChange()) {
        return false;
    }
    // The short form keeps the command within the OEM code page and short.
    // Where there is none the long form serves: it is quoted all the same.
    const std::wstring shortDir = ShortForm(installDir);

    UnregisterServerDll(installDir, fileName);
    // The old control's removal may take up to its time limit, long enough for
    // a handle held from before the install to open the folder again: it is
    // asked once more right before run.cmd is made.
    if (othersMayChange()) {
        return false;
    }

    // The command interpreter reads run.cmd in the OEM code page. A command
    // that does not come back from it as exactly these characters (a folder
    // name with a look-alike of a quote or percent sign, or with characters
    // the page lacks) is never written: it would run something else or
    // register nothing while the page reported success.
    std::optional<std::string> command;
    if (const std::optional<std::wstring> program = RegistrationProgram()) {
        command = platform::System().WideToOemExact(RegistrationCommand(*program, shortDir + L"\\" + fileName));
    }
    const std::wstring batchPath = installDir + L"\\" + std::wstring(kBatchFile);
    // A command that does not fit is not written at all: cut short it would
    // name another file. run.cmd is made new in the held folder and put in
    // place by its handle: a name planted there beforehand (a second name of
    // another file) loses only itself.
    const bool fits = command && command->size() + 1 <= kCommandBytes;
    if (!command || batchPath.size() >= platform::kPathCapacity ||
        !folder.ReplaceWithBytes(std::wstring(kBatchFile), std::wstring(kBatchReplacement),
                                 fits ? std::string_view(*command) : std::string_view(), false)) {
        MessageBox(L"Create run.cmd failed!");
        return true; // said
    }

    platform::ExecuteRequest request;
    request.owner = platform::Shell().FindConsoleWindow();
    request.verb = platform::System().OsMajorVersion() == 6 ? L"runas" : L"open";
    // Named by its full path: the shell's search for a bare name does not
    // look in the working folder everywhere.
    request.file = shortDir + L"\\" + std::wstring(kBatchFile);
    request.directory = shortDir;
    request.show = platform::ShowCommand::Hide;
    platform::Shell().Execute(request);
    return true;
}

bool CFinishDialog::UnregisterServerDll(const std::wstring& folder, const std::wstring& fileName)
{
    const std::wstring systemDir = platform::System().SystemDirectory();
    if (systemDir.empty()) {
        return false;
    }
    const std::optional<unsigned long> exitCode = platform::System().RunAndWait(
        systemDir + L"\\regsvr32.exe", L"/u /s \"" + folder + L"\\" + fileName + L"\"", kUnregistrationTimeoutMs);
    return exitCode == 0ul;
}

void CFinishDialog::RunInstalledProgram(std::wstring_view fileName)
{
    platform::ExecuteRequest request;
    request.verb = L"open";
    request.file = g_szInstallDir.Str() + L"\\" + std::wstring(fileName);
    request.show = platform::ShowCommand::ShowNormal;
    // The program runs as whoever is signed in, not with the rights the
    // administrator gave setup: what it opens (a help viewer, a file dialog)
    // must not carry them. Where no desktop shell answers, starting it
    // directly gains nothing only when setup is not elevated itself.
    if (!platform::Shell().ExecuteAsDesktopUser(request) && !platform::System().IsElevated()) {
        platform::Shell().Execute(request);
    }
}
