#pragma once
// The program's view of the simulated disk: every path is read the way Windows
// reads it before it reaches the disk (WindowsFullPath: "..", "." and trailing
// dots and blanks of a level), and every change and every read the program
// asks for is written down by the path it passed. A test or a harness then
// sees both what a bad path would reach and that the program never asked,
// and holds each change against the one folder it may lie in, whatever the
// simulated disk itself allows.

#include "platform/Machine.h"
#include "platform/TextEncoding.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimulatedMachine.h"
#include "platform/sim/WindowsPath.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace platform::sim {

// A change to the file system that the program asked for.
struct FileChange {
    enum class Kind { Write, CreateFolder, Delete, RemoveFolder, SetAttributes, MoveFrom, MoveTo };
    Kind kind;
    std::wstring path; // as the program passed it
    bool operator==(const FileChange&) const = default;
};

inline void PrintTo(const FileChange& change, std::ostream* out)
{
    static constexpr const char* kNames[] = {"Write",         "CreateFolder", "Delete", "RemoveFolder",
                                             "SetAttributes", "MoveFrom",     "MoveTo"};
    *out << kNames[static_cast<int>(change.kind)] << "(" << WideToUtf8(change.path) << ")";
}

class WindowsPathFiles : public IFiles {
public:
    explicit WindowsPathFiles(SimFileSystem& disk) : m_disk(disk) {}

    bool ReadFile(const std::wstring& path, std::string& bytes) override
    {
        return m_disk.ReadFile(WindowsFullPath(Reading(path)), bytes);
    }
    bool WriteFile(const std::wstring& path, std::string_view bytes) override
    {
        return m_disk.WriteFile(WindowsFullPath(Changing(FileChange::Kind::Write, path)), bytes);
    }
    bool FileExists(const std::wstring& path) override { return m_disk.FileExists(WindowsFullPath(path)); }
    bool FolderExists(const std::wstring& path) override { return m_disk.FolderExists(WindowsFullPath(path)); }
    std::unique_ptr<IReadStream> OpenForReading(const std::wstring& path) override
    {
        return m_disk.OpenForReading(WindowsFullPath(Reading(path)));
    }
    std::unique_ptr<IHeldFile> OpenHeld(const std::wstring& path) override
    {
        return m_disk.OpenHeld(WindowsFullPath(Reading(path)));
    }
    std::unique_ptr<IWriteStream> CreateForWriting(const std::wstring& path) override
    {
        return m_disk.CreateForWriting(WindowsFullPath(Changing(FileChange::Kind::Write, path)));
    }
    bool Copy(const std::wstring& from, const std::wstring& to, bool failIfExists) override
    {
        return m_disk.Copy(WindowsFullPath(Reading(from)), WindowsFullPath(Changing(FileChange::Kind::Write, to)),
                           failIfExists);
    }
    bool Delete(const std::wstring& path) override
    {
        return m_disk.Delete(WindowsFullPath(Changing(FileChange::Kind::Delete, path)));
    }
    bool CreateFolder(const std::wstring& path) override
    {
        return m_disk.CreateFolder(WindowsFullPath(Changing(FileChange::Kind::CreateFolder, path)));
    }
    bool RemoveFolder(const std::wstring& path) override
    {
        return m_disk.RemoveFolder(WindowsFullPath(Changing(FileChange::Kind::RemoveFolder, path)));
    }
    bool ListFolder(const std::wstring& path, std::vector<FolderEntry>& entries) override
    {
        return m_disk.ListFolder(WindowsFullPath(path), entries);
    }
    std::optional<unsigned> GetAttributes(const std::wstring& path) override
    {
        return m_disk.GetAttributes(WindowsFullPath(path));
    }
    bool SetAttributes(const std::wstring& path, unsigned attributes) override
    {
        return m_disk.SetAttributes(WindowsFullPath(Changing(FileChange::Kind::SetAttributes, path)), attributes);
    }
    std::unique_ptr<IFolderHold> CreatePrivateFolder(const std::wstring& path) override
    {
        return m_disk.CreatePrivateFolder(WindowsFullPath(Changing(FileChange::Kind::CreateFolder, path)));
    }
    // Written down as what it does: the target written, the source read.
    bool CopyBelow(const std::wstring& from, const std::wstring& folder, const std::wstring& relative) override
    {
        Changing(FileChange::Kind::Write, PathBelow(folder, relative));
        return m_disk.CopyBelow(WindowsFullPath(Reading(from)), WindowsFullPath(folder), relative);
    }
    // Written down as what it does: the attributes made normal, then the deletion.
    bool DeleteBelow(const std::wstring& folder, const std::wstring& relative) override
    {
        const std::wstring path = PathBelow(folder, relative);
        Changing(FileChange::Kind::SetAttributes, path);
        Changing(FileChange::Kind::Delete, path);
        return m_disk.DeleteBelow(WindowsFullPath(folder), relative);
    }
    bool MoveReplacing(const std::wstring& from, const std::wstring& to) override
    {
        Changing(FileChange::Kind::MoveFrom, from);
        Changing(FileChange::Kind::MoveTo, to);
        return m_disk.MoveReplacing(WindowsFullPath(from), WindowsFullPath(to));
    }
    std::vector<FileInUse> FilesInUse(const std::vector<std::wstring>& paths) override
    {
        std::vector<std::wstring> full;
        for (const std::wstring& path : paths) {
            full.push_back(WindowsFullPath(path));
        }
        std::vector<FileInUse> found = m_disk.FilesInUse(full);
        for (FileInUse& file : found) {
            // Named as the program asked for it.
            const auto asked = std::find(full.begin(), full.end(), file.path);
            file.path = paths[static_cast<std::size_t>(asked - full.begin())];
        }
        return found;
    }
    bool DeleteAtRestart(const std::wstring& path) override
    {
        return m_disk.DeleteAtRestart(WindowsFullPath(Changing(FileChange::Kind::Delete, path)));
    }

    // The held folder's acts are written down as what they do, by the path
    // below the folder they act on.
    std::unique_ptr<IInstallFolder> HoldInstallFolder(const std::wstring& path, bool mayCreate) override
    {
        if (mayCreate && !m_disk.Exists(WindowsFullPath(path))) {
            Changing(FileChange::Kind::CreateFolder, path);
        }
        auto held = m_disk.HoldInstallFolder(WindowsFullPath(path), mayCreate);
        return held == nullptr ? nullptr : std::make_unique<LoggedFolder>(*this, std::move(held), path);
    }

    // Every change the program asked for, in order.
    std::vector<FileChange> changes;
    // Every file the program read or copied from, in order, as it passed them.
    std::vector<std::wstring> reads;

    // Every path the program read or changed: the reads, then the changes.
    std::vector<std::wstring> PathsAsked() const
    {
        std::vector<std::wstring> paths = reads;
        for (const FileChange& change : changes) {
            paths.push_back(change.path);
        }
        return paths;
    }

private:
    class LoggedFolder : public IInstallFolder {
    public:
        LoggedFolder(WindowsPathFiles& log, std::unique_ptr<IInstallFolder> folder, std::wstring path)
            : m_log(log), m_folder(std::move(folder)), m_path(std::move(path))
        {
        }
        std::wstring Path() const override { return m_path; }
        bool CreateSubFolder(const std::wstring& relative, bool usersMayWrite) override
        {
            m_log.Changing(FileChange::Kind::CreateFolder, PathBelow(m_path, relative));
            return m_folder->CreateSubFolder(relative, usersMayWrite);
        }
        bool ReplaceWithCopy(const std::wstring& from, const std::wstring& relative) override
        {
            m_log.Reading(from);
            m_log.Changing(FileChange::Kind::Write, PathBelow(m_path, relative));
            return m_folder->ReplaceWithCopy(WindowsFullPath(from), relative);
        }
        bool ReplaceWithBytes(const std::wstring& relative, const std::wstring& replacement, std::string_view bytes,
                              bool usersMayWrite) override
        {
            m_log.Changing(FileChange::Kind::Write, PathBelow(m_path, replacement));
            m_log.Changing(FileChange::Kind::MoveFrom, PathBelow(m_path, replacement));
            m_log.Changing(FileChange::Kind::MoveTo, PathBelow(m_path, relative));
            return m_folder->ReplaceWithBytes(relative, replacement, bytes, usersMayWrite);
        }
        ReadOutcome Read(const std::wstring& relative, std::string& bytes) override
        {
            m_log.Reading(PathBelow(m_path, relative));
            return m_folder->Read(relative, bytes);
        }
        // Written down as what it does: the attributes made normal, then the deletion.
        bool Delete(const std::wstring& relative) override
        {
            m_log.Changing(FileChange::Kind::SetAttributes, PathBelow(m_path, relative));
            m_log.Changing(FileChange::Kind::Delete, PathBelow(m_path, relative));
            return m_folder->Delete(relative);
        }
        bool RemoveSubFolder(const std::wstring& relative) override
        {
            m_log.Changing(FileChange::Kind::RemoveFolder, PathBelow(m_path, relative));
            return m_folder->RemoveSubFolder(relative);
        }
        bool OthersMayChange(const std::wstring& relative) override { return m_folder->OthersMayChange(relative); }

    private:
        WindowsPathFiles& m_log;
        std::unique_ptr<IInstallFolder> m_folder;
        std::wstring m_path;
    };

    const std::wstring& Changing(FileChange::Kind kind, const std::wstring& path)
    {
        changes.push_back({kind, path});
        return path;
    }
    const std::wstring& Reading(const std::wstring& path)
    {
        reads.push_back(path);
        return path;
    }

    SimFileSystem& m_disk;
};

// A simulated machine whose program sees its disk through WindowsPathFiles;
// the test shapes the disk itself (`files`) and reads the log in `view`.
class WindowsPathMachine : public SimulatedMachine {
public:
    IFiles& Files() override { return view; }
    WindowsPathFiles view{files};
};

// A simulated machine the test has already shaped, as the program sees it
// through WindowsPathFiles: for a test that watches one step of a run.
class WindowsPathView : public Machine {
public:
    explicit WindowsPathView(SimulatedMachine& inner) : files(inner.files), m_inner(inner) {}

    IFiles& Files() override { return files; }
    ISystem& System() override { return m_inner.System(); }
    IArchiveFacility& Archives() override { return m_inner.Archives(); }
    IShell& Shell() override { return m_inner.Shell(); }
    IDeviceInstaller& DeviceInstaller() override { return m_inner.DeviceInstaller(); }
    IDeviceIo& DeviceIo() override { return m_inner.DeviceIo(); }
    IDrives& Drives() override { return m_inner.Drives(); }

    WindowsPathFiles files;

private:
    SimulatedMachine& m_inner;
};

} // namespace platform::sim
