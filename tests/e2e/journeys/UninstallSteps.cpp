#include "journeys/UninstallSteps.h"

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <array>

namespace journeys::uninstall {

using robot::ExpectEq;
using robot::ExpectTrue;
using robot::Fail;
using robot::Window;
namespace log = robot::log;
using namespace std::chrono_literals;

namespace {

// Generous: the first program in a fresh Wine prefix starts Wine's services too.
constexpr robot::Duration kStartTimeout = 30s;
constexpr robot::Duration kEndTimeout = 15s;
// 201 ticks of a 10 ms timer, however slowly Wine delivers them.
constexpr robot::Duration kProgressTimeout = 30s;

const std::array<const wchar_t*, 7> kRecorderFolders = {L"bmp",  L"picture",  L"alarm picture", L"driver",
                                                        L"help", L"language", L"backup"};
const std::array<const wchar_t*, 4> kEmptiedFolders = {L"bmp", L"driver", L"help", L"language"};
const std::array<const wchar_t*, 3> kBrowserControlFiles = {L"orvanta.ocx", L"orvanta.exe", L"index.htm"};

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string ReadBytes(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) Fail("cannot open " + robot::Quote(path));
  std::string bytes;
  char buffer[4096];
  DWORD read = 0;
  while (::ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
  CloseHandle(file);
  return bytes;
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  bool ok = file != INVALID_HANDLE_VALUE &&
            ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
            written == bytes.size();
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  if (!ok) Fail("cannot write " + robot::Quote(path));
}

// The lines of an 8-bit text file without their line ends (the list's names
// are plain ASCII).
std::vector<std::wstring> ReadLines(const std::wstring& path) {
  std::vector<std::wstring> lines;
  std::string bytes = ReadBytes(path);
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.emplace_back(line.begin(), line.end());
    start = end + 1;
  }
  return lines;
}

void CreateFolder(const std::wstring& path) {
  if (!CreateDirectoryW(path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
    Fail("cannot create the folder " + robot::Quote(path));
}

void CopyOrFail(const std::wstring& from, const std::wstring& to) {
  if (!CopyFileW(from.c_str(), to.c_str(), FALSE))
    Fail("cannot copy " + robot::Quote(from) + " to " + robot::Quote(to) + ": error " + std::to_string(GetLastError()));
  SetFileAttributesW(to.c_str(), FILE_ATTRIBUTE_NORMAL);  // as the setup leaves its copies
}

std::wstring SpecialFolder(int csidl) {
  wchar_t path[MAX_PATH] = L"";
  if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)))
    Fail("the shell names no folder " + std::to_string(csidl));
  return path;
}

// A shortcut as the recorder setup writes it: target, working folder and
// description, saved through the shell link object.
void CreateShortcut(const std::wstring& path, const std::wstring& target, const std::wstring& folder) {
  IShellLinkW* link = nullptr;
  HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                    reinterpret_cast<void**>(&link));
  if (FAILED(result)) Fail("cannot create a shell link object: " + robot::Hex(static_cast<unsigned>(result)));
  link->SetPath(target.c_str());  // S_FALSE for a missing target is fine
  link->SetWorkingDirectory(folder.c_str());
  link->SetDescription(folder.c_str());
  IPersistFile* file = nullptr;
  result = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
  if (SUCCEEDED(result)) {
    result = file->Save(path.c_str(), TRUE);
    file->Release();
  }
  link->Release();
  if (FAILED(result) || !Exists(path))
    Fail("cannot save the shortcut " + robot::Quote(path) + ": " + robot::Hex(static_cast<unsigned>(result)));
}

// "Processing completed N%" gives N; anything else -1.
int PercentOf(const std::wstring& text) {
  const std::wstring prefix = L"Processing completed ";
  if (!text.starts_with(prefix) || !text.ends_with(L"%")) return -1;
  std::wstring number = text.substr(prefix.size(), text.size() - prefix.size() - 1);
  if (number.empty() || number.size() > 3 || !std::all_of(number.begin(), number.end(), iswdigit)) return -1;
  return std::stoi(number);
}

BOOL CALLBACK CollectChild(HWND child, LPARAM param) {
  reinterpret_cast<std::vector<Window>*>(param)->emplace_back(child);
  return TRUE;
}

std::vector<Window> Children(const Window& dialog) {
  std::vector<Window> children;
  EnumChildWindows(dialog.Handle(), CollectChild, reinterpret_cast<LPARAM>(&children));
  return children;
}

// Visible top-level windows of the process other than `known`.
Window OtherWindow(DWORD processId, const Window& known) {
  for (const Window& window : robot::VisibleTopLevelWindows(processId))
    if (window.Handle() != known.Handle()) return window;
  return Window();
}

// Waits until the program has taken every message posted so far to the
// dialog's thread off its queue: posts a pushed state to `button` (same
// thread, same queue, handled in order) and waits until the button reports
// it, then releases it. Nothing here throws when the button goes away: the
// keys before the marker may have ended the dialog, and the caller's checks
// say so.
void WaitForPostedMessages(const Window& button) {
  auto pushed = [&](bool& isPushed) {
    DWORD_PTR state = 0;
    if (!SendMessageTimeoutW(button.Handle(), BM_GETSTATE, 0, 0, SMTO_ABORTIFHUNG, 5000, &state)) return false;
    isPushed = (state & BST_PUSHED) != 0;
    return true;
  };
  if (!PostMessageW(button.Handle(), BM_SETSTATE, TRUE, 0)) return;
  robot::WaitUntil(10s, "the program to take its posted messages off the queue", [&] {
    bool isPushed = false;
    return !pushed(isPushed) || isPushed;
  });
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(button.Handle(), BM_SETSTATE, FALSE, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
}

}  // namespace

std::wstring StagedPayload() {
  wchar_t value[MAX_PATH] = L"";
  DWORD length = GetEnvironmentVariableW(L"DVR_PAYLOAD_DIR", value, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) Fail("DVR_PAYLOAD_DIR does not name the staged payload folder");
  std::wstring path = value;
  if (path.front() == L'/') {
    std::replace(path.begin(), path.end(), L'/', L'\\');
    path = L"Z:" + path;  // every prefix maps drive Z: to /
  }
  if (path.back() != L'\\') path += L'\\';
  return path;
}

Installation InstallRecorder(const std::wstring& payload, const std::wstring& folder) {
  log::Step("lay out a recorder installation in " + robot::Utf8(folder) + " from " + robot::Utf8(payload));
  const std::wstring recorder = payload + L"dvr\\";
  Installation installation;
  installation.folder = folder;
  installation.listed = ReadLines(recorder + L"file");
  for (const wchar_t* name : {L"uninstall.exe", L"file"})
    ExpectTrue(std::find(installation.listed.begin(), installation.listed.end(), name) != installation.listed.end(),
               "the recorder's list naming " + robot::Utf8(name));
  ExpectTrue(ReadBytes(recorder + L"uninstall.exe").starts_with("MZ"),
             "the payload's uninstall.exe a program of this build, not the demo's placeholder");

  CreateFolder(folder);
  for (const wchar_t* sub : kRecorderFolders) CreateFolder(folder + sub);
  for (const std::wstring& entry : installation.listed) CopyOrFail(recorder + entry, folder + entry);
  for (const wchar_t* name : kBrowserControlFiles) CopyOrFail(payload + L"orvanta\\English\\" + name, folder + name);
  const std::wstring config = folder + L"config";
  const std::wstring noSlash = folder.substr(0, folder.size() - 1);
  WritePrivateProfileStringW(L"VIDEOFORMAT", L"vformat", L"1", config.c_str());
  WritePrivateProfileStringW(L"RECORD", L"picture", (noSlash + L"\\picture").c_str(), config.c_str());
  WritePrivateProfileStringW(L"BACKUP", L"path", (noSlash + L"\\backup\\").c_str(), config.c_str());
  WritePrivateProfileStringW(L"LANGUAGE", L"lang", L"0", config.c_str());
  WritePrivateProfileStringW(L"SYSTEM", L"path", L"C", config.c_str());
  const std::wstring recording = folder + L"picture\\ch01-0001.avi";
  WriteBytes(recording, "a recording");

  if (FAILED(CoInitialize(nullptr))) Fail("cannot start COM");
  installation.desktopShortcut = SpecialFolder(CSIDL_DESKTOPDIRECTORY) + L"\\dvr.lnk";
  installation.startMenuParent = SpecialFolder(CSIDL_PROGRAMS) + L"\\DVR";
  installation.startMenuFolder = installation.startMenuParent + L"\\DVR";
  CreateFolder(installation.startMenuParent);
  CreateFolder(installation.startMenuFolder);
  CreateShortcut(installation.desktopShortcut, folder + L"dvr.exe", noSlash);
  const std::pair<const wchar_t*, const wchar_t*> startMenu[] = {
      {L"\\help.lnk", L"english.chm"}, {L"\\dvr.lnk", L"dvr.exe"}, {L"\\uninstall.lnk", L"uninstall.exe"}};
  for (const auto& [name, target] : startMenu) {
    installation.startMenuShortcuts.push_back(installation.startMenuFolder + name);
    CreateShortcut(installation.startMenuShortcuts.back(), folder + target, noSlash);
  }
  CoUninitialize();

  installation.kept = {folder, config, recording, folder + L"picture", folder + L"alarm picture", folder + L"backup"};
  for (const wchar_t* name : kBrowserControlFiles) installation.kept.push_back(folder + name);
  for (const std::wstring& path : installation.kept) ExpectTrue(Exists(path), "laid out: " + robot::Utf8(path));
  log::Ok(std::to_string(installation.listed.size()) + " listed files, 4 shortcuts in " +
          robot::Utf8(installation.desktopShortcut) + " and " + robot::Utf8(installation.startMenuFolder));
  return installation;
}

Window WaitForMainDialog(const robot::Process& uninstaller) {
  return robot::WaitForDialog(uninstaller, kUninstallButton, kStartTimeout, "uninstaller's main dialog");
}

void CheckMainDialog(const Window& main) {
  log::Step("check the main dialog");
  ExpectEq("caption", L"Uninstall", main.Text());
  ExpectEq("text 1001", L"Uninstall DVR", main.RequireItem(kMainTitle, "main dialog").Text());
  ExpectEq("button 1003", L"Uninstall", main.RequireItem(kUninstallButton, "main dialog").Text());
  ExpectEq("button 1 (the OK command)", L"Cancel", main.RequireItem(kMainCancel, "main dialog").Text());
  ExpectTrue(main.HasStyle(WS_MINIMIZEBOX) && main.HasStyle(WS_SYSMENU), "a system menu and a minimize box",
             main.Describe());
  // The icon is not asked for here: Wine does not answer WM_GETICON from
  // another process. The screenshot shows it in the caption.
}

void CheckAboutBox(Context& context, const robot::Process& uninstaller, const Window& main) {
  log::Step("choose \"About uninstall...\" in the system menu");
  main.Post(WM_SYSCOMMAND, kAboutCommand);
  Window about;
  robot::WaitUntil(kEndTimeout, "the about box",
                   [&] { return static_cast<bool>(about = OtherWindow(uninstaller.Id(), main)); });
  ExpectEq("about box caption", L"About uninstall", about.Text());
  bool versionShown = false;
  for (const Window& child : Children(about)) versionShown = versionShown || child.Text() == L"uninstall Version 1.0";
  ExpectTrue(versionShown, "the text \"uninstall Version 1.0\" in the about box");
  context.Shots().Take(about, "about");
  robot::ClickPosted(about, IDOK);
  robot::WaitUntil(kEndTimeout, "the about box to close", [&] { return !about.Visible(); });
  ExpectTrue(main.Visible() && main.Enabled(), "the main dialog back in charge", main.Describe());
}

void CheckEnterAndEscapeIgnored(const robot::Process& uninstaller, const Window& dialog, int marker) {
  log::Step("type Enter and Escape into " + dialog.Describe());
  robot::PostKey(dialog, VK_RETURN);
  robot::PostKey(dialog, VK_ESCAPE);
  WaitForPostedMessages(dialog.RequireItem(marker, "dialog"));
  // Give whatever the keys might have set off (a dialog ending, another one
  // opening) time to show.
  robot::Sleep(500ms);
  ExpectTrue(uninstaller.Running(), "uninstall.exe still running after Enter and Escape", "it ended");
  ExpectTrue(dialog.Visible(), "the dialog still shown after Enter and Escape", dialog.Describe());
  Window other = OtherWindow(uninstaller.Id(), dialog);
  ExpectTrue(!other, "no other window after Enter and Escape", other.Describe());
}

void CheckSecondCopyEndsSilently(Context& context, const std::wstring& exe, const robot::Process& first,
                                 const Window& firstDialog) {
  log::Step("start a second uninstall.exe while the first one shows its dialog");
  robot::Process& second = context.Start(exe);
  robot::Deadline deadline(kEndTimeout);
  int looks = 0;
  for (;;) {
    ++looks;
    std::vector<Window> windows = robot::VisibleTopLevelWindows(second.Id());
    if (!windows.empty()) {
      std::string shown = windows.front().Describe();
      try {
        context.Shots().Take(windows.front(), "second-copy-window");
      } catch (const robot::Failure&) {
        // The window may be gone already; the message below says what it was.
      }
      Fail("the second uninstall.exe (pid " + std::to_string(second.Id()) + ") showed a window: " + shown);
    }
    if (!second.Running()) break;
    if (deadline.Passed()) Fail("the second uninstall.exe did not end by itself");
    robot::Sleep(robot::kPollInterval);
  }
  log::Ok("the second uninstall.exe ended by itself with exit code " +
          std::to_string(static_cast<long>(*second.ExitCode())) + " and no window (" + std::to_string(looks) +
          " looks)");
  ExpectTrue(first.Running() && firstDialog.Visible(), "the first uninstall.exe and its dialog still there",
             firstDialog.Describe());
}

void RunProgress(Context& context, const robot::Process& uninstaller, const Window& main,
                 const Installation& installation) {
  log::Step("press Uninstall");
  robot::ClickPosted(main, kUninstallButton);
  Window progress = robot::WaitForDialog(uninstaller, kProgressBar, kStartTimeout, "progress dialog");
  ExpectTrue(!main.Visible(), "the main dialog hidden", main.Describe());
  ExpectTrue(!progress.HasStyle(WS_CAPTION), "a progress dialog without caption", progress.Describe());
  ExpectEq("progress line 1005", L"Deleting DVR files ...",
           progress.RequireItem(kProgressLine, "progress dialog").Text());
  Window bar = progress.RequireItem(kProgressBar, "progress dialog");

  const std::wstring watched = installation.folder + installation.listed.front();
  std::vector<int> seen;
  bool pictured = false;
  robot::Deadline deadline(kProgressTimeout);
  for (;;) {
    // The file first, the dialog after: a file gone while the dialog was
    // still up was removed before its time.
    bool fileThere = Exists(watched);
    DWORD_PTR length = 0;
    std::wstring text(64, L'\0');
    bool answered = SendMessageTimeoutW(bar.Handle(), WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                                        SMTO_ABORTIFHUNG, 5000, &length);
    if (!answered || !progress.Visible()) break;
    text.resize(length);
    if (!fileThere) Fail(robot::Quote(watched) + " removed while the progress dialog was shown");
    int percent = PercentOf(text);
    if (!text.empty() && percent < 0) Fail("the bar shows " + robot::Quote(text));
    if (percent >= 0 && (seen.empty() || seen.back() != percent)) {
      if (!seen.empty() && percent < seen.back())
        Fail("the bar went back from " + std::to_string(seen.back()) + "% to " + std::to_string(percent) + "%");
      seen.push_back(percent);
    }
    if (!pictured && percent >= 30) {
      context.Shots().Take(progress, "progress");
      pictured = true;
    }
    if (deadline.Passed())
      Fail("the progress dialog still up after " + std::to_string(kProgressTimeout.count()) + " ms");
    robot::Sleep(robot::kPollInterval);
  }
  std::string values;
  for (int percent : seen) values += std::to_string(percent) + " ";
  log::Info("bar texts seen: " + values);
  ExpectTrue(seen.size() >= 10 && seen.front() <= 10 && seen.back() >= 90,
             "the bar counting from near 0% to near 100% in many steps", values);
  ExpectTrue(pictured, "a picture of the running bar");
  log::Ok("the progress dialog closed by itself");
}

Window WaitForFinishDialog(const robot::Process& uninstaller, const Window& main) {
  Window finish = robot::WaitForDialog(uninstaller, kResultText, kStartTimeout, "finish dialog");
  ExpectTrue(!main.Visible(), "the main dialog still hidden", main.Describe());
  return finish;
}

void CheckFinishDialog(const Window& finish) {
  log::Step("check the finish dialog");
  ExpectEq("caption", L"Finish", finish.Text());
  ExpectEq("result text 1008", L"Uninstall DVR success!", finish.RequireItem(kResultText, "finish dialog").Text());
  ExpectEq("button 1", L"Finish", finish.RequireItem(kFinishButton, "finish dialog").Text());
  Window box = finish.RequireItem(kDeleteFolderBox, "finish dialog");
  ExpectTrue(!box.HasStyle(WS_VISIBLE), "check box 1007 hidden", box.Describe());
  ExpectEq("check box 1007 text", L"Delete DVR folder", box.Text());
  ExpectEq("check box 1007 state", BST_UNCHECKED, static_cast<long long>(box.Send(BM_GETCHECK)));
  finish.RequireItem(kFinishFrame, "finish dialog");
}

void PressFinish(const robot::Process& uninstaller, const Window& finish) {
  log::Step("press Finish");
  robot::ClickPosted(finish, kFinishButton);
  DWORD code = uninstaller.WaitForExit(kEndTimeout);
  ExpectEq("exit code of uninstall.exe", 0, static_cast<long long>(code));
}

void CheckRemoved(const Installation& installation) {
  log::Step("check what the removal took and what it left");
  ExpectTrue(!Exists(installation.desktopShortcut),
             "desktop shortcut gone: " + robot::Utf8(installation.desktopShortcut));
  for (const std::wstring& shortcut : installation.startMenuShortcuts)
    ExpectTrue(!Exists(shortcut), "Start-menu shortcut gone: " + robot::Utf8(shortcut));
  ExpectTrue(!Exists(installation.startMenuFolder),
             "Start-menu folder gone: " + robot::Utf8(installation.startMenuFolder));
  ExpectTrue(!Exists(installation.startMenuParent), "its parent gone: " + robot::Utf8(installation.startMenuParent));
  for (const std::wstring& entry : installation.listed) {
    if (entry == L"uninstall.exe") {
      // The system keeps a running program's file open: like any listed file
      // in use, the uninstaller's own file stays.
      ExpectTrue(Exists(installation.folder + entry), "the uninstaller's own file still there: it was running");
      continue;
    }
    ExpectTrue(!Exists(installation.folder + entry), "listed file gone: " + robot::Utf8(entry));
  }
  for (const wchar_t* sub : kEmptiedFolders)
    ExpectTrue(!Exists(installation.folder + sub), "emptied folder gone: " + robot::Utf8(sub));
  for (const std::wstring& path : installation.kept) ExpectTrue(Exists(path), "still there: " + robot::Utf8(path));
}

}  // namespace journeys::uninstall
