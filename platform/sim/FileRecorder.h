#pragma once
// The program's file acts written down on their way to the disk: every change
// and every read it asks for, by the path it passed. A test or a harness then
// holds each change against the one folder it may lie in, and sees that the
// program never asked for a path it must not touch, whatever the disk itself
// allows. The disk reads the paths as Windows does; this only writes down.

#include "platform/Machine.h"
#include "platform/PathRules.h"
#include "platform/TextEncoding.h"

#include <mutex>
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

class FileRecorder : public IFiles {
public:
    explicit FileRecorder(IFiles& disk) : m_disk(disk) {}

    bool ReadFile(const std::wstring& path, std::string& bytes) override
    {
        return m_disk.ReadFile(Reading(path), bytes);
    }
    bool WriteFile(const std::wstring& path, std::string_view bytes) override
    {
        return m_disk.WriteFile(Changing(FileChange::Kind::Write, path), bytes);
    }
    bool FileExists(const std::wstring& path) override { return m_disk.FileExists(path); }
    bool FolderExists(const std::wstring& path) override { return m_disk.FolderExists(path); }
    std::unique_ptr<IReadStream> OpenForReading(const std::wstring& path) override
    {
        return m_disk.OpenForReading(Reading(path));
    }
    std::unique_ptr<IHeldFile> OpenHeld(const std::wstring& path) override { return m_disk.OpenHeld(Reading(path)); }
    std::unique_ptr<IWriteStream> CreateForWriting(const std::wstring& path) override
    {
        return m_disk.CreateForWriting(Changing(FileChange::Kind::Write, path));
    }
    bool Copy(const std::wstring& from, const std::wstring& to, bool failIfExists) override
    {
        return m_disk.Copy(Reading(from), Changing(FileChange::Kind::Write, to), failIfExists);
    }
    bool Delete(const std::wstring& path) override { return m_disk.Delete(Changing(FileChange::Kind::Delete, path)); }
    bool CreateFolder(const std::wstring& path) override
    {
        return m_disk.CreateFolder(Changing(FileChange::Kind::CreateFolder, path));
    }
    bool RemoveFolder(const std::wstring& path) override
    {
        return m_disk.RemoveFolder(Changing(FileChange::Kind::RemoveFolder, path));
    }
    bool ListFolder(const std::wstring& path, std::vector<FolderEntry>& entries) override
    {
        return m_disk.ListFolder(path, entries);
    }
    std::optional<unsigned> GetAttributes(const std::wstring& path) override { return m_disk.GetAttributes(path); }
    bool SetAttributes(const std::wstring& path, unsigned attributes) override
    {
        return m_disk.SetAttributes(Changing(FileChange::Kind::SetAttributes, path), attributes);
    }
    std::unique_ptr<IFolderHold> CreatePrivateFolder(const std::wstring& path) override
    {
        return m_disk.CreatePrivateFolder(Changing(FileChange::Kind::CreateFolder, path));
    }
    // Written down as what it does: the target written, the source read.
    bool CopyBelow(const std::wstring& from, const std::wstring& folder, const std::wstring& relative) override
    {
        Changing(FileChange::Kind::Write, PathBelow(folder, relative));
        return m_disk.CopyBelow(Reading(from), folder, relative);
    }
    // Written down as what it does: the attributes made normal, then the deletion.
    bool DeleteBelow(const std::wstring& folder, const std::wstring& relative) override
    {
        const std::wstring path = PathBelow(folder, relative);
        Changing(FileChange::Kind::SetAttributes, path);
        Changing(FileChange::Kind::Delete, path);
        return m_disk.DeleteBelow(folder, relative);
    }
    bool MoveReplacing(const std::wstring& from, const std::wstring& to) override
    {
        Changing(FileChange::Kind::MoveFrom, from);
        Changing(FileChange::Kind::MoveTo, to);
        return m_disk.MoveReplacing(from, to);
    }
    std::vector<FileInUse> FilesInUse(const std::vector<std::wstring>& paths) override
    {
        return m_disk.FilesInUse(paths);
    }
    bool DeleteAtRestart(const std::wstring& path) override
    {
        return m_disk.DeleteAtRestart(Changing(FileChange::Kind::Delete, path));
    }

    // The held folder's acts are written down as what they do, by the path
    // below the folder they act on.
    std::unique_ptr<IInstallFolder> HoldInstallFolder(const std::wstring& path, bool mayCreate) override
    {
        if (mayCreate && !m_disk.FileExists(path) && !m_disk.FolderExists(path)) {
            Changing(FileChange::Kind::CreateFolder, path);
        }
        auto held = m_disk.HoldInstallFolder(path, mayCreate);
        return held == nullptr ? nullptr : std::make_unique<LoggedFolder>(*this, std::move(held), path);
    }

    // Every change the program asked for, in order.
    std::vector<FileChange> changes;
    // Every file the program read or copied from, in order, as it passed them.
    std::vector<std::wstring> reads;

    // Every path the program read or changed: the reads, then the changes.
    std::vector<std::wstring> PathsAsked() const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        std::vector<std::wstring> paths = reads;
        for (const FileChange& change : changes) {
            paths.push_back(change.path);
        }
        return paths;
    }
    // Forgets what was written down so far: for a test that watches one step.
    void Forget()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        changes.clear();
        reads.clear();
    }

private:
    class LoggedFolder : public IInstallFolder {
    public:
        LoggedFolder(FileRecorder& log, std::unique_ptr<IInstallFolder> folder, std::wstring path)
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
            return m_folder->ReplaceWithCopy(from, relative);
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
        void TakeOverEntries(const std::vector<std::wstring>& usersEntries) override
        {
            m_folder->TakeOverEntries(usersEntries);
        }
        bool OthersMayChange(const std::wstring& relative) override { return m_folder->OthersMayChange(relative); }

    private:
        FileRecorder& m_log;
        std::unique_ptr<IInstallFolder> m_folder;
        std::wstring m_path;
    };

    // The program's worker thread and its user-interface thread both act.
    const std::wstring& Changing(FileChange::Kind kind, const std::wstring& path)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        changes.push_back({kind, path});
        return path;
    }
    const std::wstring& Reading(const std::wstring& path)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        reads.push_back(path);
        return path;
    }

    IFiles& m_disk;
    mutable std::mutex m_mutex;
};

} // namespace platform::sim
