#pragma once
// The finish page of every install. "Finish" registers the browser control
// from the install folder (recorder and browser control) and starts the
// installed program when the run box is ticked (recorder and client), without
// waiting for either.

#include "platform/Machine.h"
#include "ui/Dialog.h"

#include <string>
#include <string_view>

class CFinishDialog : public ui::CDialog {
public:
    explicit CFinishDialog(ui::CDialog* parent = nullptr);

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;

    void OnBnClickedFinish();

private:
    void LoadPageTexts();
    // Unregisters the control found in the held install folder, writes
    // "run.cmd" there with the registration command and has the shell run it
    // elevated; a control anybody but the administrators may change is left
    // alone.
    void RegisterBrowserControl();
    // The registration in the held folder; false when it was refused there
    // without a word (the caller says so).
    bool RegisterIn(platform::IInstallFolder& folder);
    // regsvr32 /u /s on the control, in a process of its own: setup loads no
    // installed file into itself. True when it ran and reported success.
    bool UnregisterServerDll(const std::wstring& folder, const std::wstring& fileName);
    // Starts the program as the signed-in user, through the desktop's shell;
    // without one, directly only when setup itself is not elevated.
    void RunInstalledProgram(std::wstring_view fileName);
};

// The one line of "run.cmd": the registration program `programPath` and the
// control `controlPath`, each quoted with every '%' doubled so that the
// command interpreter expands nothing, one blank between them.
std::wstring RegistrationCommand(const std::wstring& programPath, const std::wstring& controlPath);
