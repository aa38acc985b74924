// The removal of a recorder installation: what goes (the four shortcuts, the
// listed files, the emptied sub-folders), what stays, and the lines, links and
// missing folders that must not lead the uninstaller anywhere else.

#include "support/UninstallWorld.h"
#include "uninstall/AppRunPath.h"
#include "uninstall/UninstallDialog.h"

namespace {

using testing_support::FileChange;
using testing_support::UninstallWorld;
using Change = FileChange::Kind;

// Drives the removal directly, without any dialog, and compares the simulated disk and the
// recorded requests with what should have happened. The derived fixtures change the installation
// or its surroundings first and then call Remove.
class UninstallRemoval : public UninstallWorld {
protected:
    // What "Uninstall" does between its two dialogs.
    void Remove()
    {
        // Must come first, since the removal works on the folder this call finds from the module's
        // path. A failed ASSERT leaves only Remove, not the test that called it; the test is still
        // marked as failed.
        ASSERT_TRUE(uninstall::GetAppRunPath());
        uninstall::CUninstallDlg dlg;
        dlg.RemoveInstallation();
    }

    std::wstring InInstall(std::string_view entry) const
    {
        return std::wstring(kInstallFolder) + platform::Utf8ToWide(entry);
    }

    // Keys of the files of `list` in the installation folder.
    std::set<std::wstring> Listed(const std::vector<std::string>& list) const
    {
        std::set<std::wstring> keys;
        for (const std::string& entry : list) {
            // Paths are compared as keys, so every expected path has to pass through Key before it
            // meets the result of GoneSince.
            keys.insert(Key(InInstall(entry)));
        }
        return keys;
    }

    std::set<std::wstring> RecorderShortcuts() const
    {
        // These names are fixed and do not come from the list, which is why an uninstaller started
        // from another folder takes them too.
        return {Key(Desktop() + L"\\dvr.lnk"), Key(StartMenuFolder() + L"\\dvr.lnk"),
                Key(StartMenuFolder() + L"\\help.lnk"), Key(StartMenuFolder() + L"\\uninstall.lnk")};
    }
    std::set<std::wstring> StartMenuFolders() const { return {Key(StartMenuFolder()), Key(Programs() + L"\\DVR")}; }
    // The sub-folders the uninstaller tries to remove by name, whatever the list says. The folder
    // passed in must end in a backslash, as the names are appended directly.
    std::set<std::wstring> EmptiedFolders(const std::wstring& folder = kInstallFolder) const
    {
        return {Key(folder + L"bmp"), Key(folder + L"driver"), Key(folder + L"help"), Key(folder + L"language")};
    }

    // The changes the program asked for on files of the installation folder.
    std::vector<FileChange> FileChanges() const
    {
        std::vector<FileChange> changes;
        for (const FileChange& change : machine.recorder.changes) {
            // Shortcuts lie outside the installation folder and drop out here, as do the folder
            // removals. What is left can be compared with Deleted.
            if (change.kind != Change::RemoveFolder && change.path.starts_with(kInstallFolder)) {
                changes.push_back(change);
            }
        }
        return changes;
    }
    // The requests expected for listed files, in order. Each file takes two: its attributes are
    // set first, since Windows refuses to delete a read-only file, and then it is deleted.
    // Deleted({"dvr.exe"}) thus gives two changes.
    std::vector<FileChange> Deleted(std::initializer_list<const char*> entries) const
    {
        std::vector<FileChange> changes;
        for (const char* entry : entries) {
            changes.push_back({Change::SetAttributes, InInstall(entry)});
            changes.push_back({Change::Delete, InInstall(entry)});
        }
        return changes;
    }

    static std::set<std::wstring> Union(std::initializer_list<std::set<std::wstring>> sets)
    {
        std::set<std::wstring> all;
        for (const auto& set : sets) {
            all.insert(set.begin(), set.end());
        }
        return all;
    }

    // All that a removal of the whole recorder installation takes.
    std::set<std::wstring> WholeRecorder() const
    {
        // Includes uninstall.exe, because no program holds it in these tests unless a case says
        // so.
        return Union({Listed(RecorderList()), EmptiedFolders(), RecorderShortcuts(), StartMenuFolders()});
    }
};

TEST_F(UninstallRemoval, TakesWhatTheRecorderSetupLeftAndKeepsTheRest)
{
    InstallRecorder();
    const auto before = Paths();
    Remove();
    // An equality of sets, so it fails both when something is left over and when anything more has
    // gone.
    EXPECT_EQ(GoneSince(before), WholeRecorder());
    for (const wchar_t* kept : {L"config", L"picture", L"alarm picture", L"backup", L"orvanta.ocx"}) {
        // The comparison above would not notice if the installation had not created these; this
        // also shows that they were there.
        EXPECT_TRUE(Exists(kInstallFolder + std::wstring(kept))) << platform::WideToUtf8(kept);
    }
    EXPECT_TRUE(Exists(kInstallFolder));
}

TEST_F(UninstallRemoval, GoesDesktopThenStartMenuThenListThenFolders)
{
    // A short list keeps the expected sequence readable. It does not name the list file itself, so
    // no deletion of that file is expected.
    InstallRecorder(kInstallFolder, {"dvr.exe", "bmp\\record.bmp"});
    Remove();
    const std::wstring folder = kInstallFolder;
    // The order is part of the contract: shortcuts go before the folder that holds them, the inner
    // Start Menu folder before its parent, and files before their sub-folder. The folders driver,
    // help and language are asked for although no listed file lies in them.
    const std::vector<FileChange> expected{
        {Change::Delete, Desktop() + L"\\dvr.lnk"},
        {Change::Delete, StartMenuFolder() + L"\\dvr.lnk"},
        {Change::Delete, StartMenuFolder() + L"\\help.lnk"},
        {Change::Delete, StartMenuFolder() + L"\\uninstall.lnk"},
        {Change::RemoveFolder, StartMenuFolder()},
        {Change::RemoveFolder, Programs() + L"\\DVR"},
        {Change::SetAttributes, folder + L"dvr.exe"},
        {Change::Delete, folder + L"dvr.exe"},
        {Change::SetAttributes, folder + L"bmp\\record.bmp"},
        {Change::Delete, folder + L"bmp\\record.bmp"},
        {Change::RemoveFolder, folder + L"bmp"},
        {Change::RemoveFolder, folder + L"driver"},
        {Change::RemoveFolder, folder + L"help"},
        {Change::RemoveFolder, folder + L"language"},
    };
    EXPECT_EQ(machine.recorder.changes, expected);
}

TEST_F(UninstallRemoval, ASubFolderStillHoldingAnUnlistedFileStays)
{
    InstallRecorder();
    // The folder is not empty when its turn comes, so its removal fails, and that must not stop
    // the folders after it.
    machine.files.AddFile(InInstall("bmp\\logo.bmp"), "the vendor's logo");
    Remove();
    EXPECT_TRUE(Exists(InInstall("bmp\\logo.bmp")));
    EXPECT_FALSE(Exists(InInstall("bmp\\record.bmp")));
    EXPECT_FALSE(Exists(InInstall("help"))) << "the other emptied folders still go";
}

TEST_F(UninstallRemoval, ReadOnlyListedFilesAreDeleted)
{
    InstallRecorder();
    for (const char* entry : {"dvr.exe", "bmp\\record.bmp"}) {
        // Without the change of attributes before each deletion, both files would stay, and bmp
        // with them.
        machine.files.SetAttributes(InInstall(entry), platform::kAttributeReadOnly | platform::kAttributeHidden);
    }
    Remove();
    EXPECT_FALSE(Exists(InInstall("dvr.exe")));
    EXPECT_FALSE(Exists(InInstall("bmp\\record.bmp")));
    EXPECT_FALSE(Exists(InInstall("bmp")));
}

TEST_F(UninstallRemoval, AnEmptyLineNamesNoFileAndTheWalkGoesOn)
{
    InstallRecorder(kInstallFolder, {"dvr.exe", "", "english.chm"});
    const unsigned folderAttributes = platform::kAttributeReadOnly | platform::kAttributeHidden;
    machine.files.SetAttributes(kInstallFolder, folderAttributes);
    const auto before = machine.files.GetAttributes(kInstallFolder);
    Remove();
    // Deletion alone would not tell, as a folder cannot be deleted like a file; the requests show
    // that the empty line led to none.
    EXPECT_EQ(FileChanges(), Deleted({"dvr.exe", "english.chm"}));
    EXPECT_EQ(machine.files.GetAttributes(kInstallFolder), before) << "the installation folder keeps its attributes";
}

TEST_F(UninstallRemoval, AListedFolderIsNeitherChangedNorRemoved)
{
    InstallRecorder(kInstallFolder, {"dvr.exe"});
    // One folder is named plainly and one with a backslash at its end, with a good file between
    // them to show that the walk goes on.
    WriteList(kInstallFolder, {"picture", "dvr.exe", "backup\\"});
    machine.files.AddFile(InInstall("backup\\monday.avi"), "a backup");
    const unsigned hidden = platform::kAttributeHidden | platform::kAttributeReadOnly;
    // Gives the folder attributes that a deletion step would overwrite, so that even a refused
    // deletion would leave a trace.
    machine.files.SetAttributes(InInstall("picture"), hidden);
    const auto before = machine.files.GetAttributes(InInstall("picture"));
    Remove();
    EXPECT_EQ(FileChanges(), Deleted({"dvr.exe"}));
    EXPECT_EQ(machine.files.GetAttributes(InInstall("picture")), before);
    EXPECT_TRUE(Exists(InInstall("backup\\monday.avi")));
}

TEST_F(UninstallRemoval, AMissingListedFileIsPassedOver)
{
    InstallRecorder();
    machine.files.Delete(InInstall("english.chm"));
    machine.files.Delete(InInstall("bmp\\background.bmp"));
    // The two files are already gone at this point, so GoneSince does not count them and they must
    // come out of the expected set below.
    const auto before = Paths();
    Remove();
    auto expected = WholeRecorder();
    expected.erase(Key(InInstall("english.chm")));
    expected.erase(Key(InInstall("bmp\\background.bmp")));
    EXPECT_EQ(GoneSince(before), expected);
}

// Files held open by a running program at each place of the list: each stays
// with the folder that holds it, everything else goes, nothing else is lost.
struct InUseCase {
    const char* name;
    std::vector<std::string> inUse; // below the installation folder
    // Named explicitly, since a held file directly in the installation folder keeps no sub-folder.
    // Each folder given here is taken out of the expected losses.
    std::vector<std::string> stays; // folders kept for the files in them
};

class UninstallFilesInUse : public UninstallRemoval, public ::testing::WithParamInterface<InUseCase> {};

TEST_P(UninstallFilesInUse, StayWithTheirFoldersAndTheRestGoes)
{
    InstallRecorder();
    for (const std::string& entry : GetParam().inUse) {
        // Remove skips the dialog that would ask about held files, so the deletion itself meets
        // them.
        machine.files.MakeInUse(InInstall(entry));
    }
    const auto before = Paths();
    Remove();
    auto expected = WholeRecorder();
    for (const std::string& entry : GetParam().inUse) {
        // For bmp\record.bmp in use, the expected set loses that file here and bmp below, while
        // background.bmp and playback.bmp must still go.
        expected.erase(Key(InInstall(entry)));
        EXPECT_TRUE(machine.files.FileExists(InInstall(entry))) << entry;
    }
    for (const std::string& folder : GetParam().stays) {
        expected.erase(Key(InInstall(folder)));
    }
    EXPECT_EQ(GoneSince(before), expected);
}

// The rows put the held file at the start of the list, in the middle, at the end of a folder and
// in the list file itself. That last one can still be read, so the removal goes ahead and just the
// list stays.
INSTANTIATE_TEST_SUITE_P(
    Places, UninstallFilesInUse,
    ::testing::Values(
        InUseCase{"the_first_listed_file", {"dvr.exe"}, {}},
        InUseCase{"the_running_uninstaller", {"uninstall.exe"}, {}},
        InUseCase{"a_file_in_a_folder", {"help\\english.htm"}, {"help"}},
        InUseCase{"the_last_file_in_a_folder", {"bmp\\playback.bmp"}, {"bmp"}},
        InUseCase{"the_list_itself", {"file"}, {}},
        InUseCase{"the_running_uninstaller_and_a_file_in_a_folder", {"uninstall.exe", "bmp\\record.bmp"}, {"bmp"}},
        InUseCase{"every_file_of_a_folder", {"bmp\\background.bmp", "bmp\\record.bmp", "bmp\\playback.bmp"}, {"bmp"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UninstallRemoval, AStartMenuFolderHoldingAnotherShortcutStaysAndSoDoesItsParent)
{
    InstallRecorder();
    // The extra shortcut keeps the inner folder, and the inner folder in turn keeps its parent,
    // although the parent holds nothing else of its own.
    machine.files.AddFile(StartMenuFolder() + L"\\readme.lnk", "the user's own shortcut");
    Remove();
    for (const wchar_t* name : {L"\\dvr.lnk", L"\\help.lnk", L"\\uninstall.lnk"}) {
        EXPECT_FALSE(Exists(StartMenuFolder() + name)) << platform::WideToUtf8(name);
    }
    EXPECT_TRUE(Exists(StartMenuFolder() + L"\\readme.lnk"));
    EXPECT_TRUE(Exists(Programs() + L"\\DVR"));
}

class UninstallClientInstall : public UninstallRemoval {
protected:
    static constexpr const wchar_t* kClientFolder = L"C:\\Lumaris\\";

    UninstallClientInstall()
    {
        // The module's path alone decides which installation is removed. It points to the client
        // here, even when a recorder is installed beside it.
        machine.system.modulePath = std::wstring(kClientFolder) + L"uninstall.exe";
        machine.files.AddFolder(kClientFolder);
        for (const char* entry : {"Lumaris.exe", "uninstall.exe", "readme.txt"}) {
            machine.files.AddFile(std::wstring(kClientFolder) + platform::Utf8ToWide(entry), "client");
        }
        // The list names itself, so ClientFiles expects "file" to go as well.
        WriteList(kClientFolder, {"Lumaris.exe", "uninstall.exe", "readme.txt", "file"});
        machine.files.AddFile(Desktop() + L"\\lumaris.lnk", "client shortcut");
        // Lies below the same DVR folder that the recorder uses, so that parent is not empty while
        // the client's shortcuts are there.
        machine.files.AddFile(Programs() + L"\\DVR\\Lumaris\\lumaris.lnk", "client shortcut");
        machine.files.AddFile(Programs() + L"\\DVR\\Lumaris\\uninstall.lnk", "client shortcut");
    }

    std::set<std::wstring> ClientFiles() const
    {
        std::set<std::wstring> keys;
        for (const wchar_t* entry : {L"Lumaris.exe", L"uninstall.exe", L"readme.txt", L"file"}) {
            keys.insert(Key(kClientFolder + std::wstring(entry)));
        }
        return keys;
    }
};

TEST_F(UninstallClientInstall, LosesItsListedFilesButKeepsItsShortcutsAndStartMenuFolder)
{
    const auto before = Paths();
    Remove();
    // Neither the shortcuts nor their folders are expected here: the client's links have other
    // names or lie in another folder than those the uninstaller knows.
    EXPECT_EQ(GoneSince(before), ClientFiles());
}

TEST_F(UninstallClientInstall, BesideARecorderTakesTheRecordersShortcutsButLeavesTheParentFolder)
{
    InstallRecorder();
    const auto before = Paths();
    Remove();
    // The recorder's files stay, as its list is not the one being read. Its inner Start Menu
    // folder is emptied and goes, while the parent still holds the client's folder and remains.
    EXPECT_EQ(GoneSince(before), Union({ClientFiles(), RecorderShortcuts(), {Key(StartMenuFolder())}}));
}

struct NoListCase {
    const char* name;
    // Spoils the list after a complete installation, so that the list is the one thing that
    // differs from a normal removal.
    void (*spoil)(platform::sim::SimFileSystem& files, const std::wstring& list);
};

void DeleteList(platform::sim::SimFileSystem& files, const std::wstring& list) { files.Delete(list); }
void LockList(platform::sim::SimFileSystem& files, const std::wstring& list) { files.MakeUnreadable(list); }
// A list that cannot be read to its end is no list: a line cut short could
// name another file.
void StopReadingList(platform::sim::SimFileSystem& files, const std::wstring& list) { files.FailReadsAfter(list, 20); }
void ReplaceListByFolder(platform::sim::SimFileSystem& files, const std::wstring& list)
{
    // The file has to go first, because a file and a folder cannot share one name.
    files.Delete(list);
    files.AddFolder(list);
}

class UninstallWithoutAList : public UninstallRemoval, public ::testing::WithParamInterface<NoListCase> {};

TEST_P(UninstallWithoutAList, NothingIsTouched)
{
    InstallRecorder();
    GetParam().spoil(machine.files, InInstall("file"));
    const auto before = Paths();
    Remove();
    // The shortcuts stay too, although their names do not come from the list. So the list has to
    // be read to its end before the first deletion of any kind.
    EXPECT_EQ(Paths(), before);
    // Stricter than the comparison of paths, since it also rules out requests that failed. The
    // recorder holds the uninstaller's requests alone: DeleteList has just deleted a file without
    // adding to it.
    EXPECT_TRUE(machine.recorder.changes.empty());
}

INSTANTIATE_TEST_SUITE_P(Lists, UninstallWithoutAList,
                         ::testing::Values(NoListCase{"missing", DeleteList}, NoListCase{"unreadable", LockList},
                                           NoListCase{"a_folder", ReplaceListByFolder},
                                           NoListCase{"stops_reading_midway", StopReadingList}),
                         [](const auto& info) { return std::string(info.param.name); });

// A line that could lead outside the installation folder, between two good ones.
struct OutsideLine {
    const char* name;
    const char* line;
};

class UninstallLineLeadingOutside : public UninstallRemoval, public ::testing::WithParamInterface<OutsideLine> {};

TEST_P(UninstallLineLeadingOutside, IsSkippedAndNothingOutsideGoes)
{
    machine.files.AddFile(L"C:\\secret.txt", "the user's");
    machine.files.AddFile(L"C:\\Windows\\win.ini", "the system's");
    // Has the name a line such as ..\secret.txt would give if its leading part were merely cut
    // off. The line must be skipped whole, not repaired.
    machine.files.AddFile(L"C:\\dvr\\secret.txt", "not listed");
    // The good lines on both sides show that a bad one neither ends the walk nor spoils the next.
    InstallRecorder(kInstallFolder, {"dvr.exe", GetParam().line, "english.chm"});
    Remove();
    // Catches requests below the installation folder, such as one for dvr.exe:zone. Requests that
    // lead elsewhere are filtered out there, so the files themselves are checked next.
    EXPECT_EQ(FileChanges(), Deleted({"dvr.exe", "english.chm"})) << "the line asked for nothing";
    EXPECT_TRUE(Exists(L"C:\\secret.txt"));
    EXPECT_TRUE(Exists(L"C:\\Windows\\win.ini"));
    EXPECT_TRUE(Exists(L"C:\\dvr\\secret.txt"));
}

// The rows cover the ways in which Windows leaves a folder. For example, bmp\..\..\secret.txt goes
// into bmp, back to C:\dvr and up to C:\secret.txt. C:secret.txt is relative to the current folder
// of the drive, and a slash separates names just as a backslash does.
INSTANTIATE_TEST_SUITE_P(
    Lines, UninstallLineLeadingOutside,
    ::testing::Values(OutsideLine{"parent", "..\\secret.txt"}, OutsideLine{"two_up", "..\\..\\Windows\\win.ini"},
                      OutsideLine{"down_and_up", "bmp\\..\\..\\secret.txt"}, OutsideLine{"slashes_up", "../secret.txt"},
                      OutsideLine{"drive", "C:\\secret.txt"}, OutsideLine{"drive_relative", "C:secret.txt"},
                      OutsideLine{"rooted", "\\secret.txt"}, OutsideLine{"rooted_slash", "/Windows/win.ini"},
                      OutsideLine{"server", "\\\\server\\share\\secret.txt"},
                      OutsideLine{"dots_and_blank", ".. \\secret.txt"}, OutsideLine{"stream", "dvr.exe:zone"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UninstallRemoval, NothingIsDeletedThroughALinkedSubFolder)
{
    InstallRecorder(kInstallFolder, {"dvr.exe"});
    // The folder must make room for the link of the same name. It is empty, as the short list put
    // no file in it.
    machine.files.RemoveFolder(InInstall("bmp"));
    for (const char* name : {"background.bmp", "record.bmp"}) {
        machine.files.AddFile(L"D:\\Photos\\" + platform::Utf8ToWide(name), "the user's photo");
    }
    machine.files.AddFolderLink(InInstall("bmp"), L"D:\\Photos");
    // The two names behind the link are written with different separators, so the check for links
    // must split the path at both.
    WriteList(kInstallFolder, {"bmp\\background.bmp", "dvr.exe", "bmp/record.bmp"});
    Remove();
    EXPECT_EQ(FileChanges(), Deleted({"dvr.exe"}));
    EXPECT_TRUE(Exists(L"D:\\Photos\\background.bmp"));
    EXPECT_TRUE(Exists(L"D:\\Photos\\record.bmp"));
    // The link bears the name of a folder the uninstaller removes at the end, so that step has to
    // leave links alone too.
    EXPECT_TRUE(Exists(InInstall("bmp"))) << "the link stays, however empty its name looks";
    EXPECT_FALSE(Exists(InInstall("driver")));
}

TEST_F(UninstallRemoval, NothingIsDeletedThroughALinkedStartMenuFolder)
{
    InstallRecorder();
    const std::wstring parent = Programs() + L"\\DVR";
    for (const wchar_t* name : {L"\\dvr.lnk", L"\\help.lnk", L"\\uninstall.lnk"}) {
        // Moves each shortcut to where the link will lead, under the same name. A path followed
        // through the link would thus hit a file that exists.
        machine.files.Delete(StartMenuFolder() + name);
        machine.files.AddFile(std::wstring(L"D:\\Shared\\DVR") + name, "somebody else's shortcut");
    }
    // The inner folder goes before its parent, as only empty folders can be removed.
    machine.files.RemoveFolder(StartMenuFolder());
    machine.files.RemoveFolder(parent);
    // The link is one level above the shortcuts, so looking at the last folder of the path alone
    // would not find it.
    machine.files.AddFolderLink(parent, L"D:\\Shared");
    Remove();
    for (const wchar_t* name : {L"\\dvr.lnk", L"\\help.lnk", L"\\uninstall.lnk"}) {
        EXPECT_TRUE(Exists(std::wstring(L"D:\\Shared\\DVR") + name)) << platform::WideToUtf8(name);
    }
    EXPECT_TRUE(Exists(parent));
    // The rest of the removal goes on: the linked folder costs only the Start Menu steps.
    EXPECT_FALSE(Exists(Desktop() + L"\\dvr.lnk"));
    EXPECT_FALSE(Exists(InInstall("dvr.exe")));
}

// Special folders the shell cannot name (gone from the map) or names with an
// empty text.
struct FolderCase {
    const char* name;
    bool desktopKnown;
    bool programsKnown;
    bool emptyText; // named, but with an empty text
};

class UninstallWithoutSpecialFolder : public UninstallRemoval, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(UninstallWithoutSpecialFolder, OnlyTheStepsNeedingItAreLeftOut)
{
    InstallRecorder();
    // The expected keys are worked out before the map is changed below, so they do not depend on
    // what is taken from it.
    const std::set<std::wstring> desktopShortcut{Key(Desktop() + L"\\dvr.lnk")};
    auto startMenu = RecorderShortcuts();
    startMenu.erase(Key(Desktop() + L"\\dvr.lnk"));
    startMenu.merge(StartMenuFolders());
    for (const auto& [folder, known] : {std::pair{platform::SpecialFolder::DesktopDirectory, GetParam().desktopKnown},
                                        std::pair{platform::SpecialFolder::Programs, GetParam().programsKnown}}) {
        if (known) {
            continue;
        }
        if (GetParam().emptyText) {
            // An empty text is worse than none: joined to a shortcut's name it gives \dvr.lnk, a
            // path in the root of the current drive.
            machine.shell.specialFolders[folder] = L"";
        } else {
            machine.shell.specialFolders.erase(folder);
        }
    }
    const auto before = Paths();
    Remove();
    // Each unknown folder takes out its own shortcuts and nothing more. With no desktop, the Start
    // Menu entries, the listed files and the sub-folders still go.
    EXPECT_EQ(GoneSince(before), Union({Listed(RecorderList()), EmptiedFolders(),
                                        GetParam().desktopKnown ? desktopShortcut : std::set<std::wstring>{},
                                        GetParam().programsKnown ? startMenu : std::set<std::wstring>{}}));
    for (const FileChange& change : machine.recorder.changes) {
        // Asks for a drive, a colon and a backslash, followed by something more. \dvr.lnk fails,
        // as its second character is not a colon.
        EXPECT_TRUE(change.path.size() > 3 && change.path[1] == L':' && change.path[2] == L'\\')
            << "a path built from an empty folder text: " << platform::WideToUtf8(change.path);
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, UninstallWithoutSpecialFolder,
                         ::testing::Values(FolderCase{"no_desktop", false, true, false},
                                           FolderCase{"no_programs", true, false, false},
                                           FolderCase{"neither", false, false, false},
                                           FolderCase{"empty_desktop", false, true, true},
                                           FolderCase{"empty_programs", true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UninstallRemoval, APathTooLongForTheSystemIsNeverCutIntoAnotherOne)
{
    const std::string fits(252, 'n');       // "C:\dvr\" and 252 characters: 259, the most a path may have
    const std::string tooLong = fits + "x"; // 260: cut, it would name the file above
    const std::string other(252, 'o');      // fits exactly: it goes
    InstallRecorder(kInstallFolder, {other});
    machine.files.AddFile(InInstall(fits), "not listed");
    // The list is rewritten after the installation, which created just the file that fits. The
    // long line comes first, so the walk has to get past it to reach the other.
    WriteList(kInstallFolder, {tooLong, other});
    Remove();
    EXPECT_TRUE(Exists(InInstall(fits)));
    EXPECT_FALSE(Exists(InInstall(other)));
}

// Paths just inside and just past what Windows reaches: a listed file of 258
// or 259 characters goes, one of 260 is out of the system's reach and stays,
// and so does the file its path cut to 259 would name. An emptied sub-folder
// of 247, 248 or 249 characters goes: the folder limit binds only making one.
struct RemovalLengthCase {
    std::string name;
    std::size_t length; // of the listed file's path, or of the emptied folder "bmp"
    bool folder;
    bool removed;
};

void PrintTo(const RemovalLengthCase& c, std::ostream* os) { *os << c.name; }

class UninstallPathLength : public UninstallRemoval, public ::testing::WithParamInterface<RemovalLengthCase> {};

TEST_P(UninstallPathLength, ReachesWhatWindowsReachesAndCutsNothing)
{
    const auto& c = GetParam();
    // The folder "C:\i...i\" is as long as the row needs below it.
    const std::size_t below = c.folder ? 3 : 8; // "bmp", or "bmp\" and a four-letter name
    // The 4 stands for "C:\" and the closing backslash. For File259 that makes 259 - 8 - 4 = 247
    // letters and a folder of 251 characters, and the 8 below it bring the path to 259. For
    // Folder248 it makes 241 letters, a folder of 245 and, with "bmp", 248.
    const std::wstring folder = L"C:\\" + std::wstring(c.length - below - 4, L'i') + L"\\";
    // In the folder rows the file must stay within reach itself, or bmp would not be emptied: for
    // Folder249 its path has 246 + 9 = 255 characters.
    const std::string entry = c.folder ? "bmp\\a.bmp" : "bmp\\" + std::string(4, 'n');
    const std::wstring file = folder + platform::Utf8ToWide(entry);
    // Guards the arithmetic above, without which a row could pass while testing another length
    // than its name says.
    ASSERT_EQ(c.folder ? (folder + L"bmp").size() : file.size(), c.length);
    // A short name keeps the module's own path within the limit, so that the listed file alone
    // tests it: 252 + 5 = 257 characters in the longest row.
    machine.system.modulePath = folder + L"u.exe";
    machine.files.AddFolder(folder);
    machine.files.AddFolder(folder + L"bmp");
    machine.files.AddFile(file, "listed");
    // Where a path cut to 259 characters would lead: never listed, never gone.
    const std::wstring cut = file.substr(0, 259);
    // True for File260 alone, where the cut path ends in bmp\nnn instead of bmp\nnnn.
    if (cut != file) {
        machine.files.AddFile(cut, "not listed");
    }
    WriteList(folder, {entry});
    const auto before = Paths();
    Remove();
    std::set<std::wstring> expected;
    if (c.removed) {
        // Both go or neither does: when the file is out of reach it stays in bmp and so keeps that
        // folder as well.
        expected = {Key(file), Key(folder + L"bmp")};
    }
    EXPECT_EQ(GoneSince(before), expected);
    if (cut != file) {
        EXPECT_EQ(machine.files.Contents(cut), "not listed");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Limits, UninstallPathLength,
    ::testing::Values(RemovalLengthCase{"Folder247", 247, true, true}, RemovalLengthCase{"Folder248", 248, true, true},
                      RemovalLengthCase{"Folder249", 249, true, true}, RemovalLengthCase{"File258", 258, false, true},
                      RemovalLengthCase{"File259", 259, false, true}, RemovalLengthCase{"File260", 260, false, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(UninstallRemoval, AnUninstallerInADrivesRootFolderWorksOnThatRoot)
{
    machine.system.modulePath = L"D:\\uninstall.exe";
    machine.files.AddFolder(L"D:\\");
    const std::vector<std::string> list{"dvr.exe", "bmp\\record.bmp", "uninstall.exe", "file"};
    InstallRecorder(L"D:\\", list);
    const auto before = Paths();
    Remove();
    // The backslash has to stay, because D: without it means the current folder of that drive and
    // not its root.
    EXPECT_EQ(uninstall::g_szAppRunPath.Str(), L"D:\\");
    std::set<std::wstring> listed;
    for (const std::string& entry : list) {
        listed.insert(Key(L"D:\\" + platform::Utf8ToWide(entry)));
    }
    EXPECT_EQ(GoneSince(before), Union({listed, EmptiedFolders(L"D:\\"), RecorderShortcuts(), StartMenuFolders()}));
    EXPECT_TRUE(Exists(L"D:\\config"));
    EXPECT_TRUE(Exists(L"D:\\picture"));
}

TEST_F(UninstallRemoval, AListWhosePathDoesNotFitIsNotRead)
{
    // A folder of 256 characters: its list path has 260, one too many, and cut
    // to 259 it would name "fil".
    const std::wstring folder = L"C:\\" + std::wstring(252, L'f') + L"\\";
    // The module's path has 257 characters and fits, so the folder is found, and it is the path of
    // the list that fails.
    machine.system.modulePath = folder + L"u";
    // A valid list under the cut name, with the file it names beside it. If the path were cut,
    // dvr.exe would go and the test would see it.
    machine.files.AddFile(folder + L"fil", "dvr.exe\r\n");
    machine.files.AddFile(folder + L"dvr.exe", "recorder");
    const auto before = Paths();
    Remove();
    EXPECT_EQ(Paths(), before);
    EXPECT_TRUE(machine.recorder.changes.empty());
}

TEST_F(UninstallRemoval, ASubFolderSwappedForALinkAfterItsCheckLosesNothingBehindIt)
{
    // Elevated, the uninstaller closes its folder to the user first; one that
    // is not cannot, and its deletions still go through no link swapped in.
    machine.files.elevated = false;
    // The entry dvr.exe comes first, so it is already dealt with when the swap happens at the
    // second one.
    InstallRecorder(kInstallFolder, {"dvr.exe", "bmp\\background.bmp"});
    machine.files.AddFile(L"D:\\Photos\\background.bmp", "the user's photo");
    // Setting attributes comes before deleting, so a request that followed the link would show
    // here even if the deletion then failed.
    machine.files.SetAttributes(L"D:\\Photos\\background.bmp", platform::kAttributeReadOnly);
    machine.files.BeforeAct(InInstall("bmp\\background.bmp"), [this] {
        // The swap has to succeed, or the test would say nothing about deleting through a link.
        EXPECT_TRUE(machine.files.IntruderSwapForLink(InInstall("bmp"), L"D:\\Photos"));
    });
    Remove();
    EXPECT_EQ(machine.files.Contents(L"D:\\Photos\\background.bmp"), "the user's photo");
    EXPECT_EQ(machine.files.GetAttributes(L"D:\\Photos\\background.bmp"), platform::kAttributeReadOnly);
    EXPECT_FALSE(Exists(InInstall("dvr.exe")));
}

// A listed file that is another name for a system file: a symbolic link, or a
// second name of the same file (which nothing in its attributes gives away).
struct ListedLink {
    const char* name;
    // A member function of the simulated file system that puts the second name in place, so both
    // kinds of link run through the same test.
    void (platform::sim::SimFileSystem::*plant)(const std::wstring& path, const std::wstring& target);
};

class UninstallListedLink : public UninstallRemoval, public ::testing::WithParamInterface<ListedLink> {};

TEST_P(UninstallListedLink, LosesOnlyItsNameAndTheSystemFileStays)
{
    // Installs without dvr.exe, which leaves that name free for the link. The list that includes
    // it is written afterwards.
    InstallRecorder(kInstallFolder, {"english.chm"});
    machine.files.AddFile(L"C:\\Windows\\win.ini", "system");
    machine.files.SetAttributes(L"C:\\Windows\\win.ini", platform::kAttributeReadOnly);
    (machine.files.*GetParam().plant)(InInstall("dvr.exe"), L"C:\\Windows\\win.ini");
    WriteList(kInstallFolder, {"dvr.exe", "english.chm"});
    Remove();
    EXPECT_FALSE(Exists(InInstall("dvr.exe")));
    EXPECT_EQ(machine.files.Contents(L"C:\\Windows\\win.ini"), "system");
    // Two names of one file share its attributes. Clearing read-only to delete dvr.exe would
    // therefore show on win.ini, so the attributes must be intact once the name is gone.
    EXPECT_EQ(machine.files.GetAttributes(L"C:\\Windows\\win.ini"), platform::kAttributeReadOnly);
    EXPECT_FALSE(Exists(InInstall("english.chm")));
}

INSTANTIATE_TEST_SUITE_P(Links, UninstallListedLink,
                         ::testing::Values(ListedLink{"file_link", &platform::sim::SimFileSystem::AddFileLink},
                                           ListedLink{"second_name", &platform::sim::SimFileSystem::AddSecondName}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

// Another user of the PC may change a folder that inherits C:\'s access list.
// The uninstaller holds its folder once, so neither a swap while it works nor a
// link in its place turns its deletions on another folder.
class UninstallAgainstAnotherUser : public UninstallRemoval {
protected:
    UninstallAgainstAnotherUser()
    {
        // The other folder holds the same names as the installation, so a path that is led there
        // finds something to delete. Its own list names dvr.exe, in case the list is read there as
        // well.
        machine.files.AddFile(L"D:\\victim\\dvr.exe", "another program");
        machine.files.AddFile(L"D:\\victim\\file", "dvr.exe\r\n");
        machine.files.AddFile(L"D:\\victim\\uninstall.exe", "the genuine uninstaller");
    }
};

TEST_F(UninstallAgainstAnotherUser, ItsFolderSwappedForALinkWhileItWorksLosesNothingElsewhere)
{
    InstallRecorder(kInstallFolder, {"english.chm", "dvr.exe", "file"});
    // The result of the swap is not checked: whether it is refused or succeeds, the other folder
    // must lose nothing.
    machine.files.BeforeAct(InInstall("dvr.exe"),
                            [this] { machine.files.IntruderSwapForLink(L"C:\\dvr", L"D:\\victim"); });
    Remove();
    EXPECT_EQ(machine.files.Contents(L"D:\\victim\\dvr.exe"), "another program");
    EXPECT_EQ(machine.files.Contents(L"D:\\victim\\file"), "dvr.exe\r\n");
}

TEST_F(UninstallAgainstAnotherUser, AFolderThatIsALinkIsLeftAlone)
{
    // No recorder is installed here, as the link itself takes the place of the installation
    // folder. Remove still expects the path to be found, so it is the removal that has to refuse.
    machine.files.AddFolderLink(L"C:\\dvr", L"D:\\victim");
    Remove();
    EXPECT_EQ(machine.files.Contents(L"D:\\victim\\dvr.exe"), "another program");
    EXPECT_EQ(machine.files.Contents(L"D:\\victim\\file"), "dvr.exe\r\n");
}

TEST_F(UninstallAgainstAnotherUser, AFolderOthersMayChangeIsClosedToThemBeforeItsListIsRead)
{
    InstallRecorder(kInstallFolder, {"english.chm", "dvr.exe", "file"});
    // Starts as true so that the test fails if the hook is not reached at all.
    bool swapped = true;
    machine.files.BeforeAct(InInstall("english.chm"), [this, &swapped] {
        // Tries both ways in at the first listed file: writing to the list and replacing a
        // sub-folder by a link. One success is enough to set the flag.
        swapped = machine.files.IntruderWrite(InInstall("file"), "..\\victim\\dvr.exe\r\n") ||
                  machine.files.IntruderSwapForLink(InInstall("bmp"), L"D:\\victim");
    });
    Remove();
    EXPECT_FALSE(swapped);
    // The folder outlives the removal, and it must still be closed to the user afterwards.
    EXPECT_FALSE(machine.files.UserMayChange(L"C:\\dvr"));
    // Closing the folder to others must not keep the uninstaller itself from deleting in it.
    EXPECT_FALSE(Exists(InInstall("dvr.exe")));
    EXPECT_EQ(machine.files.Contents(L"D:\\victim\\dvr.exe"), "another program");
}
