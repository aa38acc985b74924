// The finish page: its boxes per product kind, the browser control's
// registration through "run.cmd" and the start of the installed program.

#include "setup/FinishDialog.h"
#include "support/PageWorld.h"
#include "support/ScreenChecks.h"

#include <functional>

namespace {

using platform::ExecuteRequest;
using platform::ShowCommand;
using testing_support::ExpectEnterAndEscapeIgnored;
using testing_support::ExpectTexts;
using testing_support::PageWorld;
using testing_support::Screen;
using ui::headless::kMessageBox;

// A handle other than 0, so a request owned by the console can be told from one that has no owner.
constexpr platform::WindowHandle kConsole = 0x5150;
// The registration program as run.cmd names it on the simulated machine.
const std::string kRegsvr32 = "\"C:\\Windows\\system32\\regsvr32.exe\" ";

// A test that leaves g_nProductKind alone sees the recorder's page. The machine is set up before
// the page is shown, and the checks then read what the page left in the files, the shell's
// requests, the program runs and the pauses.
class FinishPage : public PageWorld {
protected:
    FinishPage()
    {
        // The library has both entries, so by default the unregistration that precedes the
        // registration succeeds.
        machine.files.AddFile(L"C:\\dvr\\orvanta.ocx",
                              platform::sim::SimLibraryImage({"DllRegisterServer", "DllUnregisterServer"}));
        g_szInstallDir = L"C:\\dvr";
        machine.shell.consoleWindow = kConsole;
    }

    // For tests in which the page is all the user sees. Where a message box follows, the test
    // queues a step for each of the two and calls DoModal itself.
    int Show(const ui::headless::Step& step) { return ShowPage(page, IDD_FINISH, step); }

    // The registration request for the install folder `shortDir`.
    static ExecuteRequest Registration(const std::wstring& shortDir, const std::wstring& verb = L"open")
    {
        // The batch file runs hidden, owned by the console window, with the install folder as its
        // working folder. Both paths use the folder's short form.
        return ExecuteRequest{kConsole, verb, shortDir + L"\\run.cmd", L"", shortDir, ShowCommand::Hide};
    }
    // The installed program is started without an owner or a working folder, in a normal window
    // and by its long path.
    static ExecuteRequest Start(const std::wstring& program)
    {
        return ExecuteRequest{0, L"open", program, L"", L"", ShowCommand::ShowNormal};
    }

    CFinishDialog page;
};

struct BoxState {
    bool visible;
    bool enabled;
    int checked;
    bool operator==(const BoxState&) const = default;
};

// GoogleTest finds this through the namespace of BoxState and uses it in failure messages, which
// would otherwise show the raw bytes of the struct.
void PrintTo(const BoxState& box, std::ostream* out)
{
    *out << (box.visible ? "visible" : "hidden") << (box.enabled ? " enabled" : " disabled")
         << (box.checked != 0 ? " ticked" : " unticked");
}

struct KindCase {
    const char* name;
    // A plain number, so that a case can also pass a kind that does not exist.
    int kind;
    std::wstring title;
    std::wstring runText;
    std::wstring registerText;
    BoxState run;
    BoxState reg;
};

class FinishPageKinds : public FinishPage, public ::testing::WithParamInterface<KindCase> {};

TEST_P(FinishPageKinds, ShowTheKindsTextsAndBoxes)
{
    g_nProductKind = GetParam().kind;
    const auto box = [](Screen& s, int id) { return BoxState{s.ItemVisible(id), s.ItemEnabled(id), s.Checked(id)}; };
    Show([&box](Screen& s) {
        EXPECT_EQ(s.Caption(), L"Finish");
        ExpectTexts(s, {{IDC_FINISH_TITLE, GetParam().title},
                        {IDC_RUN, GetParam().runText},
                        {IDC_REGISTER, GetParam().registerText}});
        // The two boxes are compared as a whole, hidden ones included: a hidden box must also have
        // the expected tick, since the tick may decide what happens when the page closes.
        EXPECT_EQ(box(s, IDC_RUN), GetParam().run);
        EXPECT_EQ(box(s, IDC_REGISTER), GetParam().reg);
        ExpectTexts(s, {{IDC_PAGE_BACK, L"< Back"}, {ui::kIdOk, L"Next >"}, {ui::kIdCancel, L"Finish"}});
        // Back and Next are shown but disabled. The button that closes the page has the id
        // kIdCancel and the text "Finish", so a normal end of this page returns kIdCancel.
        EXPECT_FALSE(s.ItemEnabled(IDC_PAGE_BACK));
        EXPECT_FALSE(s.ItemEnabled(ui::kIdOk));
        ExpectEnterAndEscapeIgnored(s);
        s.Click(ui::kIdCancel);
    });
}

// The recorder's registration box is ticked and disabled: the user sees that the control will be
// registered but cannot prevent it. The boxes a kind hides have texts with a leading blank, unlike
// those of the visible ones. A kind of 9 gives the same page as the client.
INSTANTIATE_TEST_SUITE_P(Products, FinishPageKinds,
                         ::testing::Values(KindCase{"recorder",
                                                    kProductRecorder,
                                                    L"Install DVR success",
                                                    L"Run DVR",
                                                    L"Register IE control",
                                                    {true, true, 1},
                                                    {true, false, 1}},
                                           KindCase{"client",
                                                    kProductClient,
                                                    L"Install Client success",
                                                    L"Run Client",
                                                    L" Register IE control",
                                                    {true, true, 1},
                                                    {false, true, 0}},
                                           KindCase{"browser_control",
                                                    kProductBrowserControl,
                                                    L"Install IE Control success",
                                                    L" Run DVR",
                                                    L"Register IE control",
                                                    {false, false, 0},
                                                    {true, false, 1}},
                                           KindCase{"unknown_kind",
                                                    9,
                                                    L"Install Client success",
                                                    L"Run Client",
                                                    L" Register IE control",
                                                    {true, true, 1},
                                                    {false, true, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FinishPage, TakesItsTextsFromTheCatalog)
{
    // The section has a text for each label the recorder's page shows, so an English text left on
    // the page would fail one of the checks.
    UseCatalog(L"portuguese", LR"([portuguese]
Setup_finish=Instalação concluída
Install_DVR_success=DVR instalado com êxito
Run_DVR=Executar o DVR
Register_IE=Registrar o componente IE
Back=< Anterior
Next=Seguinte >
Finish=Concluir
)");
    Show([](Screen& s) {
        EXPECT_EQ(s.Caption(), L"Instalação concluída");
        ExpectTexts(s, {{IDC_FINISH_TITLE, L"DVR instalado com êxito"},
                        {IDC_RUN, L"Executar o DVR"},
                        {IDC_REGISTER, L"Registrar o componente IE"},
                        {IDC_PAGE_BACK, L"< Anterior"},
                        {ui::kIdOk, L"Seguinte >"},
                        {ui::kIdCancel, L"Concluir"}});
        s.Click(ui::kIdCancel);
    });
}

TEST_F(FinishPage, TheRecorderRegistersTheControlPausesThenStartsTheRecorder)
{
    const int result = Show([](Screen& s) { s.Click(ui::kIdCancel); });
    EXPECT_EQ(result, ui::kIdCancel);
    EXPECT_EQ(machine.files.Contents(L"C:\\dvr\\run.cmd"), kRegsvr32 + "\"C:\\dvr\\orvanta.ocx\"")
        << "one line, no line end";
    // An older registration is removed first: /u unregisters and /s keeps regsvr32 silent. The
    // call goes straight to the program with a time limit of 30000, not through run.cmd.
    EXPECT_EQ(machine.system.runs,
              (std::vector<platform::sim::SimSystem::Run>{
                  {L"C:\\Windows\\system32\\regsvr32.exe", L"/u /s \"C:\\dvr\\orvanta.ocx\"", 30000}}));
    EXPECT_EQ(machine.shell.executed,
              (std::vector<ExecuteRequest>{Registration(L"C:\\dvr"), Start(L"C:\\dvr\\dvr.exe")}));
    // The recorder alone is started as the desktop user. The registration appears in the full list
    // above but not in this one.
    EXPECT_EQ(machine.shell.executedAsDesktopUser, std::vector<ExecuteRequest>{Start(L"C:\\dvr\\dvr.exe")});
    EXPECT_EQ(machine.system.pauses, std::vector<unsigned>{300});
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(FinishPage, TheRecorderWithItsRunBoxUntickedStillRegisters)
{
    Show([](Screen& s) {
        // The box starts out ticked, so one click clears it.
        s.Click(IDC_RUN);
        s.Click(ui::kIdCancel);
    });
    EXPECT_EQ(machine.shell.executed, std::vector<ExecuteRequest>{Registration(L"C:\\dvr")});
    // The pause belongs to the registration: it is made even though no program is started after
    // it.
    EXPECT_EQ(machine.system.pauses, std::vector<unsigned>{300});
}

TEST_F(FinishPage, TheBrowserControlOnlyRegistersWithAShorterPause)
{
    g_nProductKind = kProductBrowserControl;
    machine.files.AddFile(L"C:\\orvanta\\orvanta.ocx", "control");
    g_szInstallDir = L"C:\\orvanta";
    // The close box does the same work as the Finish button: the control is registered either way.
    Show([](Screen& s) { s.CloseBox(); });
    EXPECT_EQ(machine.files.Contents(L"C:\\orvanta\\run.cmd"), kRegsvr32 + "\"C:\\orvanta\\orvanta.ocx\"");
    EXPECT_EQ(machine.shell.executed, std::vector<ExecuteRequest>{Registration(L"C:\\orvanta")});
    // The pause is 50 here and 300 for the recorder, which may start a program after it.
    EXPECT_EQ(machine.system.pauses, std::vector<unsigned>{50});
}

struct ClientCase {
    const char* name;
    bool untickRun;
    std::vector<ExecuteRequest> executed;
};

class FinishPageClient : public FinishPage, public ::testing::WithParamInterface<ClientCase> {};

TEST_P(FinishPageClient, StartsTheClientWhenItsBoxIsTickedAndRegistersNothing)
{
    g_nProductKind = kProductClient;
    g_szInstallDir = L"C:\\lumaris";
    Show([](Screen& s) {
        if (GetParam().untickRun) {
            s.Click(IDC_RUN);
        }
        s.Click(ui::kIdCancel);
    });
    EXPECT_EQ(machine.shell.executed, GetParam().executed);
    // The client has no control to register, so no batch file may appear in its folder, not even
    // an empty one.
    EXPECT_FALSE(machine.files.Exists(L"C:\\lumaris\\run.cmd"));
    EXPECT_TRUE(machine.system.runs.empty()) << "no unregistration either";
    EXPECT_TRUE(machine.system.pauses.empty());
}

INSTANTIATE_TEST_SUITE_P(RunBox, FinishPageClient,
                         ::testing::Values(ClientCase{"ticked",
                                                      false,
                                                      {ExecuteRequest{0, L"open", L"C:\\lumaris\\Lumaris.exe", L"", L"",
                                                                      ShowCommand::ShowNormal}}},
                                           ClientCase{"unticked", true, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct VersionCase {
    unsigned major;
    std::wstring verb;
};

class FinishPageVerbs : public FinishPage, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(FinishPageVerbs, RunTheBatchFileElevatedOnlyOnVersionSix)
{
    machine.system.osMajorVersion = GetParam().major;
    Show([](Screen& s) { s.Click(ui::kIdCancel); });
    // Calling front() on an empty vector is undefined behaviour, so the test has to stop here if
    // nothing was executed.
    ASSERT_FALSE(machine.shell.executed.empty());
    // The first request is the registration. The recorder's start follows it and has the verb
    // "open" on each version.
    EXPECT_EQ(machine.shell.executed.front().verb, GetParam().verb);
}

// Version 10 expects "open" again, so the condition is equality with 6 and not "6 or later".
INSTANTIATE_TEST_SUITE_P(Versions, FinishPageVerbs,
                         ::testing::Values(VersionCase{5, L"open"}, VersionCase{6, L"runas"},
                                           VersionCase{10, L"open"}));

TEST_F(FinishPage, WithoutAConsoleWindowTheRequestHasNoOwner)
{
    // With a console handle of 0 the request is still made, and the 0 is passed on as its owner.
    machine.shell.consoleWindow = 0;
    Show([](Screen& s) { s.Click(ui::kIdCancel); });
    ASSERT_FALSE(machine.shell.executed.empty());
    EXPECT_EQ(machine.shell.executed.front().owner, 0u);
}

struct BatchCase {
    const char* name;
    std::wstring installDir;
    // The simulated shell returns this for installDir. The batch file's contents and the request
    // use it, while the test looks for run.cmd under the long name.
    std::wstring shortDir; // empty: the folder is its own short form
    std::string bytes;     // after the registration program
    // Decides which bytes a letter outside ASCII becomes in run.cmd.
    unsigned oemCodePage = 437;
};

// Drive D: is a volume without 8.3 names: there every folder goes into the
// command as it is.
class RunCmdContents : public FinishPage, public ::testing::WithParamInterface<BatchCase> {
protected:
    RunCmdContents() { machine.shell.volumesWithoutShortNames = {L"D:"}; }
};

TEST_P(RunCmdContents, HoldTheQuotedShortPathWithEveryPercentDoubled)
{
    // The browser control's page starts no program, so the registration is the single request to
    // compare.
    g_nProductKind = kProductBrowserControl;
    machine.system.oemCodePage = GetParam().oemCodePage;
    // The folder has to exist, because run.cmd is created inside it.
    machine.files.AddFolder(GetParam().installDir);
    const std::wstring shortDir = GetParam().shortDir.empty() ? GetParam().installDir : GetParam().shortDir;
    machine.shell.shortNames[GetParam().installDir] = shortDir;
    g_szInstallDir = GetParam().installDir;
    Show([](Screen& s) { s.Click(ui::kIdCancel); });
    EXPECT_EQ(machine.files.Contents(GetParam().installDir + L"\\run.cmd"), kRegsvr32 + GetParam().bytes);
    EXPECT_EQ(machine.shell.executed, std::vector<ExecuteRequest>{Registration(shortDir)});
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

// Inside the quotes an ampersand does not separate commands, and a doubled percent sign stands for
// one real sign in a batch file, so "50%OFF~1" is written as "50%%OFF~1". Code page 437 has the
// accented e as byte 0x82. Code page 65001 is UTF-8, where U+5F55 becomes E5 BD 95 and U+50CF
// becomes E5 83 8F.
INSTANTIATE_TEST_SUITE_P(
    Folders, RunCmdContents,
    ::testing::Values(BatchCase{"plain", L"C:\\dvr", L"", "\"C:\\dvr\\orvanta.ocx\""},
                      BatchCase{"ampersand_and_percent", L"C:\\R&D 100%", L"", "\"C:\\R&D 100%%\\orvanta.ocx\""},
                      BatchCase{"variable_name", L"C:\\a & b %PATH%", L"C:\\A_&_~WSV", "\"C:\\A_&_~WSV\\orvanta.ocx\""},
                      BatchCase{"short_form_with_percent", L"C:\\Program Files\\50% off", L"C:\\PROGRA~1\\50%OFF~1",
                                "\"C:\\PROGRA~1\\50%%OFF~1\\orvanta.ocx\""},
                      BatchCase{"long_folder", L"C:\\Program Files\\DVR", L"C:\\PROGRA~1\\DVR",
                                "\"C:\\PROGRA~1\\DVR\\orvanta.ocx\""},
                      // The short form leaves the look-alikes behind.
                      BatchCase{"full_width_quote_with_a_short_name", L"C:\\x\xFF02 & calc & \xFF02", L"C:\\X__CAL~1",
                                "\"C:\\X__CAL~1\\orvanta.ocx\""},
                      BatchCase{"no_short_names_on_the_volume", L"D:\\R&D 100%", L"", "\"D:\\R&D 100%%\\orvanta.ocx\""},
                      BatchCase{"accent_the_oem_page_has", L"D:\\Caf\u00E9", L"", "\"D:\\Caf\x82\\orvanta.ocx\""},
                      BatchCase{"chinese_name_with_a_utf8_oem_page", L"D:\\\u5F55\u50CF", L"",
                                "\"D:\\\xE5\xBD\x95\xE5\x83\x8F\\orvanta.ocx\"", 65001}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    std::wstring installDir; // on D:, a volume without 8.3 names
};

// A folder whose name the OEM code page cannot carry exactly must never reach
// run.cmd: best fit would turn a full-width or curly quote into a real one, a
// full-width percent sign into one that was never doubled, a full-width
// ampersand into a command separator, and other characters into '?'.
class RunCmdRefusals : public FinishPage, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RunCmdRefusals, SayCreateRunCmdFailedAndRunNothing)
{
    g_nProductKind = kProductBrowserControl;
    // Without short names the long name itself has to go into the command, so the look-alike
    // characters really reach the conversion.
    machine.shell.volumesWithoutShortNames = {L"D:"};
    machine.files.AddFile(GetParam().installDir + L"\\orvanta.ocx", "control");
    g_szInstallDir = GetParam().installDir;
    // The page and the message box each need a step, in this order, since the box opens when the
    // page is closed.
    ui.Then(IDD_FINISH, [](Screen& s) { s.Click(ui::kIdCancel); });
    ui.Then(kMessageBox, [](Screen& s) { s.Click(ui::kIdOk); });
    EXPECT_EQ(page.DoModal(), ui::kIdCancel);
    EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{L"Create run.cmd failed!"});
    EXPECT_FALSE(machine.files.Exists(GetParam().installDir + L"\\run.cmd"))
        << "holding " << machine.files.Contents(GetParam().installDir + L"\\run.cmd").value_or("");
    EXPECT_TRUE(machine.shell.executed.empty());
    // The pause is made even though the registration was given up.
    EXPECT_EQ(machine.system.pauses, std::vector<unsigned>{50});
}

INSTANTIATE_TEST_SUITE_P(Folders, RunCmdRefusals,
                         ::testing::Values(RefusalCase{"full_width_quotes", L"D:\\x\xFF02 & calc & \xFF02"},
                                           RefusalCase{"curly_quotes", L"D:\\x\u201C & calc & \u201D"},
                                           RefusalCase{"full_width_percent", L"D:\\x\xFF05windir\xFF05"},
                                           RefusalCase{"full_width_ampersand", L"D:\\x \xFF06 calc"},
                                           RefusalCase{"letter_the_page_lacks", L"D:\\Instala\u00E7\u00E3o"},
                                           RefusalCase{"chinese_name", L"D:\\\u5F55\u50CF\u673A"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FinishPage, TheRecorderInAFolderTheOemPageCannotCarrySaysSoAndStillStartsTheRecorder)
{
    machine.shell.volumesWithoutShortNames = {L"D:"};
    machine.files.AddFile(L"D:\\\u5F55\u50CF\u673A\\orvanta.ocx", "control");
    g_szInstallDir = L"D:\\\u5F55\u50CF\u673A";
    ui.Then(IDD_FINISH, [](Screen& s) { s.Click(ui::kIdCancel); });
    ui.Then(kMessageBox, [](Screen& s) { s.Click(ui::kIdOk); });
    page.DoModal();
    EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{L"Create run.cmd failed!"});
    // The recorder's path goes to the shell as wide text and is not converted to the OEM code
    // page, so the same folder name does no harm here.
    EXPECT_EQ(machine.shell.executed, std::vector<ExecuteRequest>{Start(L"D:\\\u5F55\u50CF\u673A\\dvr.exe")});
}

struct SystemFolderCase {
    const char* name;
    std::wstring systemDirectory;
    std::wstring shortForm; // empty: its own short form
    std::string program;
};

// The command interpreter looks for a bare program name in the working folder
// (the install folder) before the search path, so the registration program is
// named by its full path in the system folder, quoted like the control.
class RegistrationProgram : public FinishPage, public ::testing::WithParamInterface<SystemFolderCase> {};

TEST_P(RegistrationProgram, IsNamedByItsShortPathInTheSystemFolder)
{
    // Needed for the case on D:, which has no short form. The cases on C: are not affected by it.
    machine.shell.volumesWithoutShortNames = {L"D:"};
    machine.system.systemDirectory = GetParam().systemDirectory;
    machine.files.AddFolder(GetParam().systemDirectory);
    if (!GetParam().shortForm.empty()) {
        machine.shell.shortNames[GetParam().systemDirectory] = GetParam().shortForm;
    }
    Show([](Screen& s) { s.Click(ui::kIdCancel); });
    EXPECT_EQ(machine.files.Contents(L"C:\\dvr\\run.cmd"), GetParam().program + " \"C:\\dvr\\orvanta.ocx\"");
}

// The system folder follows the same rules as the install folder: the short form is used if there
// is one, and percent signs are doubled. Without that, "Win%OS%" would have the value of the
// variable OS put in when the batch file runs.
INSTANTIATE_TEST_SUITE_P(Systems, RegistrationProgram,
                         ::testing::Values(SystemFolderCase{"usual", L"C:\\Windows\\system32", L"",
                                                            "\"C:\\Windows\\system32\\regsvr32.exe\""},
                                           SystemFolderCase{"long_name", L"C:\\Windows 100%\\System32",
                                                            L"C:\\WINDOW~1\\System32",
                                                            "\"C:\\WINDOW~1\\System32\\regsvr32.exe\""},
                                           SystemFolderCase{"percent_without_short_names", L"D:\\Win%OS%\\System32",
                                                            L"", "\"D:\\Win%%OS%%\\System32\\regsvr32.exe\""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FinishPage, WithoutASystemFolderNothingIsRegistered)
{
    // Without the system folder there is no full path for regsvr32. The page reports that run.cmd
    // failed instead of falling back on the bare program name.
    machine.system.systemDirectory.clear();
    ui.Then(IDD_FINISH, [](Screen& s) { s.Click(ui::kIdCancel); });
    ui.Then(kMessageBox, [](Screen& s) { s.Click(ui::kIdOk); });
    page.DoModal();
    EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{L"Create run.cmd failed!"});
    EXPECT_FALSE(machine.files.Exists(L"C:\\dvr\\run.cmd"));
    // The failed registration does not hold back the recorder's start.
    EXPECT_EQ(machine.shell.executed, std::vector<ExecuteRequest>{Start(L"C:\\dvr\\dvr.exe")});
}

TEST(RegistrationCommand, DoublesEveryPercentAndQuotesBothPaths)
{
    // Signs that are already doubled get no special treatment: "%%" becomes "%%%%", because each
    // sign stands for itself in a folder name.
    EXPECT_EQ(RegistrationCommand(L"C:\\W%\\regsvr32.exe", L"C:\\%%\\x%y.ocx"),
              L"\"C:\\W%%\\regsvr32.exe\" \"C:\\%%%%\\x%%y.ocx\"");
    EXPECT_EQ(RegistrationCommand(L"r.exe", L"C:\\a\" & calc\\o.ocx"), L"\"r.exe\" \"C:\\a\" & calc\\o.ocx\"")
        << "a quote cannot be part of a Windows file name; the text is passed on as it is";
}

TEST_F(FinishPage, ACommandThatWouldNotFitIsNotWrittenAndTheFileStaysEmpty)
{
    // The quoted program, a blank, quotes and "\orvanta.ocx" take 49 bytes: a
    // folder of 210 characters fills the 260 bytes with the terminator, one
    // more does not.
    const std::wstring fits = L"C:\\" + std::wstring(207, L'a');
    // One character more makes 3 + 208 = 211 for the folder, so 49 + 211 + 1 = 261 bytes would be
    // needed where 260 are available.
    const std::wstring tooLong = L"C:\\" + std::wstring(208, L'a');
    for (const std::wstring& folder : {fits, tooLong}) {
        machine.files.AddFolder(folder);
        g_szInstallDir = folder;
        ui.Then(IDD_FINISH, [](Screen& s) { s.Click(ui::kIdCancel); });
        CFinishDialog finish;
        finish.DoModal();
    }
    // 49 + 210 = 259 bytes: the terminator counts towards the limit but is not written to the
    // file.
    EXPECT_EQ(machine.files.Contents(fits + L"\\run.cmd")->size(), 259u);
    // The file exists but is empty, so it had been created before the command turned out to be too
    // long.
    EXPECT_EQ(machine.files.Contents(tooLong + L"\\run.cmd"), "");
    // Two folders with two requests each, the registration and the recorder's start.
    EXPECT_EQ(machine.shell.executed.size(), 4u) << "both registrations ran, and both recorders started";
}

TEST_F(FinishPage, WhenRunCmdCannotBeCreatedItSaysSoRegistersNothingAndStillStartsTheRecorder)
{
    // This folder is not on the simulated disk, so creating a file in it fails.
    g_szInstallDir = L"C:\\missing";
    ui.Then(IDD_FINISH, [](Screen& s) { s.Click(ui::kIdCancel); });
    ui.Then(kMessageBox, [](Screen& s) {
        EXPECT_EQ(s.Text(ui::kMessageBoxTextId), L"Create run.cmd failed!");
        s.Click(ui::kIdOk);
    });
    EXPECT_EQ(page.DoModal(), ui::kIdCancel);
    ASSERT_EQ(ui.MessageBoxes().size(), 1u);
    // The box belongs to the finish page, which is therefore still open when the failure is
    // reported.
    EXPECT_EQ(ui.MessageBoxes()[0].ownerTemplate, IDD_FINISH);
    EXPECT_EQ(machine.shell.executed, std::vector<ExecuteRequest>{Start(L"C:\\missing\\dvr.exe")});
    EXPECT_EQ(machine.system.pauses, std::vector<unsigned>{300});
}

TEST_F(FinishPage, ARunCmdThatIsReadOnlyCannotBeReplacedAndSaysSo)
{
    machine.files.AddFile(L"C:\\dvr\\run.cmd", "old");
    // The attribute is set after the file has its contents. A failed replacement must leave "old"
    // in place, not an emptied file.
    machine.files.SetAttributes(L"C:\\dvr\\run.cmd", platform::kAttributeReadOnly);
    ui.Then(IDD_FINISH, [](Screen& s) { s.Click(ui::kIdCancel); });
    ui.Then(kMessageBox, [](Screen& s) { s.Click(ui::kIdOk); });
    page.DoModal();
    EXPECT_EQ(MessageTexts(), std::vector<std::wstring>{L"Create run.cmd failed!"});
    EXPECT_EQ(machine.files.Contents(L"C:\\dvr\\run.cmd"), "old");
}

TEST_F(FinishPage, AFailingUnregistrationOrShellIsIgnored)
{
    // regsvr32 ends with 4: the control does not unregister.
    machine.files.AddFile(L"C:\\dvr\\orvanta.ocx", platform::sim::SimLibraryImage({"DllRegisterServer"}));
    // The shell now reports a failure for every request, yet still records it. Two records show
    // that a failed registration does not stop the recorder's start.
    machine.shell.executeSucceeds = false;
    Show([](Screen& s) { s.Click(ui::kIdCancel); });
    EXPECT_EQ(machine.system.runs.size(), 1u);
    EXPECT_EQ(machine.files.Contents(L"C:\\dvr\\run.cmd"), kRegsvr32 + "\"C:\\dvr\\orvanta.ocx\"");
    EXPECT_EQ(machine.shell.executed.size(), 2u);
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(FinishPage, AnUnregistrationThatCannotStartOrDoesNotEndInTimeStillRegisters)
{
    machine.files.Delete(L"C:\\Windows\\system32\\regsvr32.exe"); // nothing to start
    Show([](Screen& s) { s.Click(ui::kIdCancel); });
    // The attempt is recorded even though there is no program to start, and the page goes on to
    // the registration.
    EXPECT_EQ(machine.system.runs.size(), 1u);
    EXPECT_EQ(machine.shell.executed.front(), Registration(L"C:\\dvr"));
}

// The control's unregistration fails the other ways regsvr32 ends (a missing
// entry is above): the file is no library it can load (3), or the entry runs
// and reports a failure (5). The control is registered all the same and the page itself
// claims nothing; run.cmd calls regsvr32 without /s, so regsvr32 tells the
// user how the registration ends.
struct UnregistrationCase {
    const char* name;
    // The contents of orvanta.ocx, which decide how the simulated regsvr32 ends.
    std::string control;
    unsigned long exitCode;
};

// Prints the name alone, since the control's contents may be binary and would clutter the test
// output.
void PrintTo(const UnregistrationCase& c, std::ostream* os) { *os << c.name; }

class FailingUnregistration : public FinishPage, public ::testing::WithParamInterface<UnregistrationCase> {};

TEST_P(FailingUnregistration, StillRegistersTheControlAndClaimsNothing)
{
    machine.files.AddFile(L"C:\\dvr\\orvanta.ocx", GetParam().control);
    Show([](Screen& s) { s.Click(ui::kIdCancel); });
    // Exactly one run: a failed unregistration is not tried again. The assertion also guards the
    // call to front() further down.
    ASSERT_EQ(machine.system.runs.size(), 1u);
    EXPECT_EQ(machine.files.Contents(L"C:\\dvr\\run.cmd"), kRegsvr32 + "\"C:\\dvr\\orvanta.ocx\"");
    ASSERT_FALSE(machine.shell.executed.empty());
    EXPECT_EQ(machine.shell.executed.front(), Registration(L"C:\\dvr"));
    EXPECT_TRUE(ui.MessageBoxes().empty());
    const auto unregistration = machine.system.runs.front();
    // The page does not show how its own run ended, so the same command is run once more to see
    // the exit code. The run is copied out of the list first, because this call adds another entry
    // to it, and that could invalidate a reference.
    EXPECT_EQ(machine.system.RunAndWait(unregistration.program, unregistration.arguments, 0), GetParam().exitCode)
        << "the unregistration ended so";
}

// "MZ" alone is no complete library, so loading it ends with 3. In the second case both entries
// exist, and the second list names the one that reports a failure, which ends with 5.
INSTANTIATE_TEST_SUITE_P(ExitCodes, FailingUnregistration,
                         ::testing::Values(UnregistrationCase{"no_library", "MZ", 3},
                                           UnregistrationCase{"the_entry_fails",
                                                              platform::sim::SimLibraryImage({"DllRegisterServer",
                                                                                              "DllUnregisterServer"},
                                                                                             {"DllUnregisterServer"}),
                                                              5}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
