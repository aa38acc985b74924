#pragma once
// The work after the pages, step by step, for any product: its payload folder
// already unpacked on the simulated disk below C:\Temp\SETUP\data\, the
// destination and the language chosen, COM started as the running program has
// it. A test lists the product's files, loads the list through the main menu
// and calls one step (a copy, the shortcuts, the configuration) directly.

#include "setup/InstallState.h"
#include "setup/MainMenuDialog.h"
#include "support/SetupWorld.h"

#include <string>

namespace testing_support {

// What a product's steps start from.
struct StepProduct {
    int kind;                 // kProductRecorder ...
    const wchar_t* folder;    // the payload folder below the data folder: "dvr"
    const wchar_t* installTo; // the chosen destination: "C:\dvr"
    const wchar_t* language;  // the chosen language's name: "English"
};

class StepWorld : public SetupWorld {
protected:
    static constexpr const wchar_t* kPayload = L"C:\\Temp\\SETUP\\data\\";

    explicit StepWorld(const StepProduct& product) : folder_(product.folder)
    {
        g_szPayloadDir = kPayload;
        g_szInstallDir = product.installTo;
        g_szLanguageName = product.language;
        g_nProductKind = product.kind;
        machine.system.StartCom(); // as the started program has it
    }

    // Writes the product's file list and loads it as the main menu does.
    void List(const std::string& lines)
    {
        machine.files.AddFile(std::wstring(kPayload) + folder_ + L"\\file", lines);
        ASSERT_NE(menu.LoadFileList(), 0);
    }

    CSetupDlg menu;

private:
    std::wstring folder_;
};

} // namespace testing_support
