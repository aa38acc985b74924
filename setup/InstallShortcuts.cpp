#include "setup/InstallShortcuts.h"

#include "setup/InstallCopy.h"
#include "setup/InstallState.h"
#include "setup/ShortcutMessages.h"
#include "shell/FolderCreation.h"
#include "shell/Shortcuts.h"
#include "shell/SpecialFolders.h"

#include <string>

namespace {

std::wstring_view TargetName(const Product& product, ShortcutTarget target, std::wstring_view helpFile)
{
    switch (target) {
    case ShortcutTarget::Program:
        return product.program;
    case ShortcutTarget::HelpFile:
        return helpFile;
    case ShortcutTarget::Uninstaller:
        return kUninstaller;
    }
    // Reached only by a value outside the enumeration; the program is the fallback.
    return product.program;
}

} // namespace

void CreateProductShortcuts(const Product& product, std::wstring_view helpFile)
{
    const std::wstring folder = g_szInstallDir.Str();
    if (!product.shortcuts.desktop.empty()) {
        if (const auto program = InstallPath(product.program)) {
            ShowShortcutFailures(CreateDesktopShortcut(product.shortcuts.desktop, *program, folder));
        }
    }
    if (product.shortcuts.startMenuFolder.empty()) {
        return;
    }
    // Without a Programs folder there is no place for the Start-menu folder; a
    // bare "\DVR\DVR" would land in the root of the current drive.
    std::wstring programs;
    if (!GetProgramsFolder(programs)) {
        return;
    }
    CreateFolderPath(programs + L"\\" + std::wstring(product.shortcuts.startMenuFolder));
    for (const ShortcutEntry& entry : product.shortcuts.startMenu) {
        if (entry.name.empty()) {
            break;
        }
        if (const auto target = InstallPath(TargetName(product, entry.target, helpFile))) {
            ShowShortcutFailures(
                CreateProgramsShortcut(product.shortcuts.startMenuFolder, entry.name, *target, folder));
        }
    }
}
