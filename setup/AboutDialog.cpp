#include "setup/AboutDialog.h"

#include "setup/Templates.h"

CAboutDlg::CAboutDlg(ui::CDialog* parent) : ui::CDialog(kAboutTemplate, parent, ui::EnterAndEscape::Ignored) {}
