#pragma once
// The uninstaller on a simulated machine: a recorder installation in "C:\dvr\"
// as the recorder setup leaves it, the uninstaller lying in it, and a headless
// screen, made current for one test with the uninstaller's state back at
// process start.
//
// The machine's files go through a layer that reads paths the way Windows
// does ("..", "." and trailing dots and blanks of a level) and writes down
// every change the program asks for, so a test sees both what a bad list line
// would reach and that the program never asked.

#include "platform/TextEncoding.h"
#include "platform/sim/SimulatedMachine.h"
#include "platform/sim/WindowsPath.h"
#include "ui/headless/HeadlessUi.h"
#include "ui/headless/HeadlessWindow.h"
#include "uninstall/UninstallState.h"
#include "uninstall/resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

using ui::headless::Screen;

// A change to the file system that the program asked for.
struct FileChange {
    enum class Kind { Delete, SetAttributes, RemoveFolder };
    Kind kind;
    std::wstring path; // as the program passed it
    bool operator==(const FileChange&) const = default;
};

inline void PrintTo(const FileChange& change, std::ostream* out)
{
    static constexpr const char* kNames[] = {"Delete", "SetAttributes", "RemoveFolder"};
    *out << kNames[static_cast<int>(change.kind)] << "(" << platform::WideToUtf8(change.path) << ")";
}

using platform::sim::WindowsFullPath;

// The program's view of the simulated disk.
class WindowsPathFiles : public platform::IFiles {
public:
    explicit WindowsPathFiles(platform::sim::SimFileSystem& disk) : m_disk(disk) {}

    bool ReadFile(const std::wstring& path, std::string& bytes) override
    {
        return m_disk.ReadFile(WindowsFullPath(path), bytes);
    }
    bool WriteFile(const std::wstring& path, std::string_view bytes) override
    {
        return m_disk.WriteFile(WindowsFullPath(path), bytes);
    }
    bool FileExists(const std::wstring& path) override { return m_disk.FileExists(WindowsFullPath(path)); }
    bool FolderExists(const std::wstring& path) override { return m_disk.FolderExists(WindowsFullPath(path)); }
    std::unique_ptr<platform::IReadStream> OpenForReading(const std::wstring& path) override
    {
        return m_disk.OpenForReading(WindowsFullPath(path));
    }
    std::unique_ptr<platform::IWriteStream> CreateForWriting(const std::wstring& path) override
    {
        return m_disk.CreateForWriting(WindowsFullPath(path));
    }
    bool Copy(const std::wstring& from, const std::wstring& to, bool failIfExists) override
    {
        return m_disk.Copy(WindowsFullPath(from), WindowsFullPath(to), failIfExists);
    }
    bool Delete(const std::wstring& path) override
    {
        changes.push_back({FileChange::Kind::Delete, path});
        return m_disk.Delete(WindowsFullPath(path));
    }
    bool CreateFolder(const std::wstring& path) override { return m_disk.CreateFolder(WindowsFullPath(path)); }
    bool RemoveFolder(const std::wstring& path) override
    {
        changes.push_back({FileChange::Kind::RemoveFolder, path});
        return m_disk.RemoveFolder(WindowsFullPath(path));
    }
    bool ListFolder(const std::wstring& path, std::vector<platform::FolderEntry>& entries) override
    {
        return m_disk.ListFolder(WindowsFullPath(path), entries);
    }
    std::optional<unsigned> GetAttributes(const std::wstring& path) override
    {
        return m_disk.GetAttributes(WindowsFullPath(path));
    }
    bool SetAttributes(const std::wstring& path, unsigned attributes) override
    {
        changes.push_back({FileChange::Kind::SetAttributes, path});
        return m_disk.SetAttributes(WindowsFullPath(path), attributes);
    }
    std::unique_ptr<platform::IFolderHold> CreatePrivateFolder(const std::wstring& path) override
    {
        return m_disk.CreatePrivateFolder(WindowsFullPath(path));
    }
    bool CopyBelow(const std::wstring& from, const std::wstring& folder, const std::wstring& relative) override
    {
        return m_disk.CopyBelow(WindowsFullPath(from), WindowsFullPath(folder), relative);
    }
    // Written down as what it does: the attributes made normal, then the deletion.
    bool DeleteBelow(const std::wstring& folder, const std::wstring& relative) override
    {
        const std::wstring path = platform::PathBelow(folder, relative);
        changes.push_back({FileChange::Kind::SetAttributes, path});
        changes.push_back({FileChange::Kind::Delete, path});
        return m_disk.DeleteBelow(WindowsFullPath(folder), relative);
    }
    bool MoveReplacing(const std::wstring& from, const std::wstring& to) override
    {
        return m_disk.MoveReplacing(WindowsFullPath(from), WindowsFullPath(to));
    }

    std::vector<FileChange> changes;

private:
    platform::sim::SimFileSystem& m_disk;
};

class UninstallMachine : public platform::sim::SimulatedMachine {
public:
    platform::IFiles& Files() override { return view; }
    WindowsPathFiles view{files};
};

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
        std::set<std::wstring> appeared;
        std::set_difference(now.begin(), now.end(), before.begin(), before.end(),
                            std::inserter(appeared, appeared.end()));
        EXPECT_TRUE(appeared.empty()) << "the uninstaller created something";
        return gone;
    }
    bool Exists(const std::wstring& path) const { return machine.files.Exists(path); }

    UninstallMachine machine;
    ui::headless::HeadlessUi ui;
};

} // namespace testing_support
