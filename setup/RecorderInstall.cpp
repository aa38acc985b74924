// The recorder's installation sequence: destination and record drive pages,
// the paced copy page, then folders, files, configuration and shortcuts, and
// the finish page.

#include "setup/RecorderInstall.h"

#include "setup/InstallCopy.h"
#include "setup/InstallFileChecks.h"
#include "setup/InstallShortcuts.h"
#include "setup/InstallState.h"
#include "setup/Products.h"
#include "setup/IniFile.h"
#include "shell/FolderCreation.h"

#include <array>
#include <string_view>

namespace {

// Below the destination folder, in the order they are made after it.
constexpr std::array<std::wstring_view, 7> kRecorderFolders = {
    L"bmp", L"picture", L"alarm picture", L"driver", L"help", L"language", L"backup",
};

constexpr const Product& kRecorder = kProducts[kProductRecorder];
constexpr const Product& kBrowserControl = kProducts[kProductBrowserControl];

// The browser control's files, copied beside the recorder after its list.
constexpr std::array<std::wstring_view, 3> kBrowserControlFiles = {kControlFile, L"orvanta.exe", L"index.htm"};

// The recorder numbers its languages in its own way, and ships one help file per
// language; names are compared exactly, English is what matches nothing.
struct RecorderLanguage {
    std::wstring_view displayName;
    std::wstring_view configValue;
    std::wstring_view helpFile;
};
constexpr std::array<RecorderLanguage, 3> kRecorderLanguages = {{
    {L"Portuguese", L"3", L"portuguese.chm"},
    {L"Simplified Chinese", L"1", L"sim_chinese.chm"},
    {L"Traditional Chinese", L"2", L"tra_chinese.chm"},
}};
constexpr RecorderLanguage kEnglish = {L"English", L"0", L"english.chm"};

const RecorderLanguage& ChosenRecorderLanguage()
{
    for (const RecorderLanguage& language : kRecorderLanguages) {
        if (g_szLanguageName.View() == language.displayName) {
            return language;
        }
    }
    return kEnglish;
}

constexpr std::wstring_view kConfigFile = L"config";

// Named by the install itself, beside what the file list brings; the
// registration command is written there by the finish page.
constexpr std::array<std::wstring_view, 4> kRecorderOwnFiles = {kConfigFile, kRecorder.program, kUninstaller,
                                                                L"run.cmd"};

} // namespace

InstallDepth RecorderDepth(const std::vector<std::wstring>& files, int count)
{
    InstallDepth depth;
    for (const std::wstring_view name : kRecorderFolders) {
        depth.AddFolder(name);
    }
    for (const std::wstring_view name : kRecorderOwnFiles) {
        depth.AddFile(name);
    }
    for (const std::wstring_view name : kBrowserControlFiles) {
        depth.AddFile(name);
    }
    depth.AddFile(ChosenRecorderLanguage().helpFile);
    depth.AddListedFiles(files, count);
    return depth;
}

void CreateRecorderFolders()
{
    EnsureFolder(g_szInstallDir.Str());
    for (const std::wstring_view name : kRecorderFolders) {
        if (const auto folder = InstallPath(name)) {
            EnsureFolder(*folder);
        }
    }
}

std::vector<std::wstring> CopyRecorderFiles(const std::vector<std::wstring>& files, int count)
{
    std::vector<std::wstring> failed = CopyListedFiles(files, count, kRecorder.payloadFolder);
    for (const std::wstring_view name : kBrowserControlFiles) {
        const auto source = LanguagePayloadPath(kBrowserControl.payloadFolder, name);
        const auto target = InstallPath(name);
        if (source && target && !CopyInstallFile(*source, *target)) {
            failed.push_back(*target);
        }
    }
    return failed;
}

std::vector<std::wstring> RecorderTargets(const std::vector<std::wstring>& files, int count)
{
    std::vector<std::wstring> targets = ListedTargets(files, count, kRecorder.payloadFolder);
    for (const std::wstring_view name : kBrowserControlFiles) {
        if (const auto target = InstallPath(name)) {
            targets.push_back(*target);
        }
    }
    return targets;
}

void WriteRecorderConfig()
{
    const auto config = InstallPath(kConfigFile);
    if (!config) {
        return;
    }
    // A value that names a folder is left out when that folder's path would not
    // fit: the recorder would record into a place that was never made.
    const auto writePath = [&config](std::wstring_view section, std::wstring_view key, std::wstring_view name) {
        if (const auto path = InstallPath(name)) {
            WriteProfileString(*config, section, key, *path);
        }
    };
    WriteProfileString(*config, L"VIDEOFORMAT", L"vformat", g_nVideoFormat == 1 ? L"1" : L"0");
    writePath(L"RECORD", L"picture", L"picture");
    writePath(L"BACKUP", L"path", L"backup\\");
    WriteProfileString(*config, L"LANGUAGE", L"lang", ChosenRecorderLanguage().configValue);
    WriteProfileString(*config, L"SYSTEM", L"path", g_szRecordDrives.View());
}

void CreateRecorderShortcuts()
{
    CreateProductShortcuts(kProducts[kProductRecorder], ChosenRecorderLanguage().helpFile);
}

SequenceEnd InstallRecorder(const std::vector<std::wstring>& files, int count, const InstallPages& pages)
{
    pages.dir.SetInstallDepth(RecorderDepth(files, count));
    if (const auto end = RunInstallPages(pages, true)) {
        return *end;
    }
    if (!ConfirmTargetsFree(RecorderTargets(files, count))) {
        return SequenceEnd::BackToMenu;
    }
    CreateRecorderFolders();
    const std::vector<std::wstring> failed = CopyRecorderFiles(files, count);
    WriteRecorderConfig();
    CreateRecorderShortcuts();
    if (ReportFilesNotInstalled(failed)) {
        return SequenceEnd::BackToMenu; // nothing is started or registered
    }
    pages.finish.DoModal();
    return SequenceEnd::Finished;
}
