#pragma once
// The uninstaller's last dialog: it reports success, whatever the removal did,
// until the user presses "Finish". (The setup program's finish page is another
// dialog; the two programs never link together.)

#include "ui/Dialog.h"

namespace uninstall {

class CFinishDialog : public ui::CDialog {
public:
    CFinishDialog();

protected:
    bool OnInitDialog() override;
};

} // namespace uninstall
