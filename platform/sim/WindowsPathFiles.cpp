/*
 * Stands between the program and a disk, resolving drive paths as Windows would before passing
 * calls on, and keeps a log of what was asked. Changes and reads go into two separate lists,
 * written before the disk acts, so attempts that fail are logged as well. The logs hold paths as
 * the program spelled them; only the disk sees the resolved form. Existence checks, folder
 * listings and attribute queries are resolved but not logged.
 */
#include "platform/sim/WindowsPathFiles.h"

#include "platform/TextEncoding.h"
#include "platform/sim/WindowsPath.h"

namespace platform::sim {

// Has the signature GoogleTest looks for when it prints a value, so a failed comparison of changes
// shows names and paths.
void PrintTo(const FileChange& change, std::ostream* out)
{
    // Indexed by the numeric value of the kind, so the names must stay in the order of
    // FileChange::Kind, and a new kind needs its name at the same position.
    static constexpr const char* kNames[] = {"Write",         "CreateFolder", "Delete", "RemoveFolder",
                                             "SetAttributes", "MoveFrom",     "MoveTo"};
    *out << kNames[static_cast<int>(change.kind)] << "(" << WideToUtf8(change.path) << ")";
}

// Hands back the caller's own string, not the logged copy, so the call can be nested inside
// WindowsFullPath and a later growth of the list cannot invalidate the result.
const std::wstring& WindowsPathFiles::Changing(FileChange::Kind kind, const std::wstring& path)
{
    changes.push_back({kind, path});
    return path;
}

const std::wstring& WindowsPathFiles::Reading(const std::wstring& path)
{
    reads.push_back(path);
    return path;
}

bool WindowsPathFiles::ReadFile(const std::wstring& path, std::string& bytes)
{
    return m_disk.ReadFile(WindowsFullPath(Reading(path)), bytes);
}

bool WindowsPathFiles::WriteFile(const std::wstring& path, std::string_view bytes)
{
    return m_disk.WriteFile(WindowsFullPath(Changing(FileChange::Kind::Write, path)), bytes);
}

bool WindowsPathFiles::FileExists(const std::wstring& path) { return m_disk.FileExists(WindowsFullPath(path)); }

bool WindowsPathFiles::FolderExists(const std::wstring& path) { return m_disk.FolderExists(WindowsFullPath(path)); }

std::unique_ptr<IReadStream> WindowsPathFiles::OpenForReading(const std::wstring& path)
{
    return m_disk.OpenForReading(WindowsFullPath(Reading(path)));
}

std::unique_ptr<IWriteStream> WindowsPathFiles::CreateForWriting(const std::wstring& path)
{
    return m_disk.CreateForWriting(WindowsFullPath(Changing(FileChange::Kind::Write, path)));
}

bool WindowsPathFiles::Copy(const std::wstring& from, const std::wstring& to, bool failIfExists)
{
    // The compiler may evaluate these two arguments in either order; that does not show, because
    // the source and the destination go to different lists.
    return m_disk.Copy(WindowsFullPath(Reading(from)), WindowsFullPath(Changing(FileChange::Kind::Write, to)),
                       failIfExists);
}

bool WindowsPathFiles::Delete(const std::wstring& path)
{
    return m_disk.Delete(WindowsFullPath(Changing(FileChange::Kind::Delete, path)));
}

bool WindowsPathFiles::CreateFolder(const std::wstring& path)
{
    return m_disk.CreateFolder(WindowsFullPath(Changing(FileChange::Kind::CreateFolder, path)));
}

bool WindowsPathFiles::RemoveFolder(const std::wstring& path)
{
    return m_disk.RemoveFolder(WindowsFullPath(Changing(FileChange::Kind::RemoveFolder, path)));
}

bool WindowsPathFiles::ListFolder(const std::wstring& path, std::vector<FolderEntry>& entries)
{
    return m_disk.ListFolder(WindowsFullPath(path), entries);
}

std::optional<unsigned> WindowsPathFiles::GetAttributes(const std::wstring& path)
{
    return m_disk.GetAttributes(WindowsFullPath(path));
}

bool WindowsPathFiles::SetAttributes(const std::wstring& path, unsigned attributes)
{
    return m_disk.SetAttributes(WindowsFullPath(Changing(FileChange::Kind::SetAttributes, path)), attributes);
}

std::unique_ptr<IFolderHold> WindowsPathFiles::CreatePrivateFolder(const std::wstring& path)
{
    // Logged with the same kind as a plain CreateFolder, so the log alone does not tell the two
    // apart.
    return m_disk.CreatePrivateFolder(WindowsFullPath(Changing(FileChange::Kind::CreateFolder, path)));
}

bool WindowsPathFiles::CopyBelow(const std::wstring& from, const std::wstring& folder, const std::wstring& relative)
{
    // The result is ignored because it would refer to the temporary joined path, which is gone
    // after this statement.
    Changing(FileChange::Kind::Write, PathBelow(folder, relative));
    // `relative` is passed on as given, so a ".." in it is left for the disk to judge; resolving
    // the joined path here would hide it.
    return m_disk.CopyBelow(WindowsFullPath(Reading(from)), WindowsFullPath(folder), relative);
}

bool WindowsPathFiles::DeleteBelow(const std::wstring& folder, const std::wstring& relative)
{
    const std::wstring path = PathBelow(folder, relative);
    // One call leaves two entries, the attribute change first and then the deletion, whatever the
    // disk goes on to do. Tests that compare the whole log must expect both.
    Changing(FileChange::Kind::SetAttributes, path);
    Changing(FileChange::Kind::Delete, path);
    return m_disk.DeleteBelow(WindowsFullPath(folder), relative);
}

bool WindowsPathFiles::MoveReplacing(const std::wstring& from, const std::wstring& to)
{
    // A move is logged as a pair, source before destination, and the source counts as a change,
    // not as a read.
    Changing(FileChange::Kind::MoveFrom, from);
    Changing(FileChange::Kind::MoveTo, to);
    return m_disk.MoveReplacing(WindowsFullPath(from), WindowsFullPath(to));
}

} // namespace platform::sim
