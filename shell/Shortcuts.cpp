#include "shell/Shortcuts.h"

#include "platform/Machine.h"
#include "shell/SpecialFolders.h"
#include "ui/Dialog.h"

#include <memory>

platform::HResult CreateShortcut(const std::wstring& target, const std::wstring& linkFile,
                                 const std::wstring& workingFolder)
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
    if (!platform::Succeeded(link->SetDescription(workingFolder))) {
        ui::AppMessageBox(L"SetDescription failed!");
    }
    if (!platform::Succeeded(link->SetWorkingDirectory(workingFolder))) {
        ui::AppMessageBox(L"SetWorkingDirectory failed!");
    }
    const platform::HResult saved = link->Save(linkFile);
    if (!platform::Succeeded(saved)) {
        ui::AppMessageBox(L"Save failed!");
    }
    return saved;
}

bool CreateDesktopShortcut(std::wstring_view name, std::wstring_view target, const std::wstring& workingFolder)
{
    std::wstring desktop;
    if (!GetDesktopFolder(desktop)) {
        return false;
    }
    return platform::Succeeded(CreateShortcut(std::wstring(target), desktop + std::wstring(name), workingFolder));
}

bool CreateProgramsShortcut(std::wstring_view subFolder, std::wstring_view name, std::wstring_view target,
                            const std::wstring& workingFolder)
{
    std::wstring programs;
    if (!GetProgramsFolder(programs)) {
        return false;
    }
    const std::wstring linkFile = programs + L"\\" + std::wstring(subFolder) + std::wstring(name);
    return platform::Succeeded(CreateShortcut(std::wstring(target), linkFile, workingFolder));
}
