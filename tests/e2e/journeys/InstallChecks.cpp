/*
 * Checks from outside setup.exe what an installation left: files against the staged payload,
 * shortcuts, run.cmd, the config file, the registry and the requests made to the shell. The
 * whole-installation checks at the end are built from the small ones above them and derive the
 * expected paths, texts and editions from the install folder and the setup language. Files and
 * shortcuts are read at once, so the copying must be finished when a check is called. Started
 * programs and registrations run in processes of their own, so those checks first wait for a
 * marker file beside the product and then compare what it says.
 */
#include "journeys/InstallChecks.h"

#include <windows.h>

#include <optional>

#include "journeys/Journey.h"
#include "journeys/SetupSteps.h"
#include "robot/Files.h"
#include "robot/Log.h"
#include "robot/ShellLink.h"
#include "robot/ShellTrace.h"
#include "robot/Wait.h"
#include "robot/WindowsVersion.h"

namespace journeys::install {

namespace {

// The registration runs in processes of its own (cmd, regsvr32) started
// through the shell; under Wine that takes one or two seconds.
constexpr robot::Duration kMarkerTimeout = 30s;

// Attributes an installed copy must not carry. The archive attribute is not among them: Windows
// sets it on newly written files, so a normal copy may have it.
constexpr DWORD kAbnormal = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

} // namespace

bool EqualIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    // The ordinal comparison does not depend on the user's locale. It returns 0 when it fails,
    // which is not CSTR_EQUAL, so a failed comparison counts as different.
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// Both texts go into the report in their own spelling, so a mismatch can be read as it was found.
// The expected text comes first.
void ExpectEqualIgnoringCase(const std::string& what, const std::wstring& expected, const std::wstring& found)
{
    ExpectTrue(EqualIgnoringCase(expected, found), what + " " + robot::Quote(expected), robot::Quote(found));
}

void CheckFolder(const std::wstring& path) { ExpectTrue(robot::FolderExists(path), "folder " + robot::Quote(path)); }

void CheckInstalledCopy(const std::wstring& target, const std::wstring& source)
{
    // One query answers both questions: no value means that nothing is there, a value holds the
    // bits tested below.
    std::optional<DWORD> attributes = robot::FileAttributes(target);
    if (!attributes)
        Fail("missing " + robot::Quote(target));
    // The directory bit is in the mask so that a folder of the same name does not pass for the
    // file. An archive-only file (0x20) gives 0 against the mask 0x17 and passes; a read-only one
    // (0x21) gives 1 and fails.
    ExpectTrue((*attributes & (kAbnormal | FILE_ATTRIBUTE_DIRECTORY)) == 0,
               robot::Quote(target) + " a file with normal attributes", robot::DescribeAttributes(*attributes));
    // Both files are read whole and compared byte for byte, so the source must still exist when
    // this runs.
    ExpectTrue(robot::ReadBytes(target) == robot::ReadBytes(source),
               robot::Quote(target) + " holding the bytes of " + robot::Quote(source), "other bytes");
}

std::vector<std::wstring> StagedList(const std::wstring& productFolder)
{
    const std::wstring list = robot::StagedPayloadFolder() + productFolder + L"\\file";
    std::vector<std::wstring> entries;
    // The lines are taken by non-const reference so that each kept one can be moved out instead of
    // copied.
    for (std::wstring& line : robot::ReadLines(list)) {
        if (!line.empty())
            entries.push_back(std::move(line));
    }
    // An empty list would check nothing.
    ExpectTrue(!entries.empty(), "entries in the staged list " + robot::Quote(list), "none");
    return entries;
}

std::vector<std::wstring> CheckListedFiles(const std::wstring& installFolder, const std::wstring& productFolder,
                                           const std::wstring& replaced)
{
    // Ends in a backslash, because the entries are appended to it directly; they are paths
    // relative to the product's folder, below the source as below the install folder.
    const std::wstring source = robot::StagedPayloadFolder() + productFolder + L"\\";
    std::vector<std::wstring> entries = StagedList(productFolder);
    log::Step("check the " + std::to_string(entries.size()) + " entries of " + robot::Quote(source + L"file"));
    for (const std::wstring& entry : entries) {
        // With the default empty `replaced` nothing is skipped, since StagedList has already
        // dropped the blank lines. A skipped entry must be checked by the caller against the copy
        // that replaced it.
        if (EqualIgnoringCase(entry, replaced))
            continue;
        CheckInstalledCopy(installFolder + L"\\" + entry, source + entry);
    }
    // The skipped entry is still among the returned ones.
    return entries;
}

void CheckShortcut(const std::wstring& link, const std::wstring& target, const std::wstring& folder)
{
    robot::Shortcut shortcut = robot::ReadShortcut(link);
    // Logged before the comparisons, so that all three values are on record even when the first
    // comparison fails.
    log::Info("shortcut " + robot::Quote(link) + ": target " + robot::Quote(shortcut.target) + ", working folder " +
              robot::Quote(shortcut.workingFolder) + ", description " + robot::Quote(shortcut.description));
    // Only the target is compared without regard to case; the working folder and the description
    // must match the folder letter for letter.
    ExpectEqualIgnoringCase("target of " + robot::Quote(link), target, shortcut.target);
    ExpectEq("working folder of " + robot::Quote(link), folder, shortcut.workingFolder);
    // The description expected of an installed shortcut is the install folder itself, the same
    // text as its working folder.
    ExpectEq("description of " + robot::Quote(link), folder, shortcut.description);
}

namespace {

// The short form of an existing path; the path itself where there is none.
std::wstring ShortPath(const std::wstring& path)
{
    wchar_t shortPath[MAX_PATH] = L"";
    DWORD length = GetShortPathNameW(path.c_str(), shortPath, MAX_PATH);
    // On success the length excludes the terminating null and is below MAX_PATH. A buffer that is
    // too small yields the size needed instead, and 0 means failure, for instance because the path
    // does not exist.
    if (length == 0 || length >= MAX_PATH)
        Fail("no short path for " + robot::Quote(path));
    return shortPath;
}

} // namespace

std::wstring SystemRegsvr32() { return robot::SystemFolder() + L"\\regsvr32.exe"; }

std::wstring Regsvr32Of(Registrar registrar)
{
    return registrar == Registrar::System ? SystemRegsvr32() : robot::Wow64SystemFolder() + L"\\regsvr32.exe";
}

void CheckRunCmd(const std::wstring& installFolder)
{
    // Each '%' doubled, so that the command interpreter expands nothing.
    std::wstring command;
    // Only the install folder is shortened; the control's name is appended as it stands, so the
    // folder must exist but the control is not looked up here. A folder C:\A%B comes out as
    // C:\A%%B.
    for (wchar_t c : L"\"" + ShortPath(SystemRegsvr32()) + L"\" \"" + ShortPath(installFolder) + L"\\orvanta.ocx\"") {
        command += c;
        if (c == L'%')
            command += L'%';
    }
    // Four bytes for each UTF-16 unit leave room for multi-byte code pages; the string is cut to
    // the real size after the conversion.
    std::string expected(command.size() * 4, '\0');
    BOOL usedDefault = FALSE;
    // Without best-fit mapping a character missing from the code page sets usedDefault instead of
    // turning into a similar letter, which would name another path. The length is passed
    // explicitly, so no terminating null is written or counted in `size`.
    int size = WideCharToMultiByte(CP_OEMCP, WC_NO_BEST_FIT_CHARS, command.c_str(), static_cast<int>(command.size()),
                                   expected.data(), static_cast<int>(expected.size()), nullptr, &usedDefault);
    if (size == 0 || usedDefault)
        Fail(robot::Quote(command) + " not in the OEM code page");
    expected.resize(static_cast<size_t>(size));
    const std::wstring runCmd = installFolder + L"\\run.cmd";
    const std::string found = robot::ReadBytes(runCmd);
    // The whole file is compared, so even a line end after the command fails the check.
    ExpectTrue(found == expected, robot::Quote(runCmd) + " holding " + robot::Quote(command),
               robot::Quote(robot::Wide(found)));
}

robot::Catalog WaitForMarker(const std::wstring& path, const std::wstring& section)
{
    // A product writes its marker in one go and "edition" last: once that key
    // reads, the marker is whole.
    robot::WaitUntil(kMarkerTimeout, "the marker " + robot::Quote(path), [&] {
        wchar_t edition[64] = L"";
        // The call returns the number of characters read, and the default is empty. A missing
        // file, a missing section and a missing key therefore all give 0, and the wait goes on.
        return GetPrivateProfileStringW(section.c_str(), L"edition", L"", edition, 64, path.c_str()) > 0;
    });
    log::Ok("found the marker " + robot::Quote(path));
    return robot::Catalog(path);
}

} // namespace journeys::install

namespace journeys::install {

namespace {

// A path in its long form, so that a short path a product was loaded through
// compares equal to the folder it was installed into.
std::wstring LongPath(const std::wstring& path)
{
    wchar_t full[MAX_PATH] = L"";
    DWORD length = GetLongPathNameW(path.c_str(), full, MAX_PATH);
    // Where the system knows no long form, for instance because the path does not exist, the path
    // is compared as written rather than failing here.
    return length > 0 && length < MAX_PATH ? std::wstring(full) : path;
}

// The marker of a program started from the install folder, through the shell.
void CheckStarted(const std::wstring& program, const std::wstring& edition)
{
    log::Step("check that " + robot::Quote(program) + " was started");
    // The marker's name is the program's full name with ".started" appended, such as
    // c:\dvr\dvr.exe.started.
    robot::Catalog marker = WaitForMarker(program + L".started", L"started");
    // Both sides go through LongPath, since the program reports the path it was loaded by, which
    // may be a short one.
    ExpectEqualIgnoringCase("started program", LongPath(program), LongPath(marker.Text(L"started", L"path")));
    ExpectEq("edition of the started program", edition, marker.Text(L"started", L"edition"));
    // The desktop's shell starts it, so it runs with the desktop's token, not
    // as a child of setup.exe with its elevated one. (Wine gives its desktop a
    // full token too: the journey proves the route, the native tests the rule.)
    log::Info("started with a token " + robot::Utf8(marker.Text(L"started", L"elevation")) + ", by " +
              robot::Quote(marker.Text(L"started", L"parent")) + ", in " +
              robot::Quote(marker.Text(L"started", L"working folder")));
    // This is the check of the route: a program that setup.exe had started directly would name
    // another parent.
    ExpectTrue(EqualIgnoringCase(marker.Text(L"started", L"parent"), L"explorer.exe"), "started by the desktop's shell",
               robot::Quote(marker.Text(L"started", L"parent")));
}

// What setup.exe asked the shell to do with run.cmd: Windows 7 (version 6)
// is asked to run it elevated ("runas"), Windows 10 and later to open it.
// Under Wine both start the same command, so only the request tells the two
// branches apart.
void CheckRunCmdRequest(const std::wstring& folder)
{
    const robot::WindowsVersion windows = robot::RunWindows();
    const std::wstring expected = windows == robot::WindowsVersion::Seven ? L"runas" : L"open";
    const std::wstring runCmd = LongPath(folder + L"\\run.cmd");
    // The last matching request wins when run.cmd was asked for more than once.
    std::optional<robot::ShellRequest> last;
    for (const robot::ShellRequest& request : robot::ShellRequests()) {
        // The request may name run.cmd by its short path, so it is brought to the long form before
        // comparing.
        if (EqualIgnoringCase(LongPath(request.file), runCmd))
            last = request;
    }
    // Must come before the verb is read below, because `last` is empty when no request named
    // run.cmd.
    ExpectTrue(last.has_value(), "a shell request for " + robot::Quote(runCmd));
    ExpectEq(std::string("the verb for run.cmd on ") + robot::WindowsName(windows), expected, last->verb);
}

// regsvr32 (through run.cmd) registered the control in the install folder,
// after the system's regsvr32 had unregistered it in a process of its own:
// setup loads no installed file into itself. The control's entry points ran in
// `registrar`'s process.
void CheckRegistered(const std::wstring& folder, const std::wstring& edition, Registrar registrar)
{
    const std::wstring control = folder + L"\\orvanta.ocx";
    log::Step("check the registration of " + robot::Quote(control));
    // The contents of run.cmd come first: if the command is wrong, this says so at once instead of
    // a marker wait running out.
    CheckRunCmd(folder);
    robot::Catalog unregistered = WaitForMarker(control + L".unregistered", L"unregistered");
    ExpectEqualIgnoringCase("unregistered control", LongPath(control),
                            LongPath(unregistered.Text(L"unregistered", L"path")));
    // The process is compared by full path, which tells the two regsvr32.exe apart: they share a
    // name and differ only in their folder.
    ExpectEqualIgnoringCase("the unregistration done by", LongPath(Regsvr32Of(registrar)),
                            LongPath(unregistered.Text(L"unregistered", L"process")));
    // The two switches must stand next to each other in this order; other arguments may surround
    // them.
    ExpectTrue(unregistered.Text(L"unregistered", L"command line").find(L"/u /s") != std::wstring::npos,
               "regsvr32 asked to unregister silently",
               robot::Quote(unregistered.Text(L"unregistered", L"command line")));
    // Waiting here is still needed after the first marker, as the registration is a separate run
    // of regsvr32.
    robot::Catalog registered = WaitForMarker(control + L".registered", L"registered");
    ExpectEqualIgnoringCase("registered control", LongPath(control), LongPath(registered.Text(L"registered", L"path")));
    ExpectEqualIgnoringCase("the registration done by", LongPath(Regsvr32Of(registrar)),
                            LongPath(registered.Text(L"registered", L"process")));
    ExpectEq("edition of the registered control", edition, registered.Text(L"registered", L"edition"));
    // The registration wrote the class before its marker, in the registry
    // view of the regsvr32 that loaded the control.
    const REGSAM view = registrar == Registrar::Wow64 ? KEY_WOW64_32KEY : 0;
    // A view of 0 reads the registry as this test process sees it by default. A 32-bit control on
    // 64-bit Windows writes to the 32-bit view, where the default lookup of a 64-bit process would
    // not find the class.
    const std::optional<std::wstring> server = robot::MachineKeyText(kControlClassServerKey, view);
    ExpectTrue(server.has_value(), std::string("the control's class registered in the ") +
                                       (registrar == Registrar::Wow64 ? "32-bit" : "system's own") + " registry view");
    ExpectEqualIgnoringCase("the class's server", LongPath(control), LongPath(*server));
    CheckRunCmdRequest(folder);
}

std::string ExpectedConfig(const std::wstring& folder, int language, const std::wstring& drives, bool pal)
{
    // The recorder's own language numbers: English 0, Simplified Chinese 1,
    // Traditional Chinese 2, Portuguese 3.
    static const wchar_t* const kRecorderLanguage[] = {L"0", L"3", L"1", L"2"};
    // For c:\dvr, language 1, drives "D" and PAL this gives vformat=1, picture=c:\dvr\picture,
    // path=c:\dvr\backup\, lang=3 and path=D. The backup path ends in a backslash and the picture
    // path does not. `language` indexes the table above and must be 0 to 3.
    const std::wstring text = std::wstring(L"[VIDEOFORMAT]\r\nvformat=") + (pal ? L"1" : L"0") +
                              L"\r\n[RECORD]\r\npicture=" + folder + L"\\picture\r\n[BACKUP]\r\npath=" + folder +
                              L"\\backup\\\r\n[LANGUAGE]\r\nlang=" + kRecorderLanguage[language] +
                              L"\r\n[SYSTEM]\r\npath=" + drives + L"\r\n";
    std::string bytes(text.size() * 4, '\0');
    // The config is expected in the ANSI code page, unlike run.cmd, which is in the OEM one.
    int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(),
                                   static_cast<int>(bytes.size()), nullptr, nullptr);
    bytes.resize(static_cast<size_t>(size));
    return bytes;
}

} // namespace

void CheckRecorderInstall(const std::wstring& folder, int language, const std::wstring& drives, bool pal,
                          Registrar registrar)
{
    const std::wstring languageName = setup::LanguageName(language);
    log::Step("check the recorder installed in " + robot::Quote(folder));
    // The empty entry stands for the install folder itself.
    for (const wchar_t* sub :
         {L"", L"\\bmp", L"\\picture", L"\\alarm picture", L"\\driver", L"\\help", L"\\language", L"\\backup"})
        CheckFolder(folder + sub);
    CheckListedFiles(folder, L"dvr");
    // These three files exist once per language in the payload, so their source is the folder
    // named after the language, not the recorder's own list.
    for (const wchar_t* name : {L"orvanta.ocx", L"orvanta.exe", L"index.htm"})
        CheckInstalledCopy(folder + L"\\" + name,
                           robot::StagedPayloadFolder() + L"orvanta\\" + languageName + L"\\" + name);

    const std::string config = robot::ReadBytes(folder + L"\\config");
    const std::string expected = ExpectedConfig(folder, language, drives, pal);
    ExpectTrue(config == expected, "config holding " + robot::Quote(robot::Wide(expected)),
               robot::Quote(robot::Wide(config)));

    // Indexed by setup's language number, in the order English, Portuguese, Simplified Chinese,
    // Traditional Chinese.
    static const wchar_t* const kHelpFiles[] = {L"english.chm", L"portuguese.chm", L"sim_chinese.chm",
                                                L"tra_chinese.chm"};
    const std::wstring startMenu = robot::ProgramsFolder() + L"\\DVR\\DVR\\";
    CheckShortcut(robot::DesktopFolder() + L"\\dvr.lnk", folder + L"\\dvr.exe", folder);
    CheckShortcut(startMenu + L"help.lnk", folder + L"\\" + kHelpFiles[language], folder);
    CheckShortcut(startMenu + L"dvr.lnk", folder + L"\\dvr.exe", folder);
    CheckShortcut(startMenu + L"uninstall.lnk", folder + L"\\uninstall.exe", folder);

    // The control reports the language as its edition, while the recorder started below is
    // expected to report "common" in every language.
    CheckRegistered(folder, languageName, registrar);
    CheckStarted(folder + L"\\dvr.exe", L"common");
}

void CheckClientInstall(const std::wstring& folder, int language)
{
    const std::wstring languageName = setup::LanguageName(language);
    log::Step("check the client installed in " + robot::Quote(folder));
    CheckFolder(folder);
    // Lumaris.exe is left out here because the installed one comes from the language's folder; the
    // next check compares it with that source.
    CheckListedFiles(folder, L"lumaris", L"Lumaris.exe");
    CheckInstalledCopy(folder + L"\\Lumaris.exe",
                       robot::StagedPayloadFolder() + L"lumaris\\" + languageName + L"\\Lumaris.exe");

    const std::wstring startMenu = robot::ProgramsFolder() + L"\\DVR\\Lumaris\\";
    CheckShortcut(robot::DesktopFolder() + L"\\lumaris.lnk", folder + L"\\Lumaris.exe", folder);
    CheckShortcut(startMenu + L"lumaris.lnk", folder + L"\\Lumaris.exe", folder);
    CheckShortcut(startMenu + L"uninstall.lnk", folder + L"\\uninstall.exe", folder);

    CheckStarted(folder + L"\\Lumaris.exe", languageName);
    // None of the files that belong to the control or the recorder's settings may appear in the
    // client's folder.
    for (const wchar_t* name : {L"run.cmd", L"orvanta.ocx", L"config"})
        ExpectTrue(!robot::PathExists(folder + L"\\" + name), "no " + robot::Utf8(name) + " beside the client");
}

void CheckBrowserControlInstall(const std::wstring& folder, int language)
{
    const std::wstring languageName = setup::LanguageName(language);
    log::Step("check the browser control installed in " + robot::Quote(folder));
    // Where an older read-only control lay in the folder, this one check shows both that its bytes
    // were replaced and that the attribute is gone.
    CheckInstalledCopy(folder + L"\\orvanta.ocx",
                       robot::StagedPayloadFolder() + L"orvanta\\" + languageName + L"\\orvanta.ocx");
    CheckRegistered(folder, languageName, Registrar::System);
    for (const wchar_t* name : {L"orvanta.exe", L"index.htm"})
        ExpectTrue(!robot::PathExists(folder + L"\\" + name), "no " + robot::Utf8(name) + " beside the control");
    // These are the desktop shortcuts of the other two products. One left by an earlier
    // installation on the same desktop would fail this check too.
    for (const wchar_t* name : {L"dvr.lnk", L"lumaris.lnk"})
        ExpectTrue(!robot::PathExists(robot::DesktopFolder() + L"\\" + name),
                   "no desktop shortcut " + robot::Utf8(name));
}

} // namespace journeys::install
