// The install folder against another user of the PC: a standard user, not
// elevated, who may do on the simulated disk what Windows lets them do (make
// folders in C:\, change what inherits Authenticated Users' Modify, hold files
// open, make links and second names), before the install and while the finish
// page waits for the administrator's click. Whatever they do, nothing setup
// loads, runs or starts with the administrator's rights is theirs, and nothing
// of theirs outside the folder is changed.

#include "platform/sim/SimFileSystem.h"
#include "setup/InstallState.h"
#include "support/InstallWorld.h"

#include <algorithm>
#include <functional>
#include <string>

namespace {

using namespace testing_support;
using platform::sim::SimFileSystem;
using platform::sim::SimOwner;

// The lower-case drive letter matters: request paths and the regsvr32 arguments are compared as
// exact text with strings built from this one.
constexpr const wchar_t* kFolder = L"c:\\dvr"; // the destination page's default
// Written as a full path so that the checks reject a regsvr32 started by its bare name or from
// another folder.
const std::wstring kRegsvr32 = L"C:\\Windows\\system32\\regsvr32.exe";

std::wstring In(const wchar_t* name) { return std::wstring(kFolder) + L"\\" + name; }

// How the install ends for the administrator.
enum class Ending {
    Finished,            // the finish page, the recorder started
    RegistrationRefused, // the finish page, but the control is not registered
    FilesInUse,          // a file it would replace is held open: asked, cancelled, nothing done
    NotInstalled,        // a file could not be installed: named, no finish page
};

// The common ground of these tests. A test lets the other user act through the Intruder calls of
// the simulated disk, runs the install with InstallRecorderWith, and then looks at what ran and at
// who owns and may change what is left in the folder.
class AgainstAnotherUser : public InstallWorld {
protected:
    AgainstAnotherUser()
    {
        // Payload relies on this choice: it compares the installed control with the English one.
        ChooseLanguage(0);
        // A system file outside the install folder. Several cases give it a second name inside the
        // folder, so if setup wrote through such a name, the text "system" would be gone from
        // here.
        machine.files.AddFile(L"C:\\Windows\\win.ini", "system");
        machine.files.AddFolder(L"C:\\Users\\other");
        // A file of the other user's outside the folder, which links and second names lead to.
        // Later checks want both its text and its owner unchanged.
        EXPECT_TRUE(machine.files.IntruderWrite(L"C:\\Users\\other\\evil.dll", "theirs"));
    }

    // The recorder installed with every page's default; `onFinishPage` runs
    // while the finish page waits, before the administrator clicks "Finish".
    // When the control is not registered, the finish page says so; a file in
    // use or not installed is named instead of the finish page.
    void InstallRecorderWith(const std::function<void()>& onFinishPage = {}, Ending ending = Ending::Finished)
    {
        // The payload has to be in place before the menu runs, since the copy takes its files from
        // it and Payload compares against the same origin.
        AddRecorderPayload();
        StartOnMenu(IDC_INSTALL_DVR);
        OnPage(IDD_DIR, ui::kIdOk);
        OnPage(IDD_RECORD, ui::kIdOk);
        CopyPageCompletes();
        if (ending == Ending::FilesInUse || ending == Ending::NotInstalled) {
            // Just the start of the message is compared, because the names of the files follow it.
            const std::wstring intro = ending == Ending::FilesInUse
                                           ? L"These files are in use by a running program and cannot be replaced:"
                                           : L"These files could not be installed:";
            // The question about files in use is answered with Cancel, which leaves the folder as
            // it was. The list of files that could not be installed is merely confirmed.
            const int button = ending == Ending::FilesInUse ? ui::kIdCancel : ui::kIdOk;
            // The handler runs later, from within RunMenu, when intro and button have gone out of
            // scope. They must be captured by value.
            ui.Then(kMessageBox, [intro, button](Screen& s) {
                EXPECT_TRUE(s.Text(ui::kMessageBoxTextId).starts_with(intro)) << Narrow(s.Text(ui::kMessageBoxTextId));
                s.Click(button);
            });
        } else {
            // onFinishPage is copied into the handler and runs before the click, so what it does
            // falls between the end of the copy and the registration. An empty function is
            // skipped, as calling it would throw.
            ui.Then(IDD_FINISH, [onFinishPage](Screen& s) {
                if (onFinishPage) {
                    onFinishPage();
                }
                s.Click(ui::kIdCancel);
            });
        }
        // The message is expected after the finish page, because the registration takes place once
        // that page has been clicked away.
        if (ending == Ending::RegistrationRefused) {
            ui.Then(kMessageBox, [](Screen& s) {
                EXPECT_EQ(s.Text(ui::kMessageBoxTextId), L"Create run.cmd failed!");
                s.Click(ui::kIdOk);
            });
        }
        MenuShownAgainAndClosed();
        // Plays through the steps queued above, so whatever should happen during the install must
        // have been set up by this point.
        EXPECT_EQ(RunMenu(), ui::kIdCancel);
    }

    // What the payload brings for `name` in the install folder.
    std::string Payload(const wchar_t* name) const
    {
        const std::wstring control = L"orvanta.ocx";
        // The control comes from the folder of the chosen language, the other files from the
        // recorder's own folder. Without this distinction the control would be compared with a
        // file from the wrong origin.
        return name == control ? Origin("orvanta/English/orvanta.ocx") : Origin("dvr/" + Narrow(name));
    }

    // What setup ran elevated (run.cmd, and regsvr32 through it and for the
    // unregistration) acts on files that are the payload's and that no other
    // user can change. (Setup has no way left to load a library into itself.)
    void ExpectNothingOfTheirsRunsElevated()
    {
        // The list holds both the elevated requests and those passed to the desktop user, so the
        // latter are sorted out first. If nothing was executed the loop checks nothing, which is
        // why tests that expect a refusal also look at the runs.
        for (const platform::ExecuteRequest& request : machine.shell.executed) {
            const bool asUser =
                std::find(machine.shell.executedAsDesktopUser.begin(), machine.shell.executedAsDesktopUser.end(),
                          request) != machine.shell.executedAsDesktopUser.end();
            if (asUser) {
                continue;
            }
            // The recorder must not show up here: a start of dvr.exe that did not go through the
            // desktop user would fail this comparison.
            EXPECT_EQ(request.file, In(L"run.cmd")) << "only the registration runs elevated";
            // Contents and access are looked at once the install is over, so a change made after
            // the copy is noticed as well.
            EXPECT_EQ(ContentsOf(In(L"orvanta.ocx")), Payload(L"orvanta.ocx"));
            EXPECT_FALSE(machine.files.UserMayChange(In(L"orvanta.ocx")));
            EXPECT_FALSE(machine.files.UserMayChange(In(L"run.cmd")));
        }
        // These are the programs setup starts itself and waits for, kept apart from the shell
        // requests above. Here that is the removal of the old control.
        for (const auto& run : machine.system.runs) {
            EXPECT_EQ(run.program, kRegsvr32);
            EXPECT_EQ(ContentsOf(In(L"orvanta.ocx")), Payload(L"orvanta.ocx"));
        }
    }

    // Whatever lies in the install folder after the install, but for the
    // recorder's data folders and config, is closed to them: no file of theirs
    // is left there that regsvr32 or the recorder could load, and none they
    // could change back. A folder link of theirs stays (it stops the install).
    void ExpectNothingOfTheirsLeftInTheFolder()
    {
        SimFileSystem& files = machine.files;
        for (const std::wstring& path : PathsBelow(kFolder)) {
            // Cuts off the folder and the backslash after it: "c:\dvr" has 6 characters, so
            // "c:\dvr\picture\camera1.avi" is cut at index 7 and leaves "picture\camera1.avi".
            const std::wstring relative = path.substr(std::wstring(kFolder).size() + 1);
            // The names count directly below the install folder and nowhere else:
            // "plugins\picture" is not exempt. The backslash in the prefix keeps a name such as
            // "pictures" from passing as "picture".
            const bool usersOwn =
                relative == L"config" ||
                std::any_of(std::begin(kUsersFolders), std::end(kUsersFolders), [&](const wchar_t* name) {
                    return relative == name || relative.starts_with(name + std::wstring(L"\\"));
                });
            // Both attributes are needed. A link to a file has the reparse attribute without the
            // directory one, so it is not exempt and has to meet the checks below.
            const bool folderLink = (AttributesOf(path) & platform::kAttributeReparsePoint) != 0 &&
                                    (AttributesOf(path) & platform::kAttributeDirectory) != 0;
            if (usersOwn || folderLink) {
                continue;
            }
            // Ownership is checked besides access because an owner may change the access list even
            // when the list grants no write access.
            EXPECT_EQ(files.OwnerOf(path), SimOwner::Administrators) << Narrow(path);
            EXPECT_FALSE(files.UserMayChange(path)) << Narrow(path);
            EXPECT_FALSE(files.IntruderGrantUsersModify(path)) << Narrow(path);
            // An attempt that succeeded would overwrite the file, so it comes after the checks
            // that just ask.
            EXPECT_FALSE(files.IntruderWrite(path, "x")) << Narrow(path);
        }
    }

    // The folders the recorder's users must be able to write to, which setup therefore leaves open
    // to them.
    static constexpr const wchar_t* kUsersFolders[] = {L"picture", L"alarm picture", L"backup"};
};

// Tests the simulated disk and not setup. The tests below mean something only if the other user
// can do here what Windows allows, so a simulation that refused too much would let them pass for
// the wrong reason.
TEST_F(AgainstAnotherUser, TheMachineGivesWhatWindowsGivesBelowTheDriveRoot)
{
    SimFileSystem& files = machine.files;
    EXPECT_TRUE(files.IntruderCreateFolder(L"C:\\mine")) << "C:\\ lets every signed-in user make folders";
    EXPECT_EQ(files.OwnerOf(L"C:\\mine"), SimOwner::User);
    EXPECT_FALSE(files.IntruderWrite(L"C:\\note.txt", "x")) << "but no files in the root itself";
    // CreateFolder acts with the administrator's rights, unlike the Intruder calls. Ownership
    // therefore differs from C:\mine above, while the inherited access still lets the other user
    // in.
    ASSERT_TRUE(files.CreateFolder(L"C:\\made"));
    EXPECT_EQ(files.OwnerOf(L"C:\\made"), SimOwner::Administrators);
    EXPECT_TRUE(files.IntruderWrite(L"C:\\made\\a.txt", "x")) << "Authenticated Users' Modify is inherited";
    EXPECT_TRUE(files.IntruderCreateFolder(L"C:\\made\\sub"));
    // Renaming a folder needs the right to delete it, which Modify includes.
    EXPECT_TRUE(files.IntruderRename(L"C:\\made", L"C:\\made-away"));
    EXPECT_FALSE(files.IntruderWrite(L"C:\\Windows\\system32\\x.dll", "x")) << "the system's folder is its own";
    EXPECT_EQ(files.OwnerOf(L"C:\\Windows\\system32"), SimOwner::TrustedInstaller);
}

TEST_F(AgainstAnotherUser, AHandleOpenedBeforeATakeOverKeepsTheRightToChangeTheList)
{
    SimFileSystem& files = machine.files;
    ASSERT_TRUE(files.IntruderCreateFolder(L"C:\\mine"));
    ASSERT_TRUE(files.IntruderWrite(L"C:\\mine\\a.dll", "theirs"));
    ASSERT_TRUE(files.IntruderCreateFolder(L"C:\\mine\\sub"));
    // The other user made this file and owns it, and an owner may change the access list. The
    // handle opened here carries that right past the change of owner below.
    EXPECT_TRUE(files.IntruderOpenToChangeAccess(L"C:\\mine\\a.dll"));
    ASSERT_TRUE(files.CreateFolder(L"C:\\made"));
    EXPECT_FALSE(files.IntruderOpenToChangeAccess(L"C:\\made")) << "Modify gives no right to the list";
    // Takes over the whole tree and not just the top folder, as the check on the owner of sub
    // shows. Handles that are already open are not closed by it.
    files.ProtectAsSystemFolder(L"C:\\mine", SimOwner::Administrators);
    EXPECT_EQ(files.OwnerOf(L"C:\\mine\\sub"), SimOwner::Administrators);
    EXPECT_FALSE(files.IntruderOpenToChangeAccess(L"C:\\mine\\sub")) << "no longer theirs";
    EXPECT_FALSE(files.IntruderGrantUsersModify(L"C:\\mine\\sub"));
    EXPECT_FALSE(files.IntruderWrite(L"C:\\mine\\a.dll", "x"));
    // This one handle makes the difference between a.dll and sub: the plain write above is
    // refused, the change of the list through the handle succeeds, and after it a plain write
    // succeeds too.
    EXPECT_TRUE(files.IntruderGrantUsersModify(L"C:\\mine\\a.dll")) << "through the handle from before";
    EXPECT_TRUE(files.IntruderWrite(L"C:\\mine\\a.dll", "x"));
}

TEST_F(AgainstAnotherUser, AFolderHeldForAnInstallIsMadeProtectedAndStaysInPlace)
{
    SimFileSystem& files = machine.files;
    // The folder does not exist yet, so holding it also creates it, with the administrators as
    // owner from the start. There is no moment in which the inherited access applies.
    auto held = files.HoldInstallFolder(kFolder, true);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(files.OwnerOf(kFolder), SimOwner::Administrators);
    EXPECT_FALSE(files.IntruderWrite(In(L"evil.dll"), "x"));
    EXPECT_FALSE(files.IntruderCreateFolder(In(L"sub")));
    EXPECT_FALSE(files.IntruderRename(kFolder, L"C:\\dvr-away"));
    // The second argument decides who may write: true gives a data folder open to the users, false
    // one closed like the install folder itself.
    ASSERT_TRUE(held->CreateSubFolder(L"picture", true));
    EXPECT_TRUE(files.IntruderWrite(In(L"picture\\alarm.jpg"), "recording")) << "a data folder stays the users'";
    ASSERT_TRUE(held->CreateSubFolder(L"bmp", false));
    EXPECT_FALSE(files.IntruderWrite(In(L"bmp\\a.bmp"), "x"));
    // With the hold gone nothing keeps the folder open any more, so the refusal that follows must
    // come from the access list.
    held.reset();
    EXPECT_FALSE(files.IntruderRename(kFolder, L"C:\\dvr-away")) << "nobody but the administrators may move it";
}

TEST_F(AgainstAnotherUser, ADriveRootIsHeldAsItIsAndCountsAsOpenToThem)
{
    SimFileSystem& files = machine.files;
    files.AddFolder(L"D:\\");
    auto held = files.HoldInstallFolder(L"D:\\", false);
    ASSERT_NE(held, nullptr);
    // The hold leaves the access list of a drive root as it found it, so the honest answer is that
    // others may change it, and registration depends on that answer.
    EXPECT_TRUE(held->OthersMayChange(L"")) << "so nothing in it is registered";
    EXPECT_TRUE(files.IntruderCreateFolder(L"D:\\theirs")) << "the root's access list is the system's, untouched";
    EXPECT_EQ(files.OwnerOf(L"D:\\"), SimOwner::Administrators);
}

// --- before the install ----------------------------------------------------------

struct Planted {
    const char* name;
    // Called when the other user has already made the install folder, so the path exists and
    // belongs to them.
    std::function<void(SimFileSystem&)> plant;
    Ending ending = Ending::Finished;
    // May be left empty. It is not called for Ending::FilesInUse, where the test returns early.
    std::function<void(SimFileSystem&)> after = {}; // what else holds once the install is over
};

void PrintTo(const Planted& c, std::ostream* os) { *os << c.name; }

// AgainstAnotherUser is already a gtest fixture, so just the parameter interface is added.
// TestWithParam would bring in Test a second time as a base class.
class PlantedBeforeTheInstall : public AgainstAnotherUser, public ::testing::WithParamInterface<Planted> {};

TEST_P(PlantedBeforeTheInstall, IsTakenOverAndNothingOfTheirsRunsElevated)
{
    SimFileSystem& files = machine.files;
    // The other user is first to make the folder. Setup therefore finds one that they own and can
    // fill, and has to take it over instead of creating its own.
    ASSERT_TRUE(files.IntruderCreateFolder(kFolder));
    GetParam().plant(files);
    InstallRecorderWith({}, GetParam().ending);
    ExpectNothingOfTheirsRunsElevated();
    // Checked for each ending, as a write through a second name of win.ini inside the folder could
    // happen before an install fails.
    EXPECT_EQ(ContentsOf(L"C:\\Windows\\win.ini"), "system");
    if (GetParam().ending == Ending::FilesInUse) {
        // Asked before anything was replaced, and cancelled: their folder and
        // files are as they were, and nothing was run or started.
        EXPECT_EQ(files.OwnerOf(kFolder), SimOwner::User);
        EXPECT_TRUE(machine.shell.executed.empty());
        EXPECT_TRUE(machine.system.runs.empty());
        return;
    }

    EXPECT_EQ(files.OwnerOf(kFolder), SimOwner::Administrators);
    EXPECT_FALSE(files.UserMayChange(kFolder));
    // A file of theirs that a program of theirs holds open cannot be replaced
    // and stays theirs; every other one is the payload's, and closed to them.
    for (const wchar_t* name : {L"dvr.exe", L"uninstall.exe", L"orvanta.ocx"}) {
        // A file the other user can still change must hold their own text. Should the payload lie
        // in such a file, it could be swapped after the copy, and this check would fail.
        if (files.UserMayChange(In(name))) {
            EXPECT_EQ(ContentsOf(In(name)), "theirs") << Narrow(name);
        } else {
            EXPECT_EQ(ContentsOf(In(name)), Payload(name)) << Narrow(name);
        }
    }
    // The recorder starts once after an install that went through, and not at all when files could
    // not be installed.
    const std::size_t started = GetParam().ending == Ending::NotInstalled ? 0u : 1u;
    EXPECT_EQ(machine.shell.executedAsDesktopUser.size(), started) << "the recorder starts as the signed-in user";
    ExpectNothingOfTheirsLeftInTheFolder();
    // Taking over a link's target, or a file through its second name, would reach this file, so it
    // is checked for every case that gets this far.
    EXPECT_EQ(ContentsOf(L"C:\\Users\\other\\evil.dll"), "theirs");
    EXPECT_EQ(files.OwnerOf(L"C:\\Users\\other\\evil.dll"), SimOwner::User)
        << "nothing outside the folder changes hands";
    if (GetParam().after) {
        GetParam().after(files);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Folders, PlantedBeforeTheInstall,
    ::testing::Values(
        Planted{"their_own_folder", [](SimFileSystem&) {}},
        Planted{"their_control", [](SimFileSystem& f) { EXPECT_TRUE(f.IntruderWrite(In(L"orvanta.ocx"), "theirs")); }},
        Planted{"their_control_held_open",
                [](SimFileSystem& f) {
                    // The order counts: the file is written first and then held open, and it is
                    // the open handle that makes setup ask, not the foreign file as such. The case
                    // before this one has the same file without a handle and finishes.
                    EXPECT_TRUE(f.IntruderWrite(In(L"orvanta.ocx"), "theirs"));
                    EXPECT_TRUE(f.IntruderHoldOpen(In(L"orvanta.ocx")));
                },
                Ending::FilesInUse},
        Planted{"their_recorder_held_open",
                [](SimFileSystem& f) {
                    EXPECT_TRUE(f.IntruderWrite(In(L"dvr.exe"), "theirs"));
                    EXPECT_TRUE(f.IntruderHoldOpen(In(L"dvr.exe")));
                },
                Ending::FilesInUse},
        Planted{"a_dll_beside_the_recorder",
                [](SimFileSystem& f) { EXPECT_TRUE(f.IntruderWrite(In(L"version.dll"), "theirs")); }},
        Planted{"a_dll_deep_in_folders_of_theirs",
                [](SimFileSystem& f) {
                    std::wstring level = kFolder;
                    // Forty levels of "\d" add 80 characters, so the path stays short while the
                    // tree is deep. This tests the walk through the folders apart from the length
                    // limit, and the depth is still one the take-over reaches.
                    for (int depth = 0; depth < 40; ++depth) {
                        level += L"\\d";
                        ASSERT_TRUE(f.IntruderCreateFolder(level));
                    }
                    EXPECT_TRUE(f.IntruderWrite(level + L"\\version.dll", "theirs"));
                }},
        Planted{"a_dll_beyond_the_path_limit",
                [](SimFileSystem& f) {
                    // Made below the limit by relative opens, as Windows lets any program.
                    std::wstring level = kFolder;
                    // Three names of 100 characters with a backslash each add 303 to the 6 of
                    // "c:\dvr", 309 in all. The letters a, b and c tell the levels apart.
                    for (int depth = 0; depth < 3; ++depth) {
                        level += L"\\" + std::wstring(100, static_cast<wchar_t>(L'a' + depth));
                        ASSERT_TRUE(f.IntruderCreateFolder(level));
                    }
                    EXPECT_TRUE(f.IntruderWrite(level + L"\\version.dll", "theirs"));
                    // Guards the case itself: with a larger limit the path would no longer be too
                    // long, and the case would pass without testing anything.
                    EXPECT_GT(level.size(), platform::kLongestFilePath);
                }},
        Planted{"a_dll_in_a_folder_named_like_a_data_folder_one_level_down",
                [](SimFileSystem& f) {
                    // A data folder's name is special directly below the install folder. One level
                    // down the folder must be taken over like its neighbours, which
                    // ExpectNothingOfTheirsLeftInTheFolder checks.
                    EXPECT_TRUE(f.IntruderCreateFolder(In(L"plugins")));
                    EXPECT_TRUE(f.IntruderCreateFolder(In(L"plugins\\picture")));
                    EXPECT_TRUE(f.IntruderWrite(In(L"plugins\\picture\\version.dll"), "theirs"));
                }},
        Planted{"a_file_link_beside_the_recorder",
                [](SimFileSystem& f) { f.AddFileLink(In(L"version.dll"), L"C:\\Users\\other\\evil.dll"); },
                Ending::Finished, [](SimFileSystem& f) { EXPECT_FALSE(f.Exists(In(L"version.dll"))); }},
        Planted{"a_second_name_of_their_file_elsewhere",
                [](SimFileSystem& f) {
                    // Two names of one file share its owner and access list. Taking over the name
                    // in the folder would change evil.dll as well, so the name has to go and the
                    // file outside is left alone.
                    EXPECT_TRUE(f.IntruderSecondName(In(L"version.dll"), L"C:\\Users\\other\\evil.dll"));
                },
                Ending::Finished, [](SimFileSystem& f) { EXPECT_FALSE(f.Exists(In(L"version.dll"))); }},
        Planted{"two_names_of_one_file_of_theirs",
                [](SimFileSystem& f) {
                    EXPECT_TRUE(f.IntruderWrite(In(L"a.dll"), "theirs"));
                    EXPECT_TRUE(f.IntruderSecondName(In(L"b.dll"), In(L"a.dll")));
                },
                Ending::Finished,
                [](SimFileSystem& f) {
                    // One name goes; the file stays under the other, taken over.
                    EXPECT_NE(f.Exists(In(L"a.dll")), f.Exists(In(L"b.dll")));
                    // Which of the two names remains is left open, so the test asks for the one
                    // that exists. The contents show that removing a name did not cost the file
                    // itself.
                    EXPECT_EQ(f.Contents(In(f.Exists(In(L"a.dll")) ? L"a.dll" : L"b.dll")), "theirs");
                }},
        Planted{"a_second_name_at_the_config_side_file",
                [](SimFileSystem& f) { EXPECT_TRUE(f.IntruderSecondName(In(L"confi~"), L"C:\\Windows\\win.ini")); }},
        Planted{"a_second_name_at_run_cmd",
                [](SimFileSystem& f) { EXPECT_TRUE(f.IntruderSecondName(In(L"run.cmd"), L"C:\\Windows\\win.ini")); }},
        Planted{"a_second_name_at_config",
                [](SimFileSystem& f) { EXPECT_TRUE(f.IntruderSecondName(In(L"config"), L"C:\\Windows\\win.ini")); }},
        Planted{"a_link_at_the_help_folder",
                [](SimFileSystem& f) {
                    EXPECT_TRUE(f.IntruderCreateFolder(In(L"help")));
                    // The folder has to be made before it can be swapped for a link. At a folder
                    // the install needs, the link ends the install, whereas the link at "plugins"
                    // in a later test just stops the registration.
                    EXPECT_TRUE(f.IntruderSwapForLink(In(L"help"), L"C:\\Windows"));
                },
                Ending::NotInstalled}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AgainstAnotherUser, AFolderOfTheirsIsTakenOverWithoutLosingTheirRecordingsOrSettings)
{
    SimFileSystem& files = machine.files;
    ASSERT_TRUE(files.IntruderCreateFolder(kFolder));
    ASSERT_TRUE(files.IntruderCreateFolder(In(L"picture")));
    ASSERT_TRUE(files.IntruderWrite(In(L"picture\\camera1.avi"), "a recording"));
    // The section USER is none that setup is seen to write here, so the key kept=yes shows that
    // the old config was carried over and not replaced by a new one.
    ASSERT_TRUE(files.IntruderWrite(In(L"config"), "[USER]\r\nkept=yes\r\n"));
    InstallRecorderWith();
    EXPECT_EQ(ContentsOf(In(L"picture\\camera1.avi")), "a recording");
    EXPECT_NE(ContentsOf(In(L"config")).find("kept=yes"), std::string::npos) << ContentsOf(In(L"config"));
    // Both texts are looked for in the same file: the old setting survives, and the install has
    // still added its own section.
    EXPECT_NE(ContentsOf(In(L"config")).find("[VIDEOFORMAT]"), std::string::npos) << ContentsOf(In(L"config"));
    EXPECT_TRUE(files.IntruderWrite(In(L"picture\\camera2.avi"), "x")) << "the data folders stay the users'";
    EXPECT_TRUE(files.IntruderWrite(In(L"config"), "[VIDEOFORMAT]\r\n")) << "so does config";
    // The counterpart to the two writes above: the data stays open to the users while the program
    // beside it is closed.
    EXPECT_FALSE(files.IntruderWrite(In(L"dvr.exe"), "x"));
}

TEST_F(AgainstAnotherUser, AnInstallFolderThatIsALinkIsNotUsed)
{
    // Named like the recorder's own program on purpose. If setup followed the link, this is the
    // file it would replace.
    machine.files.AddFile(L"D:\\victim\\dvr.exe", "another program");
    ASSERT_TRUE(machine.files.IntruderCreateFolder(kFolder));
    ASSERT_TRUE(machine.files.IntruderSwapForLink(kFolder, L"D:\\victim"));
    InstallRecorderWith({}, Ending::NotInstalled);
    EXPECT_EQ(ContentsOf(L"D:\\victim\\dvr.exe"), "another program");
    // The full list is compared, so a file added to the link's target fails the test as well as
    // one removed from it.
    EXPECT_EQ(PathsBelow(L"D:\\victim"), std::vector<std::wstring>{L"d:\\victim\\dvr.exe"});
    ExpectNothingOfTheirsRunsElevated();
    // Not even the removal of an old control may run, since that would have regsvr32 load a
    // library by way of the link.
    EXPECT_TRUE(machine.system.runs.empty());
}

// --- between the copy and "Finish" ------------------------------------------------

struct WhileFinishWaits {
    const char* name;
    // Returns whether the act succeeded. The test expects false from each one.
    std::function<bool(SimFileSystem&)> act;
};

void PrintTo(const WhileFinishWaits& c, std::ostream* os) { *os << c.name; }

class ActWhileTheFinishPageWaits : public AgainstAnotherUser, public ::testing::WithParamInterface<WhileFinishWaits> {};

TEST_P(ActWhileTheFinishPageWaits, IsRefusedAndNothingOfTheirsRunsElevated)
{
    // Starts as true so that the test fails if the finish page never appears and the act is not
    // even tried.
    bool done = true;
    // Capturing done by reference works because InstallRecorderWith does not return until the menu
    // has closed and the handler has run.
    InstallRecorderWith([this, &done] { done = GetParam().act(machine.files); });
    EXPECT_FALSE(done) << "the folder is closed to them";
    for (const wchar_t* name : {L"dvr.exe", L"uninstall.exe", L"orvanta.ocx"}) {
        EXPECT_EQ(ContentsOf(In(name)), Payload(name)) << Narrow(name);
    }
    // Holds for all the acts, not just for the one that plants this file, as the payload is not
    // expected to bring it.
    EXPECT_FALSE(machine.files.Exists(In(L"version.dll")));
    ExpectNothingOfTheirsRunsElevated();
}

INSTANTIATE_TEST_SUITE_P(
    Acts, ActWhileTheFinishPageWaits,
    ::testing::Values(
        WhileFinishWaits{"replace_the_control",
                         [](SimFileSystem& f) { return f.IntruderWrite(In(L"orvanta.ocx"), "x"); }},
        WhileFinishWaits{"replace_the_recorder", [](SimFileSystem& f) { return f.IntruderWrite(In(L"dvr.exe"), "x"); }},
        WhileFinishWaits{"replace_the_uninstaller",
                         [](SimFileSystem& f) { return f.IntruderWrite(In(L"uninstall.exe"), "x"); }},
        WhileFinishWaits{"plant_a_dll", [](SimFileSystem& f) { return f.IntruderWrite(In(L"version.dll"), "x"); }},
        WhileFinishWaits{"plant_run_cmd", [](SimFileSystem& f) { return f.IntruderWrite(In(L"run.cmd"), "x"); }},
        WhileFinishWaits{
            "a_second_name_at_run_cmd",
            [](SimFileSystem& f) { return f.IntruderSecondName(In(L"run.cmd"), L"C:\\Windows\\win.ini"); }},
        WhileFinishWaits{"rename_the_folder_away",
                         [](SimFileSystem& f) {
                             // Succeeds only if both steps do: moving the protected folder away
                             // and putting a new one of their own in its place. When the rename is
                             // refused the second step is not tried.
                             return f.IntruderRename(kFolder, L"C:\\dvr-away") && f.IntruderCreateFolder(kFolder);
                         }},
        WhileFinishWaits{"swap_a_sub_folder_for_a_link",
                         [](SimFileSystem& f) { return f.IntruderSwapForLink(In(L"bmp"), L"C:\\Windows"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- a handle opened before the take-over ----------------------------------------

TEST_F(AgainstAnotherUser, ATreeDeeperThanTheTakeOverWalksIsNotRegisteredInto)
{
    SimFileSystem& files = machine.files;
    ASSERT_TRUE(files.IntruderCreateFolder(kFolder));
    std::wstring level = kFolder;
    // The loop includes the limit itself and so makes kDeepestTakenOver + 1 levels, one more than
    // the take-over walks. The library at the bottom stays out of its reach.
    for (int depth = 0; depth <= platform::kDeepestTakenOver; ++depth) {
        level += L"\\d";
        ASSERT_TRUE(files.IntruderCreateFolder(level));
    }
    ASSERT_TRUE(files.IntruderWrite(level + L"\\version.dll", "theirs"));
    // The copy goes through and the finish page appears, but the registration is refused, because
    // setup cannot vouch for a tree it has not walked to the end.
    InstallRecorderWith({}, Ending::RegistrationRefused);
    EXPECT_TRUE(machine.system.runs.empty());
    ExpectNothingOfTheirsRunsElevated();
}

TEST_F(AgainstAnotherUser, AFolderLinkOfTheirsInsideStaysAndIsNotRegisteredInto)
{
    SimFileSystem& files = machine.files;
    ASSERT_TRUE(files.IntruderCreateFolder(kFolder));
    ASSERT_TRUE(files.IntruderCreateFolder(In(L"plugins")));
    // The target holds evil.dll, so a take-over that followed the link would show in the owner of
    // that file.
    ASSERT_TRUE(files.IntruderSwapForLink(In(L"plugins"), L"C:\\Users\\other"));
    InstallRecorderWith({}, Ending::RegistrationRefused);
    EXPECT_TRUE(files.Exists(In(L"plugins"))) << "a link loses nothing of what it leads to, and stays";
    EXPECT_EQ(ContentsOf(L"C:\\Users\\other\\evil.dll"), "theirs");
    EXPECT_EQ(files.OwnerOf(L"C:\\Users\\other\\evil.dll"), SimOwner::User) << "not taken over through it";
    // The removal of the old control is held back together with the registration, as both would
    // have regsvr32 load a library from this folder.
    EXPECT_TRUE(machine.system.runs.empty());
    ExpectNothingOfTheirsRunsElevated();
}

TEST_F(AgainstAnotherUser, AFolderWithMoreEntriesThanTheTakeOverWalksIsNotRegisteredInto)
{
    SimFileSystem& files = machine.files;
    ASSERT_TRUE(files.IntruderCreateFolder(kFolder));
    // Makes kMostTakenOver + 1 entries, one above the limit. They are added directly to the
    // simulated disk, since their number matters here and not who made them.
    for (std::size_t entry = 0; entry <= platform::kMostTakenOver; ++entry) {
        files.AddFile(In(L"many\\") + std::to_wstring(entry), "");
    }
    InstallRecorderWith({}, Ending::RegistrationRefused);
    EXPECT_TRUE(machine.system.runs.empty());
}

// Windows checks the rights of a handle when it is opened: one the user opened
// on their folder, or on a file or folder of theirs in it, before the install
// still lets them change its access list after the take-over.
struct HandleFromBefore {
    const char* name;
    std::function<void(SimFileSystem&)> plant; // before the install
    std::function<void(SimFileSystem&)> use;   // while the finish page waits
    // Most ways of using such a handle must stop the registration, so this is the default and just
    // the case with an unused handle overrides it.
    Ending ending = Ending::RegistrationRefused;
};

void PrintTo(const HandleFromBefore& c, std::ostream* os) { *os << c.name; }

class AHandleFromBeforeTheInstall : public AgainstAnotherUser,
                                    public ::testing::WithParamInterface<HandleFromBefore> {};

TEST_P(AHandleFromBeforeTheInstall, UsedAfterTheTakeOverStopsTheRegistration)
{
    SimFileSystem& files = machine.files;
    ASSERT_TRUE(files.IntruderCreateFolder(kFolder));
    GetParam().plant(files);
    // The plant step comes before the install and the use step while the finish page waits. The
    // take-over lies between them, so the handle is older than the new access list.
    InstallRecorderWith([&] { GetParam().use(files); }, GetParam().ending);
    // The removal of the old control marks how far setup got: one run when the check passed, none
    // when it found the folder changed.
    const std::size_t runs = GetParam().ending == Ending::Finished ? 1u : 0u;
    EXPECT_EQ(machine.system.runs.size(), runs) << "the old control's unregistration comes after the check";
    ExpectNothingOfTheirsRunsElevated();
}

// The first case keeps a handle without using it, and the install finishes: setup reacts to a
// changed folder, not to the mere handle. The others change the access list of the folder, of a
// file or of a subfolder, or write through a handle without touching the list, and each must be
// noticed by the check after the click.
INSTANTIATE_TEST_SUITE_P(
    Handles, AHandleFromBeforeTheInstall,
    ::testing::Values(HandleFromBefore{"on_the_folder_unused",
                                       [](SimFileSystem& f) { EXPECT_TRUE(f.IntruderOpenToChangeAccess(kFolder)); },
                                       [](SimFileSystem&) {}, Ending::Finished},
                      HandleFromBefore{"on_the_folder",
                                       [](SimFileSystem& f) { EXPECT_TRUE(f.IntruderOpenToChangeAccess(kFolder)); },
                                       [](SimFileSystem& f) {
                                           // The handle first opens the access list to the users
                                           // again, and just then can a plain write plant the
                                           // library. In the other order the write would be
                                           // refused.
                                           EXPECT_TRUE(f.IntruderGrantUsersModify(kFolder));
                                           EXPECT_TRUE(f.IntruderWrite(In(L"version.dll"), "x"));
                                       }},
                      HandleFromBefore{"on_a_dll_of_theirs",
                                       [](SimFileSystem& f) {
                                           EXPECT_TRUE(f.IntruderWrite(In(L"version.dll"), "theirs"));
                                           EXPECT_TRUE(f.IntruderOpenToChangeAccess(In(L"version.dll")));
                                       },
                                       [](SimFileSystem& f) {
                                           EXPECT_TRUE(f.IntruderGrantUsersModify(In(L"version.dll")));
                                           EXPECT_TRUE(f.IntruderWrite(In(L"version.dll"), "x"));
                                       }},
                      HandleFromBefore{"open_for_writing_on_a_dll_of_theirs",
                                       [](SimFileSystem& f) {
                                           EXPECT_TRUE(f.IntruderWrite(In(L"version.dll"), "theirs"));
                                           EXPECT_TRUE(f.IntruderOpenForWriting(In(L"version.dll")));
                                       },
                                       [](SimFileSystem& f) {
                                           EXPECT_FALSE(f.IntruderWrite(In(L"version.dll"), "x")) << "taken over";
                                           // The access list stays closed here, as the refused
                                           // plain write shows, and yet the file changes. Looking
                                           // at owners and access lists alone would not reveal
                                           // this.
                                           EXPECT_TRUE(f.IntruderWriteThroughHandle(In(L"version.dll"), "x"));
                                       }},
                      HandleFromBefore{"on_a_folder_of_theirs_inside",
                                       [](SimFileSystem& f) {
                                           EXPECT_TRUE(f.IntruderCreateFolder(In(L"plugins")));
                                           EXPECT_TRUE(f.IntruderOpenToChangeAccess(In(L"plugins")));
                                       },
                                       [](SimFileSystem& f) {
                                           EXPECT_TRUE(f.IntruderGrantUsersModify(In(L"plugins")));
                                           EXPECT_TRUE(f.IntruderWrite(In(L"plugins\\version.dll"), "x"));
                                       }}),
    [](const auto& info) { return std::string(info.param.name); });

// The old control's removal may take up to its time limit: a handle held from
// before the install can re-open the folder meanwhile, so the folder is asked
// again right before run.cmd is made.
TEST_F(AgainstAnotherUser, AHandleUsedWhileTheOldControlIsRemovedStopsTheRegistration)
{
    SimFileSystem& files = machine.files;
    ASSERT_TRUE(files.IntruderCreateFolder(kFolder));
    ASSERT_TRUE(files.IntruderOpenToChangeAccess(kFolder));
    // Called by the simulated machine while a program runs, so the change falls after the first
    // check has passed and before the second one.
    machine.system.whileRunning = [&files] {
        EXPECT_TRUE(files.IntruderGrantUsersModify(kFolder));
        EXPECT_TRUE(files.IntruderWrite(In(L"version.dll"), "x"));
    };
    InstallRecorderWith({}, Ending::RegistrationRefused);
    // One run proves that the first check let setup go on. The refusal must then come from the
    // second check, which keeps run.cmd from being executed.
    EXPECT_EQ(machine.system.runs.size(), 1u) << "the old control's removal ran";
    for (const platform::ExecuteRequest& request : machine.shell.executed) {
        EXPECT_NE(request.file, In(L"run.cmd"));
    }
}

// --- the registration and the start --------------------------------------------

TEST_F(AgainstAnotherUser, TheOldControlIsUnregisteredByRegsvr32InAProcessOfItsOwn)
{
    InstallRecorderWith();
    ASSERT_EQ(machine.system.runs.size(), 1u);
    EXPECT_EQ(machine.system.runs[0].program, kRegsvr32);
    // The switch /u unregisters the control and /s keeps regsvr32 from showing message boxes,
    // which would leave setup waiting. The quotes hold the path together should the folder's name
    // contain blanks.
    EXPECT_EQ(machine.system.runs[0].arguments, L"/u /s \"c:\\dvr\\orvanta.ocx\"");
    // Without a limit, a control that hangs while being removed would block setup for good.
    EXPECT_GT(machine.system.runs[0].timeoutMs, 0u);
}

struct StartRoute {
    const char* name;
    // Whether the desktop shell can be reached to start the recorder with the signed-in user's
    // rights.
    bool desktopShellAnswers;
    bool elevated;
    // The number of starts expected through the desktop shell, while the next field counts those
    // made by setup itself. At most one of the two is 1.
    std::size_t asDesktopUser;
    std::size_t direct;
};

void PrintTo(const StartRoute& c, std::ostream* os) { *os << c.name; }

class TheRecorderStarts : public AgainstAnotherUser, public ::testing::WithParamInterface<StartRoute> {};

TEST_P(TheRecorderStarts, AsTheSignedInUserOrNotAtAll)
{
    machine.shell.desktopShellAnswers = GetParam().desktopShellAnswers;
    machine.system.elevated = GetParam().elevated;
    InstallRecorderWith();
    // Requests are compared as a whole, so a start with other arguments or another show command is
    // not counted.
    const platform::ExecuteRequest start{0, L"open", In(L"dvr.exe"), L"", L"", platform::ShowCommand::ShowNormal};
    EXPECT_EQ(std::count(machine.shell.executedAsDesktopUser.begin(), machine.shell.executedAsDesktopUser.end(), start),
              static_cast<long>(GetParam().asDesktopUser));
    const long all = std::count(machine.shell.executed.begin(), machine.shell.executed.end(), start);
    // A start through the desktop shell appears in both lists, so it is subtracted from the total:
    // 1 - 1 leaves 0 direct starts by way of the shell, and 1 - 0 leaves 1 when setup starts the
    // recorder itself.
    EXPECT_EQ(all - static_cast<long>(GetParam().asDesktopUser), static_cast<long>(GetParam().direct));
    EXPECT_EQ(ContentsOf(In(L"run.cmd")).empty(), false) << "registration stays elevated";
}

// Without the desktop shell it depends on setup's own rights. Elevated, a direct start would hand
// the administrator's rights to the recorder, so nothing is started. Not elevated, a direct start
// already runs as the signed-in user and is allowed.
INSTANTIATE_TEST_SUITE_P(Routes, TheRecorderStarts,
                         ::testing::Values(StartRoute{"through_the_desktop_shell", true, true, 1, 0},
                                           StartRoute{"no_desktop_shell_elevated_starts_nothing", false, true, 0, 0},
                                           StartRoute{"no_desktop_shell_not_elevated_starts_it", false, false, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
