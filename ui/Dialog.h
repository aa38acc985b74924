#pragma once
// The base of every dialog: a modal dialog on a template, with the handler
// overrides a Windows dialog class has. Handlers run on the user-interface thread,
// called by the backend that owns the window.

#include "ui/Backend.h"
#include "ui/DialogTemplate.h"
#include "ui/Messages.h"

#include <string>
#include <string_view>

namespace ui {

// Whether Enter and Escape confirm and dismiss the dialog as usual, or do
// nothing, so that only its buttons and close box end it. Every dialog of the
// setup program ignores them, and so do the uninstaller's main, progress and
// finish dialogs.
enum class EnterAndEscape {
    Standard,
    Ignored,
};

class CDialog {
public:
    explicit CDialog(const DialogTemplate& tmpl, CDialog* parent = nullptr,
                     EnterAndEscape keys = EnterAndEscape::Standard);
    virtual ~CDialog();
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    // Builds the window anew from the template and runs it until EndDialog.
    int DoModal();
    void EndDialog(int result);

    const DialogTemplate& Template() const { return m_template; }
    bool IsOpen() const { return m_window != nullptr; }

    // Window helpers; valid while the dialog is open.
    void SetWindowText(std::wstring_view text);
    std::wstring GetWindowText() const;
    void ShowWindow(bool show);
    bool IsWindowVisible() const;
    bool IsIconic() const;
    Size GetClientSize() const;
    void SetIcon(IconHandle icon, bool big);
    void SetDlgItemText(int id, std::wstring_view text);
    std::wstring GetDlgItemText(int id) const;
    void ShowDlgItem(int id, bool show);
    void EnableDlgItem(int id, bool enable);
    void CheckDlgButton(int id, int state);
    int IsDlgButtonChecked(int id) const;
    void SetTimer(unsigned id, unsigned milliseconds);
    void KillTimer(unsigned id);
    IDialogWindow& Window() const;

    // A message box owned by this dialog; caption empty means the program's name.
    int MessageBox(std::wstring_view text, std::wstring_view caption = {}, unsigned type = kMbOk);

    // Entry points for backends.
    void Attach(IDialogWindow* window) { m_window = window; }
    bool HandlePreTranslate(const Message& msg) { return PreTranslateMessage(msg); }
    bool HandleInitDialog() { return OnInitDialog(); }
    void HandleCommand(int id, int code) { OnCommand(id, code); }
    void HandleTimer(unsigned id) { OnTimer(id); }
    bool HandleSysCommand(unsigned id) { return OnSysCommand(id); }
    bool HandlePaint(IPaintContext& dc) { return OnPaint(dc); }
    IconHandle HandleQueryDragIcon() { return OnQueryDragIcon(); }
    void HandleDestroy() { OnDestroy(); }

protected:
    // Binds member controls to the window's controls; called by OnInitDialog.
    virtual void DoDataExchange();
    // True swallows the message before the dialog sees it: the base swallows
    // Enter and Escape where the dialog ignores them.
    virtual bool PreTranslateMessage(const Message& msg);
    virtual bool OnInitDialog();
    // The message map: true when the command was handled. The base sends the
    // standard buttons to OnOK and OnCancel.
    virtual bool OnCommand(int id, int code);
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnTimer(unsigned id);
    // False leaves the command to the system (close box, minimise, ...).
    virtual bool OnSysCommand(unsigned id);
    // False leaves painting to the system.
    virtual bool OnPaint(IPaintContext& dc);
    virtual IconHandle OnQueryDragIcon();
    virtual void OnDestroy();

private:
    const DialogTemplate& m_template;
    CDialog* m_parent;
    EnterAndEscape m_keys;
    IDialogWindow* m_window = nullptr;
};

// A message box owned by the active dialog, captioned with the program's name.
int AppMessageBox(std::wstring_view text, unsigned type = kMbOk);

// The program's file name without folder and extension.
std::wstring ApplicationName();

} // namespace ui
