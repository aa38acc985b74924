#include "uninstall/AboutDialog.h"

#include "uninstall/Templates.h"

namespace uninstall {

// A plain about box: unlike the program's other dialogs it keeps the standard
// keys, so Enter and Escape close it like its OK button.
CAboutDlg::CAboutDlg(ui::CDialog* parent) : ui::CDialog(kAboutTemplate, parent) {}

} // namespace uninstall
