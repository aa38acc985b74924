#include "ui/MainDialog.h"

namespace ui {

CMainDialog::CMainDialog(const DialogTemplate& tmpl, CDialog* parent, int iconId, std::wstring_view aboutItem)
    : CDialog(tmpl, parent, EnterAndEscape::Ignored), m_hIcon(Backend().LoadIconResource(iconId, false)),
      m_aboutItem(aboutItem)
{
}

bool CMainDialog::OnInitDialog()
{
    CDialog::OnInitDialog();

    if (Window().HasSystemMenu() && !m_aboutItem.empty()) {
        Window().AppendSystemMenuItem(kAboutBoxCommand, m_aboutItem);
    }
    SetIcon(m_hIcon, true);
    SetIcon(m_hIcon, false);
    return true;
}

bool CMainDialog::OnSysCommand(unsigned id)
{
    // The mask drops the low four bits, so 0x0012 still matches 0x0010.
    if ((id & 0xFFF0) == kAboutBoxCommand) {
        OnAboutBox();
        return true;
    }
    return CDialog::OnSysCommand(id);
}

bool CMainDialog::OnPaint(IPaintContext& dc)
{
    if (!IsIconic()) {
        return CDialog::OnPaint(dc);
    }
    // As the system shows a minimised window: the icon centred on the erased
    // background.
    dc.IconEraseBackground();
    const Size iconSize = Backend().IconSize();
    const Size client = GetClientSize();
    // Adding 1 rounds an odd margin up: a client width of 37 and an icon width of 32 give x = 3.
    dc.DrawIcon((client.cx - iconSize.cx + 1) / 2, (client.cy - iconSize.cy + 1) / 2, m_hIcon);
    return true;
}

} // namespace ui
