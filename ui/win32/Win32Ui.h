#pragma once
// The real window system: each DoModal creates the dialog from its in-memory
// template and runs a modal loop of its own, so the dialog's PreTranslateMessage
// sees every message before the dialog manager does.

#include "ui/Backend.h"

#include <thread>
#include <vector>

namespace ui::win32 {

class Win32Window;

class Win32Ui : public IUiBackend {
public:
    void InitCommonControls() override;
    int RunModal(CDialog& dialog, const DialogTemplate& tmpl, CDialog* owner) override;
    int ShowMessageBox(CDialog* owner, std::wstring_view text, std::wstring_view caption, unsigned type) override;
    IconHandle LoadIconResource(int resourceId, bool small) override;
    Size IconSize() override;
    ColorRef GetSysColor(int index) override;

private:
    void* OwnerWindow(CDialog* owner) const;

    std::vector<Win32Window*> m_stack; // the modal dialogs open now, bottom first
    // The thread that runs the dialogs; made on it, at the program's start.
    const std::thread::id m_uiThread = std::this_thread::get_id();
};

} // namespace ui::win32
