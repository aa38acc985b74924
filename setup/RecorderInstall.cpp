// The recorder's installation sequence: destination and record drive pages,
// the paced copy page, then folders, files, configuration and shortcuts, and
// the finish page.

#include "setup/RecorderInstall.h"

#include "setup/InstallCopy.h"
#include "setup/InstallSequence.h"
#include "setup/InstallFolder.h"
#include "setup/InstallShortcuts.h"
#include "setup/InstallState.h"
#include "setup/Products.h"
#include "setup/IniFile.h"

#include <array>
#include <string_view>

namespace {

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

// Named by the install itself, beside what the file list brings; the
// registration command is written there by the finish page.
constexpr std::array<std::wstring_view, 4> kRecorderOwnFiles = {kRecorderConfigFile, kRecorder.program, kUninstaller,
                                                                L"run.cmd"};

} // namespace

InstallDepth RecorderDepth(const std::vector<std::wstring>& files, int count)
{
    InstallDepth depth;
    for (const RecorderFolder& folder : kRecorderFolders) {
        depth.AddFolder(folder.name);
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
    for (const RecorderFolder& folder : kRecorderFolders) {
        if (InstallPath(folder.name)) {
            CreateInstallSubFolder(folder.name, folder.recorderData);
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

bool WriteRecorderConfig()
{
    const auto config = InstallPath(kRecorderConfigFile);
    if (!config) {
        return false;
    }
    const std::wstring name(kRecorderConfigFile);
    return InInstallFolder([&](platform::IInstallFolder& folder) {
        // The recorder's own settings in the file stay. A config that is a
        // link or a second name of another file is not read: what it leads to
        // is not the recorder's, and its name gets a file of its own. One that
        // cannot be read is left as it is: rewriting it would lose them.
        std::string text;
        const platform::ReadOutcome read = folder.Read(name, text);
        if (read == platform::ReadOutcome::Failed) {
            return false;
        }
        if (read != platform::ReadOutcome::Read) {
            text.clear();
        }
        const auto set = [&text](std::wstring_view section, std::wstring_view key, std::wstring_view value) {
            text = WithProfileString(text, section, key, value);
        };
        // A value that names a folder is left out when that folder's path would
        // not fit: the recorder would record into a place that was never made.
        const auto setPath = [&set](std::wstring_view section, std::wstring_view key, std::wstring_view folderName) {
            if (const auto path = InstallPath(folderName)) {
                set(section, key, *path);
            }
        };
        set(L"VIDEOFORMAT", L"vformat", g_nVideoFormat == 1 ? L"1" : L"0");
        setPath(L"RECORD", L"picture", L"picture");
        setPath(L"BACKUP", L"path", L"backup\\");
        set(L"LANGUAGE", L"lang", ChosenRecorderLanguage().configValue);
        set(L"SYSTEM", L"path", g_szRecordDrives.View());
        // The whole text goes into a new file beside it, which takes its place
        // once it is whole; Users may change it, as the recorder writes it.
        return folder.ReplaceWithBytes(name, ProfileReplacementPath(name), text, true);
    });
}

void CreateRecorderShortcuts()
{
    CreateProductShortcuts(kProducts[kProductRecorder], ChosenRecorderLanguage().helpFile);
}

SequenceEnd InstallRecorder(const std::vector<std::wstring>& files, int count, const InstallPages& pages)
{
    return RunInstallSequence(
        pages, true, RecorderDepth(files, count), [&] { return RecorderTargets(files, count); },
        [&] {
            CreateRecorderFolders();
            std::vector<std::wstring> failed = CopyRecorderFiles(files, count);
            // Without it the recorder would start without the choices of the pages:
            // it is named like a file that could not be copied.
            if (!WriteRecorderConfig()) {
                failed.push_back(g_szInstallDir.Str() + L"\\" + std::wstring(kRecorderConfigFile));
            }
            CreateRecorderShortcuts();
            return failed;
        });
}
