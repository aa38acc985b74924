#include "shell/Shortcuts.h"

#include "platform/Machine.h"
#include "setup/InstallState.h"
#include "shell/SpecialFolders.h"
#include "ui/Dialog.h"

#include <memory>

platform::HResult CreateShortcut(const std::wstring& target, const std::wstring& linkFile)
{
    std::unique_ptr<platform::IShellLinkObject> link;
    const platform::HResult created = platform::Shell().CreateShellLink(link);
    if (!platform::Succeeded(created)) {
        return created;
    }
    // These messages are for the vendor's support, not translated: they name
    // the step of the link object that refused.
    if (!platform::Succeeded(link->SetPath(target))) {
        ui::AppMessageBox(L"SetPath failed!");
    }
    const std::wstring installDir = g_szInstallDir.Str();
    if (!platform::Succeeded(link->SetDescription(installDir))) {
        ui::AppMessageBox(L"SetDescription failed!");
    }
    if (!platform::Succeeded(link->SetWorkingDirectory(installDir))) {
        ui::AppMessageBox(L"SetWorkingDirectory failed!");
    }
    const platform::HResult saved = link->Save(linkFile);
    if (!platform::Succeeded(saved)) {
        ui::AppMessageBox(L"Save failed!");
    }
    return saved;
}

bool CreateDesktopShortcut(std::wstring_view name, std::wstring_view target)
{
    std::wstring desktop;
    if (!GetDesktopFolder(desktop)) {
        return false;
    }
    return platform::Succeeded(CreateShortcut(std::wstring(target), desktop + std::wstring(name)));
}

bool CreateProgramsShortcut(std::wstring_view subFolder, std::wstring_view name, std::wstring_view target)
{
    std::wstring programs;
    if (!GetProgramsFolder(programs)) {
        return false;
    }
    const std::wstring linkFile = programs + L"\\" + std::wstring(subFolder) + std::wstring(name);
    return platform::Succeeded(CreateShortcut(std::wstring(target), linkFile));
}
