// What an installation must have left on the machine, checked from outside:
// folders, copies with normal attributes, shortcuts read back through the
// shell link object, run.cmd, and the markers the fixture products write when
// they are started or registered.
#pragma once

#include <string>
#include <vector>

#include "robot/Catalog.h"

namespace journeys::install {

void CheckFolder(const std::wstring& path);

// The target exists, is neither read-only, hidden nor system, and holds the
// bytes of the source.
void CheckInstalledCopy(const std::wstring& target, const std::wstring& source);

// The entries of the product's file list in the staged payload
// (`productFolder`\file), blank lines left out; fails when there are none.
std::vector<std::wstring> StagedList(const std::wstring& productFolder);

// Every entry of the product's staged file list installed with the bytes of
// the staged file, except `replaced` (a file that another copy replaces
// afterwards). Returns the entries.
std::vector<std::wstring> CheckListedFiles(const std::wstring& installFolder, const std::wstring& productFolder,
                                           const std::wstring& replaced = L"");

// The shortcut's target, working folder and description.
void CheckShortcut(const std::wstring& link, const std::wstring& target, const std::wstring& folder);

// regsvr32.exe in the system folder.
std::wstring SystemRegsvr32();

// The regsvr32 a control's entry points run in: the system's own, which
// setup and run.cmd start, for a control of this world's processor; for a
// 32-bit control on 64-bit Windows the one in SysWOW64, which the system's
// own starts for it (with the command line it was given).
enum class Registrar { System, Wow64 };
std::wstring Regsvr32Of(Registrar registrar);

// Where the fixture controls register their class, below HKEY_LOCAL_MACHINE:
// the key of its in-process server, whose default value is the control.
inline constexpr const wchar_t* kControlClassServerKey =
    L"Software\\Classes\\CLSID\\{5C0F1A52-7E3B-4D19-9A64-2B8E0D6C4F31}\\InprocServer32";

// The quoted short path of the system's regsvr32.exe, a blank and the quoted
// short path of the control, in the OEM code page, without a line end.
void CheckRunCmd(const std::wstring& installFolder);

// Waits (the program starts them without waiting) for a marker that a fixture
// product writes beside itself (section "started", "registered" or
// "unregistered"), and returns it for reading.
robot::Catalog WaitForMarker(const std::wstring& path, const std::wstring& section);

// --- whole installations, checked while setup.exe still holds its payload ---

// Folder tree, listed files, the browser control's files of the language,
// "config" byte for byte, the four shortcuts, run.cmd, the registration
// through regsvr32 (and the unregistration setup does first), run by
// `registrar`, and the recorder started from the install folder, working in
// the folder of setup.exe.
void CheckRecorderInstall(const std::wstring& folder, int language, const std::wstring& drives, bool pal,
                          Registrar registrar = Registrar::System);

// Listed files, the client of the language, the three shortcuts, the client
// started; nothing registered.
void CheckClientInstall(const std::wstring& folder, int language);

// The control of the language, run.cmd and its registration; nothing started.
void CheckBrowserControlInstall(const std::wstring& folder, int language);

// Two texts (paths as written, program names) are equal in Windows' case
// rules; nothing is resolved.
bool EqualIgnoringCase(const std::wstring& a, const std::wstring& b);
void ExpectEqualIgnoringCase(const std::string& what, const std::wstring& expected, const std::wstring& found);

} // namespace journeys::install
