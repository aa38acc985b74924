#include "ui/Dialog.h"

#include "platform/Machine.h"

#include <cstdlib>

namespace ui {

namespace {
// Not owned: the installed backend has to stay alive for as long as Backend() may hand it out.
IUiBackend* g_backend = nullptr;
}

IUiBackend& Backend()
{
    if (g_backend == nullptr) {
        std::abort(); // a program or test that chose no backend is a build fault
    }
    return *g_backend;
}

void SetBackend(IUiBackend* backend) { g_backend = backend; }

CDialog::CDialog(const DialogTemplate& tmpl, CDialog* parent, EnterAndEscape keys)
    : m_template(tmpl), m_parent(parent), m_keys(keys)
{
}

CDialog::~CDialog() = default;

int CDialog::DoModal() { return Backend().RunModal(*this, m_template, m_parent); }

void CDialog::EndDialog(int result)
{
    // Without a window the call does nothing, whereas the helpers that go through Window() abort.
    if (m_window != nullptr) {
        m_window->EndModal(result);
    }
}

IDialogWindow& CDialog::Window() const
{
    if (m_window == nullptr) {
        std::abort(); // touching a closed dialog's window is a programming fault
    }
    return *m_window;
}

void CDialog::SetWindowText(std::wstring_view text) { Window().SetCaption(text); }
std::wstring CDialog::GetWindowText() const { return Window().Caption(); }
void CDialog::ShowWindow(bool show) { Window().Show(show); }
bool CDialog::IsWindowVisible() const { return Window().IsVisible(); }
bool CDialog::IsIconic() const { return Window().IsMinimized(); }
Size CDialog::GetClientSize() const { return Window().ClientSize(); }
void CDialog::SetIcon(IconHandle icon, bool big) { Window().SetIcon(icon, big); }
void CDialog::SetDlgItemText(int id, std::wstring_view text) { Window().SetItemText(id, text); }
std::wstring CDialog::GetDlgItemText(int id) const { return Window().ItemText(id); }
void CDialog::ShowDlgItem(int id, bool show) { Window().ShowItem(id, show); }
void CDialog::EnableDlgItem(int id, bool enable) { Window().EnableItem(id, enable); }
void CDialog::CheckDlgButton(int id, int state) { Window().SetCheck(id, state); }
int CDialog::IsDlgButtonChecked(int id) const { return Window().Check(id); }
void CDialog::SetTimer(unsigned id, unsigned milliseconds) { Window().SetTimer(id, milliseconds); }
void CDialog::KillTimer(unsigned id) { Window().KillTimer(id); }

int CDialog::MessageBox(std::wstring_view text, std::wstring_view caption, unsigned type)
{
    const std::wstring title = caption.empty() ? ApplicationName() : std::wstring(caption);
    return Backend().ShowMessageBox(this, text, title, type);
}

bool CDialog::PreTranslateMessage(const Message& msg)
{
    return m_keys == EnterAndEscape::Ignored && msg.message == kWmKeyDown &&
           (msg.wParam == kVkReturn || msg.wParam == kVkEscape);
}

void CDialog::DoDataExchange() {}

bool CDialog::OnInitDialog()
{
    // An override that skips this base method also skips the binding of member controls;
    // CMainDialog calls it first for that reason.
    DoDataExchange();
    return true;
}

bool CDialog::OnCommand(int id, int code)
{
    // The code is checked before the id, so a kCbnSelChange from a control whose id is 1 or 2
    // cannot close the dialog.
    if (code != kBnClicked) {
        return false;
    }
    if (id == kIdOk) {
        OnOK();
        return true;
    }
    if (id == kIdCancel) {
        OnCancel();
        return true;
    }
    return false;
}

void CDialog::OnOK() { EndDialog(kIdOk); }
void CDialog::OnCancel() { EndDialog(kIdCancel); }
void CDialog::OnTimer(unsigned) {}
bool CDialog::OnSysCommand(unsigned) { return false; }
bool CDialog::OnPaint(IPaintContext&) { return false; }
IconHandle CDialog::OnQueryDragIcon() { return {}; }
void CDialog::OnDestroy() {}

int AppMessageBox(std::wstring_view text, unsigned type)
{
    return Backend().ShowMessageBox(nullptr, text, ApplicationName(), type);
}

std::wstring ApplicationName()
{
    const std::wstring path = platform::System().ModulePath();
    // Either separator may come last. When none is found, the whole path is already the file name.
    const auto slash = path.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    const auto dot = name.find_last_of(L'.');
    // Only the last extension goes, and a leading dot is kept: "setup.v2.exe" gives "setup.v2",
    // while ".setup" stays whole because its dot is at position 0.
    if (dot != std::wstring::npos && dot > 0) {
        name.erase(dot);
    }
    return name;
}

} // namespace ui
