// The recorder's installation sequence: a second run, the card and destination
// checks in front of the work, then the folder tree, the copies, the
// configuration file and the shortcuts it leaves. Every way through its pages
// is a row of the sequences' state table (InstallSequenceTest).

#include "platform/sim/FileRecorder.h"
#include "setup/InstallCopy.h"
#include "setup/RecorderInstall.h"
#include "support/AddedPaths.h"
#include "support/InstallWorld.h"
#include "support/StepWorld.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {

using namespace testing_support;
using ui::headless::kMessageBox;

// Runs the recorder's installation on a simulated machine at two levels. The sequence tests queue
// the user's answers for each page, let RunMenu play them and then look at the files, shortcuts
// and messages left behind. The step tests skip the pages: they put the choices straight into the
// globals the pages would fill (g_szInstallDir, g_szRecordDrives, g_szLanguageName,
// g_nVideoFormat) and call the folder, copy, configuration or shortcut step by itself. The copy
// takes its entries from the menu object, which List prepares, and counts them in g_nFileIndex;
// tests with entries in sub-folders make the folders before copying.
constexpr const wchar_t* kFolder = L"c:\\dvr";

// The page helpers queue answers and show nothing themselves, so a test calls them in the order
// the pages appear and before RunMenu.
class RecorderSequence : public InstallWorld {
protected:
    // The recorder's payload is unpacked and the user presses "Install DVR".
    void StartOnInstallDvr()
    {
        AddRecorderPayload();
        StartOnMenu(IDC_INSTALL_DVR);
    }

    // Through both pages to the copy page.
    void PagesToCopy()
    {
        OnPage(IDD_DIR, ui::kIdOk);
        OnPage(IDD_RECORD, ui::kIdOk);
    }
};

// --- around the pages (each way through them is a row of InstallSequenceTest) --

TEST_F(RecorderSequence, ASecondInstallInTheSameRunCopiesTheWholeListAgain)
{
    StartOnInstallDvr();
    PagesToCopy();
    CopyPageCompletes();
    FinishPage();
    // The files are deleted inside the menu's step because that is the one moment between the two
    // installs. Deleted before RunMenu, they would not exist yet; after it, the second copy would
    // be over.
    ui.Then(IDD_SETUP_DIALOG, [this](Screen& s) {
        EXPECT_TRUE(s.Visible());
        machine.files.Delete(L"C:\\dvr\\dvr.exe");
        machine.files.Delete(L"C:\\dvr\\file");
        s.Click(IDC_INSTALL_DVR);
    });
    PagesToCopy();
    CopyPageCompletes();
    FinishPage();
    MenuShownAgainAndClosed();
    EXPECT_EQ(RunMenu(), ui::kIdCancel);
    // The folder was chosen as "c:\dvr" and is read back as "C:\dvr": the simulated file system
    // does not tell upper from lower case.
    EXPECT_EQ(ContentsOf(L"C:\\dvr\\dvr.exe"), Origin("dvr/dvr.exe"));
    EXPECT_TRUE(machine.files.Exists(L"C:\\dvr\\file"));
    // The index ends at the length of the list, not at twice that, so the second install has to
    // start counting from 0 again.
    EXPECT_EQ(g_nFileIndex, static_cast<int>(RecorderEntries().size()));
}

TEST_F(RecorderSequence, WithoutACardNoPageIsShown)
{
    // Taking the device away before the run makes the card check fail. The message box is then the
    // only thing between the two showings of the menu.
    machine.deviceIo.RemoveDeviceObject(L"\\\\.\\VID12040");
    StartOnInstallDvr();
    ui.Then(kMessageBox, [](Screen& s) { s.Click(ui::kIdOk); });
    MenuShownAgainAndClosed();
    EXPECT_EQ(RunMenu(), ui::kIdCancel);
    EXPECT_TRUE(PagesShown().empty());
}

TEST_F(RecorderSequence, ADestinationTooDeepForTheRecordersFoldersIsRefusedOnItsPage)
{
    // + "\dvr" = 234 characters: the folder fits, but "\alarm picture" below it
    // would end at 248, one more than Windows makes.
    const std::wstring browsed = L"D:\\" + std::wstring(227, L'd');
    // The browsed folder must exist on the simulated disk for the user to pick it. Setup adds
    // "\dvr" to it: 3 + 227 + 4 = 234 characters.
    machine.files.AddFolder(browsed);
    machine.shell.browseAnswers = {browsed};
    StartOnInstallDvr();
    ui.Then(IDD_DIR, [](Screen& s) { s.Click(IDC_BROWSE); });
    ui.Then(kMessageBox, [](Screen& s) {
        EXPECT_EQ(s.Text(ui::kMessageBoxTextId), L"The path of this folder is too long. Please choose another folder.");
        s.Click(ui::kIdOk);
    });
    ui.Then(IDD_DIR, [](Screen& s) {
        EXPECT_EQ(s.Text(IDC_DESTINATION), kFolder) << "the box keeps the folder it had";
        // Going back from the page ends the sequence, so the check after RunMenu can show that the
        // refused folder received nothing.
        s.Click(IDC_DIR_BACK);
    });
    MenuShownAgainAndClosed();
    EXPECT_EQ(RunMenu(), ui::kIdCancel);
    ExpectNothingInstalledIn(browsed + L"\\dvr");
}

// --- what a completed install leaves ------------------------------------------

class RecorderInstalled : public RecorderSequence {
protected:
    // A whole install in `language`; `ntsc` chooses NTSC on the destination
    // page, `untickedRows` are unticked on the record page.
    void Install(int language = 0, bool ntsc = false, const std::vector<int>& untickedRows = {})
    {
        // The calls from here to MenuShownAgainAndClosed follow the user's way through setup; a
        // page inserted into the sequence needs its answer at the same place here.
        ChooseLanguage(language);
        StartOnMenu(IDC_INSTALL_DVR);
        if (ntsc) {
            DirPageChoosesNtsc();
        } else {
            OnPage(IDD_DIR, ui::kIdOk);
        }
        RecordPageUnticks(untickedRows);
        CopyPageCompletes();
        FinishPage();
        MenuShownAgainAndClosed();
        // The answers queued above are played here. Cancel is the result even after a complete
        // install, because the user closes the menu that comes back at the end.
        EXPECT_EQ(RunMenu(), ui::kIdCancel);
    }

    // The configuration file as the recorder reads it: 8-bit text, CRLF lines.
    static std::string Config(const char* vformat, const char* lang, const char* drives)
    {
        // The sections stand in the order in which setup writes them into a new file, and tests
        // compare the whole text, so an additional key or another order fails. The picture path
        // has no backslash at its end and the backup path has one.
        return std::string("[VIDEOFORMAT]\r\nvformat=") + vformat + "\r\n[RECORD]\r\npicture=c:\\dvr\\picture\r\n" +
               "[BACKUP]\r\npath=c:\\dvr\\backup\\\r\n[LANGUAGE]\r\nlang=" + lang + "\r\n[SYSTEM]\r\npath=" + drives +
               "\r\n";
    }
};

// The payload has to be unpacked before Install, as in the other tests of this fixture, since
// Install itself only goes through the pages.
TEST_F(RecorderInstalled, BuildsTheFolderTree)
{
    AddRecorderPayload();
    Install();
    for (const wchar_t* folder : {L"c:\\dvr", L"c:\\dvr\\bmp", L"c:\\dvr\\picture", L"c:\\dvr\\alarm picture",
                                  L"c:\\dvr\\driver", L"c:\\dvr\\help", L"c:\\dvr\\language", L"c:\\dvr\\backup"}) {
        EXPECT_TRUE(machine.files.FolderExists(folder)) << Narrow(folder);
    }
}

TEST_F(RecorderInstalled, CopiesEveryListedFileWithNormalAttributes)
{
    AddRecorderPayload();
    Install();
    for (const std::string& entry : RecorderEntries()) {
        // The list holds 8-bit text, so an entry is widened with the simulated system's ANSI
        // conversion before it can name a file.
        const std::wstring target = L"C:\\dvr\\" + machine.system.AnsiToWide(entry);
        // Stops at a missing file, whose attributes would say nothing more.
        ASSERT_TRUE(machine.files.FileExists(target)) << entry;
        EXPECT_EQ(AttributesOf(target), platform::kAttributeNormal) << entry;
    }
    EXPECT_EQ(ContentsOf(L"C:\\dvr\\bmp\\background.bmp"), Origin("dvr/bmp/background.bmp"));
    // Rebuilds the list's text from its entries, each closed by CRLF. The list is copied like any
    // other entry, under the name "file".
    std::string list;
    for (const std::string& entry : RecorderEntries()) {
        list += entry + "\r\n";
    }
    EXPECT_EQ(ContentsOf(L"C:\\dvr\\file"), list) << "the list names itself";
}

TEST_F(RecorderInstalled, ReadOnlyTargetsAreOverwrittenAndLeftNormal)
{
    AddRecorderPayload();
    // One target comes from the list and one from the browser control's language folder, so both
    // kinds of copy must get past a read-only file. The hidden attribute has to go as well, not
    // just the one that blocks writing.
    machine.files.AddFile(L"C:\\dvr\\dvr.exe", "an older recorder");
    machine.files.SetAttributes(L"C:\\dvr\\dvr.exe", platform::kAttributeReadOnly | platform::kAttributeHidden);
    machine.files.AddFile(L"C:\\dvr\\orvanta.ocx", "an older control");
    machine.files.SetAttributes(L"C:\\dvr\\orvanta.ocx", platform::kAttributeReadOnly);
    Install();
    EXPECT_EQ(ContentsOf(L"C:\\dvr\\dvr.exe"), Origin("dvr/dvr.exe"));
    EXPECT_EQ(AttributesOf(L"C:\\dvr\\dvr.exe"), platform::kAttributeNormal);
    EXPECT_EQ(ContentsOf(L"C:\\dvr\\orvanta.ocx"), Origin("orvanta/English/orvanta.ocx"));
    EXPECT_EQ(AttributesOf(L"C:\\dvr\\orvanta.ocx"), platform::kAttributeNormal);
}

// The language has two numberings: its place in setup's choice and the number the recorder reads.
// Place 1, Portuguese, is written as 3, place 2 as 1 and place 3 as 2, so one must not be passed
// on for the other.
struct LanguageCase {
    int language;
    const char* lang;    // "lang" of the configuration file
    const wchar_t* help; // target of the help shortcut
};
// googletest finds this overload by the type's namespace and prints the case with it in a failure
// message; without it the structure would appear as raw bytes.
void PrintTo(const LanguageCase& language, std::ostream* os) { *os << LanguageFolder(language.language); }

class RecorderLanguages : public RecorderInstalled, public ::testing::WithParamInterface<LanguageCase> {};

// One choice of language has to reach three separate steps: the configuration file, the target of
// the help shortcut and the folder the control is copied from.
TEST_P(RecorderLanguages, ConfigHelpShortcutAndControlFollowTheLanguage)
{
    AddRecorderPayload();
    Install(GetParam().language);
    EXPECT_EQ(ContentsOf(L"C:\\dvr\\config"), Config("1", GetParam().lang, "CD"));
    const auto* help = machine.shell.LinkAt(kPrograms + L"\\DVR\\DVR\\help.lnk");
    // The pointer is read on the next line, so the test must stop here when the shortcut is
    // missing.
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->target, GetParam().help);
    const std::string folder = "orvanta/" + LanguageFolder(GetParam().language) + "/";
    EXPECT_EQ(ContentsOf(L"C:\\dvr\\orvanta.ocx"), Origin(folder + "orvanta.ocx"));
    EXPECT_EQ(ContentsOf(L"C:\\dvr\\orvanta.exe"), Origin(folder + "orvanta.exe"));
    EXPECT_EQ(ContentsOf(L"C:\\dvr\\index.htm"), Origin(folder + "index.htm"));
}

// A test name may hold only letters, digits and underscores and must be unique, so the first four
// characters of each language folder have to differ from those of the others.
INSTANTIATE_TEST_SUITE_P(Languages, RecorderLanguages,
                         ::testing::Values(LanguageCase{0, "0", L"c:\\dvr\\english.chm"},
                                           LanguageCase{1, "3", L"c:\\dvr\\portuguese.chm"},
                                           LanguageCase{2, "1", L"c:\\dvr\\sim_chinese.chm"},
                                           LanguageCase{3, "2", L"c:\\dvr\\tra_chinese.chm"}),
                         [](const auto& info) { return LanguageFolder(info.param.language).substr(0, 4); });

// An answer on the pages and the text expected for it: PAL gives "1" and NTSC "0", and the rows
// named are the ones switched off, so {0} takes C away and leaves "D".
struct ChoiceCase {
    const char* name;
    bool ntsc;
    std::vector<int> untickedRows; // of the rows C, D
    const char* vformat;
    const char* drives;
};
void PrintTo(const ChoiceCase& choice, std::ostream* os) { *os << choice.name; }

class RecorderChoices : public RecorderInstalled, public ::testing::WithParamInterface<ChoiceCase> {};

// The language stays at 0 so that a difference between the cases can come only from the video
// standard and the drives.
TEST_P(RecorderChoices, TheConfigurationHoldsTheVideoStandardAndTheRecordDrives)
{
    AddRecorderPayload();
    Install(0, GetParam().ntsc, GetParam().untickedRows);
    EXPECT_EQ(ContentsOf(L"C:\\dvr\\config"), Config(GetParam().vformat, "0", GetParam().drives));
}

// The first two cases keep both drives and change the standard; the last two drop one drive each,
// once from either end of the list.
INSTANTIATE_TEST_SUITE_P(Choices, RecorderChoices,
                         ::testing::Values(ChoiceCase{"pal_cd", false, {}, "1", "CD"},
                                           ChoiceCase{"ntsc_cd", true, {}, "0", "CD"},
                                           ChoiceCase{"pal_d", false, {0}, "1", "D"},
                                           ChoiceCase{"ntsc_c", true, {1}, "0", "C"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecorderInstalled, AnExistingConfigurationKeepsItsOtherKeys)
{
    AddRecorderPayload();
    // This older file holds two of the five entries setup writes, each beside a key that setup
    // does not know, and a section that is foreign to it.
    machine.files.AddFile(L"C:\\dvr\\config", "[VIDEOFORMAT]\r\nvformat=0\r\nbrightness=7\r\n"
                                              "[SYSTEM]\r\npath=EFG\r\nchannels=16\r\n"
                                              "[NETWORK]\r\nport=8000\r\n");
    Install(1);
    // Entries that exist are replaced where they stand: vformat goes from 0 to 1 and path from EFG
    // to CD. The missing sections are added behind the last one in the usual writing order, with
    // lang=3 for Portuguese.
    EXPECT_EQ(ContentsOf(L"C:\\dvr\\config"), "[VIDEOFORMAT]\r\nvformat=1\r\nbrightness=7\r\n"
                                              "[SYSTEM]\r\npath=CD\r\nchannels=16\r\n"
                                              "[NETWORK]\r\nport=8000\r\n"
                                              "[RECORD]\r\npicture=c:\\dvr\\picture\r\n"
                                              "[BACKUP]\r\npath=c:\\dvr\\backup\\\r\n"
                                              "[LANGUAGE]\r\nlang=3\r\n");
}

TEST_F(RecorderInstalled, CreatesTheDesktopAndStartMenuShortcuts)
{
    AddRecorderPayload();
    Install();
    // The start menu folder is two levels deep with the same name twice; both levels are checked
    // because the inner one needs the outer.
    const std::wstring startMenu = kPrograms + L"\\DVR\\DVR";
    EXPECT_TRUE(machine.files.FolderExists(kPrograms + L"\\DVR"));
    EXPECT_TRUE(machine.files.FolderExists(startMenu));
    ExpectShortcuts({{kDesktop + L"\\dvr.lnk", L"c:\\dvr\\dvr.exe"},
                     {startMenu + L"\\help.lnk", L"c:\\dvr\\english.chm"},
                     {startMenu + L"\\dvr.lnk", L"c:\\dvr\\dvr.exe"},
                     {startMenu + L"\\uninstall.lnk", L"c:\\dvr\\uninstall.exe"}},
                    kFolder);
}

// --- the work after the pages, step by step -------------------------------------

// The recorder to be installed in "C:\dvr" in English, recording on C and D.
class RecorderSteps : public StepWorld {
protected:
    // The global set in the body stands for the record page's answer, and the added folder for the
    // unpacked payload. It holds no files yet: each test adds those it lists.
    RecorderSteps() : StepWorld({kProductRecorder, L"dvr", L"C:\\dvr", L"English"})
    {
        g_szRecordDrives = L"CD";
        machine.files.AddFolder(L"C:\\Temp\\SETUP\\data\\dvr");
    }

    // The browser control's targets, which a payload without the control
    // cannot fill: the copy names them after the listed files.
    static std::vector<std::wstring> ControlTargets()
    {
        // The order matters, because tests compare the copy's return value as a whole vector with
        // these three at its end.
        return {L"C:\\dvr\\orvanta.ocx", L"C:\\dvr\\orvanta.exe", L"C:\\dvr\\index.htm"};
    }
};

// A line of the list that must not be followed, under a name fit for a test's title.
struct UnsafeLine {
    const char* name;
    std::string line;
};
void PrintTo(const UnsafeLine& line, std::ostream* os) { *os << '"' << line.line << '"'; }

class UnsafeListLines : public RecorderSteps, public ::testing::WithParamInterface<UnsafeLine> {};

// The unsafe line stands first and an ordinary one second, which shows that the copy goes on after
// a skipped line instead of stopping there.
TEST_P(UnsafeListLines, AreSkippedAndNothingOutsideIsReadOrWritten)
{
    machine.files.AddFile(L"C:\\Temp\\SETUP\\data\\dvr\\dvr.exe", "recorder");
    List(GetParam().line + "\r\ndvr.exe\r\n");
    CreateRecorderFolders();

    machine.recorder.Forget(); // only this step's acts
    // Three names and no more: if the skipped line were reported as well, the user would be told
    // of a failure for a file that was never meant to be copied.
    EXPECT_EQ(CopyRecorderFiles(menu.Files(), menu.FileCount()), ControlTargets())
        << "a skipped line is no failure; the control this payload lacks is";

    EXPECT_EQ(machine.files.Contents(L"C:\\dvr\\dvr.exe"), "recorder") << "the next line is still copied";
    EXPECT_EQ(g_nFileIndex, 2) << "the skipped line counts as done";
    // Only the safe entry and the browser control's files were asked for.
    std::set<std::wstring> allowed{L"C:\\Temp\\SETUP\\data\\dvr\\dvr.exe", L"C:\\dvr\\dvr.exe"};
    for (const wchar_t* name : {L"orvanta.ocx", L"orvanta.exe", L"index.htm"}) {
        allowed.insert(std::wstring(L"C:\\Temp\\SETUP\\data\\orvanta\\English\\") + name);
        allowed.insert(std::wstring(L"C:\\dvr\\") + name);
    }
    // This covers reading as well as writing: even asking whether a path outside the two folders
    // exists would fail the test.
    for (const std::wstring& path : machine.recorder.PathsAsked()) {
        EXPECT_TRUE(allowed.contains(path)) << "touched " << Narrow(path);
    }
}

// The forms need different checks. "bmp\..\.." starts inside the folder and leaves it later;
// Windows drops a blank at the end of a name, so ".. " can act as ".."; "C:secret.txt" is relative
// to the drive's current folder; "dvr.exe:hidden" names a second stream of a file; "con" is a
// device in whichever folder it is asked for. The blank line checks that an empty entry is counted
// and passed over.
INSTANTIATE_TEST_SUITE_P(
    Lines, UnsafeListLines,
    ::testing::Values(UnsafeLine{"parent", "..\\secret.txt"}, UnsafeLine{"parent_slash", "../secret.txt"},
                      UnsafeLine{"deep_parent", "bmp\\..\\..\\secret.txt"}, UnsafeLine{"two_up", "..\\..\\secret.txt"},
                      UnsafeLine{"dots_and_blank", ".. \\secret.txt"}, UnsafeLine{"drive", "C:\\secret.txt"},
                      UnsafeLine{"drive_relative", "C:secret.txt"}, UnsafeLine{"root", "\\secret.txt"},
                      UnsafeLine{"root_slash", "/secret.txt"}, UnsafeLine{"unc", "\\\\server\\share\\secret.txt"},
                      UnsafeLine{"stream", "dvr.exe:hidden"}, UnsafeLine{"device", "con"}, UnsafeLine{"blank", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecorderSteps, APathThatWouldNotFitIsRefusedNotCut)
{
    // 250 characters of folder: "\dvr.exe" still fits (258), "\uninstall.exe"
    // (264) and the deeper list entry do not, and nothing of a cut name appears.
    const std::wstring folder = L"C:\\" + std::wstring(247, L'v');
    ASSERT_EQ(folder.size(), 250u);
    g_szInstallDir = folder;
    // The folder is put on the simulated disk directly, because at 250 characters it is longer
    // than the 247 that setup's own folder step can make.
    machine.files.AddFolder(folder);
    machine.files.AddFile(L"C:\\Temp\\SETUP\\data\\dvr\\dvr.exe", "recorder");
    machine.files.AddFile(L"C:\\Temp\\SETUP\\data\\dvr\\uninstall.exe", "uninstaller");
    List("dvr.exe\r\nuninstall.exe\r\n");
    const auto before = machine.files.AllPaths();
    CopyRecorderFiles(menu.Files(), menu.FileCount());

    EXPECT_EQ(machine.files.Contents(folder + L"\\dvr.exe"), "recorder");
    // The refused entry is counted like the copied one, so the count reaches the end of the list.
    EXPECT_EQ(g_nFileIndex, 2);
    // A name cut to the limit would show up as a second new path, whatever it was called.
    EXPECT_EQ(machine.files.AllPaths().size(), before.size() + 1) << "only dvr.exe is new";
}

// The recorder's deepest folder ("alarm picture") and a listed file at the
// limits: a folder of 247 characters is made and 248 or 249 are not, a file of
// 259 is copied and 260 is not. Past them nothing appears under the name cut to
// the limit, the other folders and the rest of the list are still made, and
// nothing lands outside the destination.
struct InstallLengthCase {
    std::string name;
    std::size_t length; // of "<destination>\alarm picture", or of the copied file's path
    // True when the case is about the folder, false when it is about a listed file. It also
    // selects the limit, 247 or 259.
    bool folder;
    bool made;
};

void PrintTo(const InstallLengthCase& c, std::ostream* os) { *os << c.name; }

// Folder and file cases share one test body because the promise is the same for both; only the way
// the long path is produced differs.
class RecorderPathLength : public RecorderSteps, public ::testing::WithParamInterface<InstallLengthCase> {};

TEST_P(RecorderPathLength, IsMadeWithinTheLimitAndNeverUnderACutName)
{
    const auto& c = GetParam();
    // "C:\" is 3 characters and "\alarm picture" is 14, hence the 17: for 247 the destination has
    // 3 + 230 = 233 characters and 233 + 14 = 247. For a file it is fixed at 243, and the file's
    // name makes up the rest.
    const std::wstring destination = L"C:\\" + std::wstring(c.folder ? c.length - 17 : 240, L'v');
    g_szInstallDir = destination;
    std::wstring path;
    std::vector<std::wstring> before;
    if (c.folder) {
        path = destination + L"\\alarm picture";
        // Taken before the folders are made, so the destination itself counts among the added
        // paths.
        before = machine.files.AllPaths();
        CreateRecorderFolders();
        // The longest of these, "\language", adds 9 characters: with the destination of 235 in the
        // longest case it ends at 244, still within the limit.
        for (const wchar_t* other : {L"bmp", L"picture", L"driver", L"help", L"language", L"backup"}) {
            EXPECT_TRUE(machine.files.FolderExists(destination + L"\\" + other)) << Narrow(other);
        }
    } else {
        machine.files.AddFolder(destination);
        // For 259 the name has 259 - 243 - 1 = 15 letters, the 1 being the backslash. "\after.exe"
        // ends at 253 and fits in each case.
        const std::string name(c.length - destination.size() - 1, 'n');
        path = destination + L"\\" + std::wstring(name.begin(), name.end());
        machine.files.AddFile(std::wstring(kPayload) + L"dvr\\" + std::wstring(name.begin(), name.end()), "listed");
        machine.files.AddFile(std::wstring(kPayload) + L"dvr\\after.exe", "after");
        List(name + "\r\nafter.exe\r\n");
        before = machine.files.AllPaths();
        CopyRecorderFiles(menu.Files(), menu.FileCount());
        EXPECT_EQ(machine.files.Contents(destination + L"\\after.exe"), "after") << "the list goes on";
        EXPECT_EQ(g_nFileIndex, 2);
    }
    // Guards the sums above: with a wrong length the checks that follow would test some other
    // limit.
    ASSERT_EQ(path.size(), c.length);
    EXPECT_EQ(machine.files.Exists(path), c.made);
    const std::size_t limit = c.folder ? 247 : 259;
    if (!c.made) {
        // For 248 the cut name would end in "\alarm pictur"; for a file of 260 it would have 15
        // letters instead of 16.
        EXPECT_FALSE(machine.files.Exists(path.substr(0, limit))) << "nothing under the name cut to the limit";
    }
    testing_support::ExpectAddedOnlyInside(machine.files, before, destination);
}

// Each limit is met from both sides: the last length that works and the first that does not.
INSTANTIATE_TEST_SUITE_P(
    Limits, RecorderPathLength,
    ::testing::Values(InstallLengthCase{"Folder247", 247, true, true}, InstallLengthCase{"Folder248", 248, true, false},
                      InstallLengthCase{"Folder249", 249, true, false}, InstallLengthCase{"File258", 258, false, true},
                      InstallLengthCase{"File259", 259, false, true}, InstallLengthCase{"File260", 260, false, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(RecorderSteps, AConfigurationValueWhosePathWouldNotFitIsLeftOut)
{
    // 252 characters: "\config" ends at 259, "\picture" and "\backup\" at 260.
    const std::wstring folder = L"C:\\" + std::wstring(249, L'v');
    g_szInstallDir = folder;
    machine.files.AddFolder(folder);
    WriteRecorderConfig();
    // The two sections whose paths would not fit are missing altogether, heading included, and the
    // remaining entries keep their order. No value is written empty or shortened.
    EXPECT_EQ(machine.files.Contents(folder + L"\\config"),
              "[VIDEOFORMAT]\r\nvformat=1\r\n[LANGUAGE]\r\nlang=0\r\n[SYSTEM]\r\npath=CD\r\n");
}

TEST_F(RecorderSteps, AnInstallFolderThatWouldNotFitGetsNoShortcutToACutPath)
{
    const std::wstring folder = L"C:\\" + std::wstring(252, L'v'); // 255: "\dvr.exe" would end at 263
    g_szInstallDir = folder;
    CreateRecorderShortcuts();
    // Both shortcuts to dvr.exe are checked, since each is made from the same install folder and
    // could carry the same cut target.
    EXPECT_EQ(machine.shell.LinkAt(kDesktop + L"\\dvr.lnk"), nullptr);
    EXPECT_EQ(machine.shell.LinkAt(kPrograms + L"\\DVR\\DVR\\dvr.lnk"), nullptr);
}

TEST_F(RecorderSteps, WithoutAProgramsFolderNoStartMenuFolderIsMadeAnywhere)
{
    // Without this entry the shell has no answer for the Programs folder. A path built on an empty
    // answer would begin with "\DVR" and land on the root of the current drive.
    machine.shell.specialFolders.erase(platform::SpecialFolder::Programs);
    const auto before = machine.files.AllPaths();
    CreateRecorderShortcuts();
    EXPECT_NE(machine.shell.LinkAt(kDesktop + L"\\dvr.lnk"), nullptr);
    EXPECT_EQ(machine.shell.links.size(), 1u);
    // The desktop shortcut's file is all that is new: no "DVR" folder anywhere
    // (not "\\DVR", not "C:\\DVR").
    std::vector<std::wstring> added;
    // The simulated disk reports its paths as one list, so what is new has to be found by
    // comparing with the list from before.
    for (const std::wstring& path : machine.files.AllPaths()) {
        if (std::find(before.begin(), before.end(), path) == before.end()) {
            added.push_back(path);
        }
    }
    // Must hold before front() is read, which needs at least one element.
    ASSERT_EQ(added.size(), 1u);
    EXPECT_TRUE(added.front().ends_with(L"\\desktop\\dvr.lnk")) << platform::WideToUtf8(added.front());
}

// The link object refuses the description of every shortcut: each is still
// saved, and setup names the refused step once per shortcut, in the order the
// shortcuts are made.
TEST_F(RecorderSteps, ARefusedStepOfEachShortcutIsShownAndTheShortcutsAreStillMade)
{
    machine.shell.setDescriptionResult = platform::kEFail;
    // One box for the desktop shortcut and one for each of the three in the start menu.
    for (int i = 0; i < 4; ++i) {
        ui.Then(kMessageBox, [](Screen& s) { s.Click(ui::kIdOk); });
    }
    CreateRecorderShortcuts();
    // Four answers were queued, so a step left over would mean that a shortcut failed without
    // telling the user.
    EXPECT_TRUE(ui.AllStepsTaken());
    ASSERT_EQ(ui.MessageBoxes().size(), 4u);
    for (const auto& box : ui.MessageBoxes()) {
        EXPECT_EQ(box.text, L"SetDescription failed!");
    }
    // The description is not essential to a link, so its refusal must not keep the file from being
    // saved.
    EXPECT_EQ(machine.shell.links.size(), 4u);
}

struct HelpCase {
    const wchar_t* languageName;
    const wchar_t* help;
};
void PrintTo(const HelpCase& help, std::ostream* os) { *os << platform::WideToUtf8(help.languageName); }

class HelpShortcut : public RecorderSteps, public ::testing::WithParamInterface<HelpCase> {};

// The language name is set directly and not by its number, so a name that setup does not offer can
// be tried as well.
TEST_P(HelpShortcut, PointsToTheHelpFileOfTheLanguageInTheInstallFolder)
{
    g_szLanguageName = GetParam().languageName;
    CreateRecorderShortcuts();
    const auto* help = machine.shell.LinkAt(kPrograms + L"\\DVR\\DVR\\help.lnk");
    ASSERT_NE(help, nullptr);
    // Even a name without a match has to give a shortcut: "portuguese" in small letters leads to
    // the English help.
    EXPECT_EQ(help->target, GetParam().help);
}

INSTANTIATE_TEST_SUITE_P(Languages, HelpShortcut,
                         ::testing::Values(HelpCase{L"English", L"C:\\dvr\\english.chm"},
                                           HelpCase{L"Portuguese", L"C:\\dvr\\portuguese.chm"},
                                           HelpCase{L"Simplified Chinese", L"C:\\dvr\\sim_chinese.chm"},
                                           HelpCase{L"Traditional Chinese", L"C:\\dvr\\tra_chinese.chm"},
                                           // Exact comparison: another spelling is no match.
                                           HelpCase{L"portuguese", L"C:\\dvr\\english.chm"}));

// The expected text is held by value because ConfigFile builds it for each case.
struct ConfigCase {
    const char* name;
    const wchar_t* languageName;
    int videoFormat;
    const wchar_t* drives;
    std::string expected;
};
void PrintTo(const ConfigCase& config, std::ostream* os) { *os << config.name; }

// The configuration file of an install in "C:\dvr", with the video format,
// language number and record drives it holds.
std::string ConfigFile(int videoFormat, int language, const std::string& drives)
{
    // The paths begin with a capital "C:" here and a small one in Config above: the file takes the
    // install folder in the spelling it was given.
    return "[VIDEOFORMAT]\r\nvformat=" + std::to_string(videoFormat) +
           "\r\n[RECORD]\r\npicture=C:\\dvr\\picture\r\n[BACKUP]\r\npath=C:\\dvr\\backup\\\r\n[LANGUAGE]\r\nlang=" +
           std::to_string(language) + "\r\n[SYSTEM]\r\npath=" + drives + "\r\n";
}

class RecorderConfig : public RecorderSteps, public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(RecorderConfig, HoldsTheFiveEntriesInOrder)
{
    // The folder step is not run in this test, so the folder that takes the file is made by hand.
    machine.files.AddFolder(L"C:\\dvr");
    g_szLanguageName = GetParam().languageName;
    // The globals are set before the call because WriteRecorderConfig takes no arguments and reads
    // its values from them.
    g_nVideoFormat = GetParam().videoFormat;
    g_szRecordDrives = GetParam().drives;
    WriteRecorderConfig();
    EXPECT_EQ(machine.files.Contents(L"C:\\dvr\\config"), GetParam().expected);
}

// The language numbers are those of the recorder: Portuguese 3, Simplified Chinese 1, Traditional
// Chinese 2. In the last case format 7 gives vformat=0 and the unknown name gives lang=0.
INSTANTIATE_TEST_SUITE_P(
    Entries, RecorderConfig,
    ::testing::Values(ConfigCase{"pal_english_cd", L"English", 1, L"CD", ConfigFile(1, 0, "CD")},
                      ConfigCase{"ntsc_portuguese_d", L"Portuguese", 0, L"D", ConfigFile(0, 3, "D")},
                      ConfigCase{"pal_simplified_cde", L"Simplified Chinese", 1, L"CDE", ConfigFile(1, 1, "CDE")},
                      ConfigCase{"pal_traditional_c", L"Traditional Chinese", 1, L"C", ConfigFile(1, 2, "C")},
                      // Any value but 1 is NTSC; any name but the three is English.
                      ConfigCase{"other_format_other_name", L"Klingon", 7, L"CD", ConfigFile(0, 0, "CD")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecorderSteps, CopyInstallFileReplacesAReadOnlyHiddenSystemTarget)
{
    machine.files.AddFile(L"C:\\src.bin", "new");
    machine.files.AddFile(L"C:\\dvr\\dst.bin", "old");
    // Windows refuses to overwrite a read-only file, and also a hidden or system one unless the
    // same attributes are asked for, so the attributes have to be reset before the copy.
    machine.files.SetAttributes(L"C:\\dvr\\dst.bin",
                                platform::kAttributeReadOnly | platform::kAttributeHidden | platform::kAttributeSystem);
    CopyInstallFile(L"C:\\src.bin", L"C:\\dvr\\dst.bin");
    EXPECT_EQ(machine.files.Contents(L"C:\\dvr\\dst.bin"), "new");
    EXPECT_EQ(machine.files.GetAttributes(L"C:\\dvr\\dst.bin"), platform::kAttributeNormal);
}

TEST_F(RecorderSteps, CopyInstallFileLeavesAFolderOfThatNameAlone)
{
    machine.files.AddFile(L"C:\\src.bin", "new");
    machine.files.AddFolder(L"C:\\dvr\\dst");
    // A folder is no target to be prepared: resetting its attributes as for a file would make a
    // hidden folder visible although nothing could be copied over it.
    machine.files.SetAttributes(L"C:\\dvr\\dst", platform::kAttributeDirectory | platform::kAttributeHidden);
    CopyInstallFile(L"C:\\src.bin", L"C:\\dvr\\dst");
    EXPECT_EQ(machine.files.GetAttributes(L"C:\\dvr\\dst"), platform::kAttributeDirectory | platform::kAttributeHidden);
}

// Links that another user planted in the destination folder before the install,
// or swapped in after the folders were made; the copy never writes through them
// (a file link or second name loses its name to the new file).
struct PlantedLink {
    const char* name;
    // Runs before CreateRecorderFolders, so the link is already there when setup looks for the
    // folder.
    void (*beforeFolders)(platform::sim::SimFileSystem& files);
    // Runs between the folder step and the copy, when setup has already seen a real folder.
    void (*afterFolders)(platform::sim::SimFileSystem& files);
    // An entry missing from this list is expected in the copy's return value, so the list must
    // name exactly those that arrive.
    std::vector<std::wstring> copied; // the entries that still arrive
};

void PrintTo(const PlantedLink& link, std::ostream* os) { *os << link.name; }

class LinksInTheDestination : public RecorderSteps, public ::testing::WithParamInterface<PlantedLink> {};

// Two promises are tested together: what lies behind the links stays as it was, and the entries
// that no link concerns are still copied.
TEST_P(LinksInTheDestination, ReceiveNothingAndTheRestIsCopied)
{
    for (const wchar_t* name : {L"dvr.exe", L"bmp\\background.bmp", L"bmp\\record.bmp"}) {
        machine.files.AddFile(std::wstring(kPayload) + L"dvr\\" + name, "payload");
    }
    // The photo has the name of a listed entry, so a write through the folder link would replace
    // it. There is no record.bmp beside it, so that entry would appear as a new file instead.
    machine.files.AddFile(L"D:\\Photos\\background.bmp", "the user's photo");
    machine.files.AddFile(L"C:\\Windows\\win.ini", "system");
    List("dvr.exe\r\nbmp\\background.bmp\r\nbmp\\record.bmp\r\n");
    GetParam().beforeFolders(machine.files);
    CreateRecorderFolders();
    GetParam().afterFolders(machine.files);

    std::vector<std::wstring> refused; // the entries behind a link, then the missing control
    // Walks the entries in list order, because the copy names its failures in that order and the
    // vectors are compared as a whole.
    for (const wchar_t* name : {L"dvr.exe", L"bmp\\background.bmp", L"bmp\\record.bmp"}) {
        if (std::find(GetParam().copied.begin(), GetParam().copied.end(), name) == GetParam().copied.end()) {
            refused.push_back(std::wstring(L"C:\\dvr\\") + name);
        }
    }
    for (const std::wstring& target : ControlTargets()) {
        refused.push_back(target);
    }
    EXPECT_EQ(CopyRecorderFiles(menu.Files(), menu.FileCount()), refused) << "a target behind a link is named";

    EXPECT_EQ(machine.files.Contents(L"D:\\Photos\\background.bmp"), "the user's photo");
    EXPECT_FALSE(machine.files.Exists(L"D:\\Photos\\record.bmp"));
    EXPECT_EQ(machine.files.Contents(L"C:\\Windows\\win.ini"), "system");
    for (const std::wstring& entry : GetParam().copied) {
        EXPECT_EQ(machine.files.Contents(L"C:\\dvr\\" + entry), "payload") << Narrow(entry);
    }
    EXPECT_EQ(machine.files.Contents(L"C:\\dvr\\orvanta.ocx"), std::nullopt) << "no control in this payload";
}

// Fills the place of a hook in cases that act at one moment only, so the test can call both
// without asking.
void NoStep(platform::sim::SimFileSystem&) {}

INSTANTIATE_TEST_SUITE_P(
    Links, LinksInTheDestination,
    ::testing::Values(PlantedLink{"folder_link_before_the_install",
                                  [](platform::sim::SimFileSystem& files) {
                                      // With "bmp" leading elsewhere, both pictures are refused
                                      // and only dvr.exe arrives.
                                      files.AddFolderLink(L"C:\\dvr\\bmp", L"D:\\Photos");
                                  },
                                  NoStep,
                                  {L"dvr.exe"}},
                      // Elevated, setup closes the folder to the user; a
                      // setup that is not cannot, and the copy still goes
                      // through no link swapped in.
                      PlantedLink{"folder_swapped_between_check_and_copy",
                                  [](platform::sim::SimFileSystem& files) { files.elevated = false; },
                                  [](platform::sim::SimFileSystem& files) {
                                      // The swap waits for the first act on background.bmp, so it
                                      // comes after any check made when the folders were created.
                                      // The inner check proves that the swap took place; otherwise
                                      // the case would test an ordinary folder.
                                      files.BeforeAct(L"C:\\dvr\\bmp\\background.bmp", [&files] {
                                          EXPECT_TRUE(files.IntruderSwapForLink(L"C:\\dvr\\bmp", L"D:\\Photos"));
                                      });
                                  },
                                  {L"dvr.exe"}},
                      PlantedLink{"file_link_before_the_install",
                                  [](platform::sim::SimFileSystem& files) {
                                      // The new file takes over the name and win.ini keeps its
                                      // text. Opening the existing target for writing would have
                                      // followed the link.
                                      files.AddFileLink(L"C:\\dvr\\dvr.exe", L"C:\\Windows\\win.ini");
                                  },
                                  NoStep,
                                  // The link loses its name to the new file.
                                  {L"dvr.exe", L"bmp\\background.bmp", L"bmp\\record.bmp"}},
                      PlantedLink{"second_name_before_the_install",
                                  [](platform::sim::SimFileSystem& files) {
                                      // A second name is the file itself, with no link to
                                      // recognise when the path is opened. Writing into it would
                                      // change win.ini, so the name has to be given to a new file.
                                      files.AddSecondName(L"C:\\dvr\\dvr.exe", L"C:\\Windows\\win.ini");
                                  },
                                  NoStep,
                                  {L"dvr.exe", L"bmp\\background.bmp", L"bmp\\record.bmp"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Faults of the machine while the listed files are copied: a target held open
// by a running program, a payload file that stops reading, a disk that fills
// up. The copy names each target that failed; afterwards every listed target is the payload's
// file whole, or the file that was there before (one that could not be
// opened), or absent: never a part of a file that a shortcut would start.
struct CopyFaultCase {
    const char* name;
    // Applied after the folders and older files are in place, so it strikes the copy alone.
    void (*fault)(platform::sim::SimFileSystem& files);
    // An entry found neither here nor in the next list is expected to be absent: its older file is
    // gone and no new one took its place.
    std::vector<std::wstring> whole; // the entries that arrive
    std::vector<std::wstring> kept;  // the entries that keep their older file
};

void PrintTo(const CopyFaultCase& c, std::ostream* os) { *os << c.name; }

// The order must match the list text written in the test below, since the failed targets are
// expected in this order.
const std::vector<std::wstring> kCopiedEntries = {L"dvr.exe", L"bmp\\background.bmp", L"bmp\\record.bmp",
                                                  L"uninstall.exe"};

// The payload's text of an entry: long enough to be written in pieces.
std::string PayloadText(const std::wstring& entry) { return std::string(10000, 'p') + platform::WideToUtf8(entry); }

class CopyFaults : public RecorderSteps, public ::testing::WithParamInterface<CopyFaultCase> {
protected:
    // What the target of `entry` is after the copy, in a word.
    std::string TargetState(const std::wstring& entry)
    {
        // An empty result means that no file is there, which is a different outcome from a file
        // without content.
        const auto contents = machine.files.Contents(L"C:\\dvr\\" + entry);
        if (!contents) {
            return "absent";
        }
        if (*contents == PayloadText(entry)) {
            return "whole";
        }
        // Giving the size of a partial file shows in the failure message how far the copy came.
        return *contents == "older" ? "older" : "a part of " + std::to_string(contents->size()) + " bytes";
    }
};

TEST_P(CopyFaults, LeaveEveryTargetWholeOrAsItWas)
{
    for (const std::wstring& entry : kCopiedEntries) {
        machine.files.AddFile(std::wstring(kPayload) + L"dvr\\" + entry, PayloadText(entry));
        // The older file lets the test tell a target that was never opened, still "older", from
        // one that was removed after a failure.
        machine.files.AddFile(L"C:\\dvr\\" + entry, "older");
    }
    List("dvr.exe\r\nbmp\\background.bmp\r\nbmp\\record.bmp\r\nuninstall.exe\r\n");
    CreateRecorderFolders();
    // Taken after the folders are made, so a path that is new afterwards can only come from the
    // copy, such as a working file left behind.
    const auto before = machine.files.AllPaths();
    GetParam().fault(machine.files);

    const std::vector<std::wstring> failed = CopyRecorderFiles(menu.Files(), menu.FileCount());

    // Four entries, four steps: a failed entry is counted like a copied one.
    EXPECT_EQ(g_nFileIndex, 4) << "the walk goes on past every fault";
    EXPECT_TRUE(ui.MessageBoxes().empty()) << "the copy shows nothing itself: the sequence does";
    const auto& c = GetParam();
    std::vector<std::wstring> notWhole; // every entry that did not arrive whole is named, in list order
    // A target that kept its older file is named too, since the user did not get the new one
    // there.
    for (const std::wstring& entry : kCopiedEntries) {
        if (std::find(c.whole.begin(), c.whole.end(), entry) == c.whole.end()) {
            notWhole.push_back(L"C:\\dvr\\" + entry);
        }
    }
    for (const std::wstring& target : ControlTargets()) {
        notWhole.push_back(target);
    }
    EXPECT_EQ(failed, notWhole);
    for (const std::wstring& entry : kCopiedEntries) {
        const bool whole = std::find(c.whole.begin(), c.whole.end(), entry) != c.whole.end();
        const bool kept = std::find(c.kept.begin(), c.kept.end(), entry) != c.kept.end();
        EXPECT_EQ(TargetState(entry), whole ? "whole" : kept ? "older" : "absent") << Narrow(entry);
    }
    // Paths may disappear through a fault, so only the additions are checked.
    for (const std::wstring& path : machine.files.AllPaths()) {
        EXPECT_TRUE(std::find(before.begin(), before.end(), path) != before.end()) << "new: " << Narrow(path);
    }
}

// The texts have 10000 bytes plus the entry's name: 10007, 10018, 10014 and 10013. With 10007 +
// 6000 bytes free the first file fits and 6000 remain, too few for any of the others. In the last
// case 40051 bytes are free; the first three files take 30039 and leave 10012, one short of what
// uninstall.exe needs.
INSTANTIATE_TEST_SUITE_P(
    Faults, CopyFaults,
    ::testing::Values(
        CopyFaultCase{"no_fault", [](platform::sim::SimFileSystem&) {}, kCopiedEntries, {}},
        CopyFaultCase{"the_recorder_is_running",
                      [](platform::sim::SimFileSystem& files) { files.MakeInUse(L"C:\\dvr\\dvr.exe"); },
                      {L"bmp\\background.bmp", L"bmp\\record.bmp", L"uninstall.exe"},
                      {L"dvr.exe"}},
        CopyFaultCase{"a_picture_is_open",
                      [](platform::sim::SimFileSystem& files) { files.MakeInUse(L"C:\\dvr\\bmp\\record.bmp"); },
                      {L"dvr.exe", L"bmp\\background.bmp", L"uninstall.exe"},
                      {L"bmp\\record.bmp"}},
        CopyFaultCase{"the_last_file_is_running",
                      [](platform::sim::SimFileSystem& files) { files.MakeInUse(L"C:\\dvr\\uninstall.exe"); },
                      {L"dvr.exe", L"bmp\\background.bmp", L"bmp\\record.bmp"},
                      {L"uninstall.exe"}},
        CopyFaultCase{"a_payload_file_cannot_be_read_at_all",
                      [](platform::sim::SimFileSystem& files) {
                          // Not a single byte can be read, and still the older dvr.exe is gone
                          // afterwards: absent is accepted, an empty file is not.
                          files.FailReadsAfter(L"C:\\Temp\\SETUP\\data\\dvr\\dvr.exe", 0);
                      },
                      {L"bmp\\background.bmp", L"bmp\\record.bmp", L"uninstall.exe"},
                      {}},
        CopyFaultCase{"a_payload_file_stops_reading_midway",
                      [](platform::sim::SimFileSystem& files) {
                          // About half of the 10018 bytes arrive before the fault, so a part has
                          // been written by then and has to be removed again.
                          files.FailReadsAfter(L"C:\\Temp\\SETUP\\data\\dvr\\bmp\\background.bmp", 5000);
                      },
                      {L"dvr.exe", L"bmp\\record.bmp", L"uninstall.exe"},
                      {}},
        CopyFaultCase{"a_payload_file_fails_at_its_last_byte",
                      [](platform::sim::SimFileSystem& files) {
                          // The text is 10000 + 13 bytes long, so everything but the last byte is
                          // read. A file that is almost complete must be thrown away like any
                          // other part.
                          files.FailReadsAfter(L"C:\\Temp\\SETUP\\data\\dvr\\uninstall.exe", 10012);
                      },
                      {L"dvr.exe", L"bmp\\background.bmp", L"bmp\\record.bmp"},
                      {}},
        CopyFaultCase{"the_disk_is_full_from_the_start",
                      [](platform::sim::SimFileSystem& files) { files.freeSpace[L'C'] = 0; },
                      {},
                      {}},
        CopyFaultCase{"the_disk_fills_up_in_the_second_file",
                      [](platform::sim::SimFileSystem& files) { files.freeSpace[L'C'] = 10007 + 6000; },
                      {L"dvr.exe"},
                      {}},
        CopyFaultCase{
            "the_disk_fills_up_one_byte_short_of_the_last_file",
            [](platform::sim::SimFileSystem& files) { files.freeSpace[L'C'] = 4 * 10000 + 7 + 18 + 14 + 13 - 1; },
            {L"dvr.exe", L"bmp\\background.bmp", L"bmp\\record.bmp"},
            {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
