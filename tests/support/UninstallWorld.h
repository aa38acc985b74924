#pragma once
// The uninstaller on a simulated machine: a recorder installation in "C:\dvr\"
// as the recorder setup leaves it, the uninstaller lying in it, and a headless
// screen, made current for one test with the uninstaller's state back at
// process start.
//
// The machine's disk reads paths the way Windows does ("..", "." and trailing
// dots and blanks of a level) and its recorder writes down every change the
// program asks for, so a test sees both what a bad list line would reach and
// that the program never asked.

#include "platform/TextEncoding.h"
#include "platform/sim/SimulatedMachine.h"
#include "support/AddedPaths.h"
#include "ui/headless/HeadlessUi.h"
#include "ui/headless/HeadlessWindow.h"
#include "uninstall/UninstallState.h"
#include "uninstall/resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace testing_support {

using ui::headless::Screen;

using platform::sim::FileChange;

class UninstallWorld : public ::testing::Test {
protected:
    static constexpr const wchar_t* kInstallFolder = L"C:\\dvr\\";
    // Ticks of the progress dialog's 10-millisecond timer.
    static constexpr unsigned Ticks(unsigned count) { return count * 10; }

    // The recorder's file list as the demo payload ships it.
    static std::vector<std::string> RecorderList()
    {
        return {"dvr.exe",
                "uninstall.exe",
                "english.chm",
                "portuguese.chm",
                "sim_chinese.chm",
                "tra_chinese.chm",
                "bmp\\background.bmp",
                "bmp\\record.bmp",
                "bmp\\playback.bmp",
                "help\\english.htm",
                "help\\portuguese.htm",
                "help\\sim_chinese.htm",
                "help\\tra_chinese.htm",
                "file"};
    }

    UninstallWorld()
    {
        platform::SetCurrentMachine(&machine);
        ui::SetBackend(&ui);
        uninstall::ResetUninstallState();
        machine.system.modulePath = std::wstring(kInstallFolder) + L"uninstall.exe";
    }
    ~UninstallWorld() override
    {
        ui::SetBackend(nullptr);
        platform::SetCurrentMachine(nullptr);
        uninstall::ResetUninstallState();
    }

    std::wstring Desktop() const { return machine.shell.specialFolders.at(platform::SpecialFolder::DesktopDirectory); }
    std::wstring Programs() const { return machine.shell.specialFolders.at(platform::SpecialFolder::Programs); }
    std::wstring StartMenuFolder() const { return Programs() + L"\\DVR\\DVR"; }

    // The list "file" in `folder`, lines ended with CR LF.
    void WriteList(const std::wstring& folder, const std::vector<std::string>& lines)
    {
        std::string text;
        for (const std::string& line : lines) {
            text += line + "\r\n";
        }
        machine.files.AddFile(folder + L"file", text);
    }

    // What the recorder setup leaves in `folder`: its folder tree, every file of
    // `list` and the list itself, the browser-control files and "config" (not
    // listed), and the desktop and Start-menu shortcuts.
    void InstallRecorder(const std::wstring& folder = kInstallFolder,
                         const std::vector<std::string>& list = RecorderList())
    {
        for (const wchar_t* sub : {L"bmp", L"picture", L"alarm picture", L"driver", L"help", L"language", L"backup"}) {
            machine.files.AddFolder(folder + sub);
        }
        for (const std::string& entry : list) {
            machine.files.AddFile(folder + platform::Utf8ToWide(entry), "contents of " + entry);
        }
        WriteList(folder, list);
        for (const wchar_t* name : {L"orvanta.ocx", L"orvanta.exe", L"index.htm"}) {
            machine.files.AddFile(folder + name, "browser control");
        }
        machine.files.AddFile(folder + L"config", "[VIDEOFORMAT]\r\nvformat=1\r\n");
        AddRecorderShortcuts(folder);
    }

    void AddRecorderShortcuts(const std::wstring& folder = kInstallFolder)
    {
        machine.files.AddFile(Desktop() + L"\\dvr.lnk", "-> " + platform::WideToUtf8(folder) + "dvr.exe");
        for (const wchar_t* name : {L"\\help.lnk", L"\\dvr.lnk", L"\\uninstall.lnk"}) {
            machine.files.AddFile(StartMenuFolder() + name, "shortcut");
        }
    }

    // Every path on the disk, as the simulated file system keys it (lower case).
    std::set<std::wstring> Paths() const
    {
        const std::vector<std::wstring> paths = machine.files.AllPaths();
        return {paths.begin(), paths.end()};
    }
    static std::wstring Key(std::wstring text)
    {
        for (wchar_t& c : text) {
            if (c >= L'A' && c <= L'Z') {
                c = static_cast<wchar_t>(c - L'A' + L'a');
            }
        }
        return text;
    }
    // The paths of `before` that are gone now; fails the test if any appeared.
    std::set<std::wstring> GoneSince(const std::set<std::wstring>& before) const
    {
        const std::set<std::wstring> now = Paths();
        std::set<std::wstring> gone;
        std::set_difference(before.begin(), before.end(), now.begin(), now.end(), std::inserter(gone, gone.end()));
        EXPECT_TRUE(PathsAddedSince(machine.files, {before.begin(), before.end()}).empty())
            << "the uninstaller created something";
        return gone;
    }
    bool Exists(const std::wstring& path) const { return machine.files.Exists(path); }

    platform::sim::SimulatedMachine machine;
    ui::headless::HeadlessUi ui;
};

} // namespace testing_support
