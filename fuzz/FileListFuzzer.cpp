// The products' file lists on any bytes, through both programs that act on
// them: the install copy (the payload's list, from the payload folder into the
// destination) and the uninstaller's deletion (the installed list, in the
// installation folder). Every line either rule accepts must resolve, as Windows
// reads the path, below its folder; every change either program makes lies
// below its folder, and nothing is read from outside the payload.

#include "FuzzWorld.h"
#include "platform/TextLines.h"
#include "platform/PathRules.h"
#include "setup/InstallCopy.h"
#include "uninstall/UninstallDialog.h"
#include "uninstall/UninstallState.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

const std::wstring kPayload = L"C:\\Users\\Ana\\AppData\\Local\\Temp\\SETUP\\";
const std::wstring kPayloadFiles = kPayload + L"dvr";
const std::wstring kDestination = L"C:\\Program Files\\DVR";
const std::wstring kInstalled = L"C:\\dvr\\";

// What lies around the folders, for a line that climbs out to find.
const wchar_t* const kBystanders[] = {
    L"C:\\Windows\\system32\\drivers\\etc\\hosts",
    L"C:\\Program Files\\DVR2\\dvr.exe",
    L"C:\\dvr2\\dvr.exe",
    L"C:\\boot.ini",
    L"C:\\Users\\Ana\\AppData\\Local\\Temp\\secret.txt",
};

// Files the payload and the installation hold, so that usual lines act.
const wchar_t* const kListed[] = {L"dvr.exe", L"bmp\\record.bmp", L"help\\english.htm", L"file"};

void Populate(platform::sim::SimFileSystem& disk, const std::string& list)
{
    for (const wchar_t* bystander : kBystanders) {
        disk.AddFile(bystander, "bystander");
    }
    disk.AddFolder(kDestination);
    for (const wchar_t* name : kListed) {
        disk.AddFile(platform::PathBelow(kPayloadFiles, name), "payload");
        disk.AddFile(kInstalled + name, "installed");
    }
    disk.AddFile(kPayloadFiles + L"\\file", list);
    disk.AddFile(kInstalled + L"file", list);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string list(reinterpret_cast<const char*>(data), size);
    fuzz::World world;
    world.machine.system.codePage = !list.empty() && (list[0] & 1) != 0 ? 65001 : 1252;
    Populate(world.machine.files, list);
    platform::sim::FileRecorder& files = world.machine.recorder;

    const auto lines = platform::ReadTextLines(kInstalled + L"file");
    fuzz::Require(lines.has_value(), "a list that is there reads");
    for (const std::wstring& line : *lines) {
        fuzz::Require(line.find(L'\n') == std::wstring::npos, "a line holds no line end");
        fuzz::Tally::Add("lines");
        if (!fuzz::LiesBelow(kInstalled + line, kInstalled)) {
            fuzz::Tally::Add("lines_leading_out");
        }
        if (platform::EntryStaysInside(line)) {
            fuzz::Require(fuzz::LiesBelow(kInstalled + line, kInstalled),
                          "a line the uninstaller accepts stays inside");
        }
        if (const auto levels = platform::SafeEntryLevels(kDestination, line)) {
            fuzz::Require(fuzz::LiesBelow(levels->back(), kDestination), "a line the install accepts stays inside");
        }
    }

    // The install copy of the recorder's files.
    g_szPayloadDir = kPayload;
    g_szInstallDir = kDestination;
    files.changes.clear();
    files.reads.clear();
    CopyListedFiles(*lines, static_cast<int>(lines->size()), L"dvr");
    for (const platform::sim::FileChange& change : files.changes) {
        fuzz::Require(fuzz::LiesBelow(change.path, kDestination), "the install copy writes only below the destination");
    }
    fuzz::Tally::Add("install_writes_checked", files.changes.size());
    for (const std::wstring& path : files.reads) {
        fuzz::Require(fuzz::LiesBelow(path, kPayloadFiles), "the install copy reads only from the payload");
    }

    // The uninstaller's deletion of the listed files.
    uninstall::ResetUninstallState();
    uninstall::g_szAppRunPath = kInstalled;
    files.changes.clear();
    uninstall::CUninstallDlg dialog;
    fuzz::Require(dialog.LoadFileList(), "the installed list loads");
    dialog.DeleteListedFiles();
    for (const platform::sim::FileChange& change : files.changes) {
        fuzz::Require(fuzz::LiesBelow(change.path, kInstalled), "the uninstaller deletes only below its folder");
    }
    fuzz::Tally::Add("uninstall_changes_checked", files.changes.size());
    for (const wchar_t* bystander : kBystanders) {
        fuzz::Require(world.machine.files.Contents(bystander) == std::string("bystander"),
                      "nothing outside the folders changes");
    }
    return 0;
}
