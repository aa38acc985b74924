/*
 * Drives one link object through its steps and gathers refusals instead of stopping at them. The
 * desktop and Start-menu variants look up their folder, build the link path and hand over to
 * CreateShortcut, passing its report back unchanged.
 */
#include "shell/Shortcuts.h"

#include "platform/Machine.h"
#include "shell/SpecialFolders.h"

#include <memory>

ShortcutReport CreateShortcut(const std::wstring& target, const std::wstring& linkFile,
                              const std::wstring& workingFolder)
{
    ShortcutReport report;
    std::unique_ptr<platform::IShellLinkObject> link;
    report.result = platform::Shell().CreateShellLink(link);
    // Without a link object there is nothing to call, so this returns the creation error with
    // failedSteps empty.
    if (!report.Saved()) {
        return report;
    }
    const auto step = [&report](ShortcutStep which, platform::HResult result) {
        if (!platform::Succeeded(result)) {
            report.failedSteps.push_back(which);
        }
    };
    step(ShortcutStep::SetPath, link->SetPath(target));
    step(ShortcutStep::SetDescription, link->SetDescription(workingFolder));
    step(ShortcutStep::SetWorkingDirectory, link->SetWorkingDirectory(workingFolder));
    // Replaces the creation result, so Saved() depends on the save alone: a refused SetPath
    // followed by a good save gives failedSteps {SetPath} and Saved() true.
    report.result = link->Save(linkFile);
    step(ShortcutStep::Save, report.result);
    return report;
}

std::optional<ShortcutReport> CreateDesktopShortcut(std::wstring_view name, std::wstring_view target,
                                                    const std::wstring& workingFolder)
{
    std::wstring desktop;
    if (!GetDesktopFolder(desktop)) {
        return std::nullopt;
    }
    return CreateShortcut(std::wstring(target), desktop + std::wstring(name), workingFolder);
}

std::optional<ShortcutReport> CreateProgramsShortcut(std::wstring_view subFolder, std::wstring_view name,
                                                     std::wstring_view target, const std::wstring& workingFolder)
{
    std::wstring programs;
    if (!GetProgramsFolder(programs)) {
        return std::nullopt;
    }
    // No separator goes between subFolder and name: "DVR\DVR" and "\dvr.lnk" end in
    // "\DVR\DVR\dvr.lnk".
    const std::wstring linkFile = programs + L"\\" + std::wstring(subFolder) + std::wstring(name);
    return CreateShortcut(std::wstring(target), linkFile, workingFolder);
}
