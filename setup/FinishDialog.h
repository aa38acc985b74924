#pragma once
// The finish page of every install. "Finish" registers the browser control
// from the install folder (recorder and browser control) and starts the
// installed program when the run box is ticked (recorder and client), without
// waiting for either.

#include "ui/Dialog.h"

#include <string>
#include <string_view>

class CFinishDialog : public ui::CDialog {
public:
    explicit CFinishDialog(ui::CDialog* parent = nullptr);

protected:
    bool PreTranslateMessage(const ui::Message& msg) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;

    void OnBnClickedFinish();

private:
    void LoadPageTexts();
    // Unregisters the control found in the install folder, writes "run.cmd"
    // with the registration command and has the shell run it.
    void RegisterBrowserControl();
    // True when the library loads, has the export and reports success.
    bool UnregisterServerDll(const std::wstring& folder, const std::wstring& fileName);
    void RunInstalledProgram(std::wstring_view fileName);
};

// The one line of "run.cmd": the registration program `programPath` and the
// control `controlPath`, each quoted with every '%' doubled so that the
// command interpreter expands nothing, one blank between them.
std::wstring RegistrationCommand(const std::wstring& programPath, const std::wstring& controlPath);
