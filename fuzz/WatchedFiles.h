/*
 * Puts a recording layer between a program and the simulated disk. Each file call resolves its
 * path first and then forwards it, so the disk sees the same spelling that the lists hold. Calls
 * that alter something also pass through one private helper that appends the resolved path before
 * the disk answers, so refused attempts are listed too. A harness runs the program on the machine
 * defined here, then tests the listed paths against its permitted folder.
 */
#pragma once
// The program's view of the simulated disk, read the way Windows reads a path
// before it reaches the disk, with every change the program asks for written
// down by the path it reaches. A harness then holds the changes against the
// one folder they may lie in, whatever the simulated disk itself allows.

#include "platform/Machine.h"
#include "platform/sim/SimulatedMachine.h"
#include "platform/sim/WindowsPath.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

using platform::sim::WindowsFullPath;

// Folds ASCII letters only; names that differ in the case of other letters compare as different.
inline wchar_t Lower(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

// Whether `path` lies below `folder` (not the folder itself), as Windows
// resolves both.
inline bool Below(std::wstring_view path, std::wstring_view folder)
{
    const std::wstring full = WindowsFullPath(path);
    std::wstring base = WindowsFullPath(folder);
    // The closing separator keeps siblings apart: with base "C:\out\", the path "C:\outside\x"
    // does not match, while "C:\OUT\x" does. A root such as "C:\" already has one.
    if (base.empty() || base.back() != L'\\') {
        base += L'\\';
    }
    // The size test must come first: std::equal gets no end for `full` and would read past a
    // shorter path. Being strict, it also rules out the folder itself.
    return full.size() > base.size() && std::equal(base.begin(), base.end(), full.begin(),
                                                   [](wchar_t a, wchar_t b) { return Lower(a) == Lower(b); });
}

// Holds no file data of its own; the lists only grow, in call order and with duplicates kept.
class WatchedFiles : public platform::IFiles {
public:
    explicit WatchedFiles(platform::sim::SimFileSystem& disk) : m_disk(disk) {}

    bool ReadFile(const std::wstring& path, std::string& bytes) override
    {
        return m_disk.ReadFile(WindowsFullPath(path), bytes);
    }
    bool WriteFile(const std::wstring& path, std::string_view bytes) override
    {
        return m_disk.WriteFile(Changing(path), bytes);
    }
    bool FileExists(const std::wstring& path) override { return m_disk.FileExists(WindowsFullPath(path)); }
    bool FolderExists(const std::wstring& path) override { return m_disk.FolderExists(WindowsFullPath(path)); }
    std::unique_ptr<platform::IReadStream> OpenForReading(const std::wstring& path) override
    {
        return m_disk.OpenForReading(WindowsFullPath(path));
    }
    std::unique_ptr<platform::IWriteStream> CreateForWriting(const std::wstring& path) override
    {
        return m_disk.CreateForWriting(Changing(path));
    }
    bool Copy(const std::wstring& from, const std::wstring& to, bool failIfExists) override
    {
        reads.push_back(WindowsFullPath(from));
        return m_disk.Copy(WindowsFullPath(from), Changing(to), failIfExists);
    }
    bool Delete(const std::wstring& path) override { return m_disk.Delete(Changing(path)); }
    bool CreateFolder(const std::wstring& path) override { return m_disk.CreateFolder(Changing(path)); }
    bool RemoveFolder(const std::wstring& path) override { return m_disk.RemoveFolder(Changing(path)); }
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
        return m_disk.SetAttributes(Changing(path), attributes);
    }
    std::unique_ptr<platform::IFolderHold> CreatePrivateFolder(const std::wstring& path) override
    {
        return m_disk.CreatePrivateFolder(Changing(path));
    }
    bool CopyBelow(const std::wstring& from, const std::wstring& folder, const std::wstring& relative) override
    {
        reads.push_back(WindowsFullPath(from));
        // Only the record needs the joined path. The disk gets folder and relative part
        // separately, because its link checks apply to the levels below the folder.
        Changing(platform::PathBelow(folder, relative));
        return m_disk.CopyBelow(WindowsFullPath(from), WindowsFullPath(folder), relative);
    }
    bool DeleteBelow(const std::wstring& folder, const std::wstring& relative) override
    {
        Changing(platform::PathBelow(folder, relative));
        return m_disk.DeleteBelow(WindowsFullPath(folder), relative);
    }
    bool MoveReplacing(const std::wstring& from, const std::wstring& to) override
    {
        // A move also changes the source's place, since the file leaves it, so both ends are
        // recorded.
        Changing(from);
        return m_disk.MoveReplacing(WindowsFullPath(from), Changing(to));
    }

    // Every file or folder the program changed or read from, as Windows resolves it.
    std::vector<std::wstring> changes;
    // Filled only with the sources of Copy and CopyBelow; ReadFile and OpenForReading leave no
    // entry.
    std::vector<std::wstring> reads;

private:
    // Returns a copy, because a later push_back may move the stored strings.
    std::wstring Changing(const std::wstring& path)
    {
        changes.push_back(WindowsFullPath(path));
        return changes.back();
    }

    // Not owned; the disk must outlive this object.
    platform::sim::SimFileSystem& m_disk;
};

class WatchedMachine : public platform::sim::SimulatedMachine {
public:
    platform::IFiles& Files() override { return view; }
    // Bound to the base class's disk, which is constructed before this member and destroyed after
    // it.
    WatchedFiles view{files};
};

} // namespace fuzz
