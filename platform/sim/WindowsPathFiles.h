#pragma once
// The program's view of the simulated disk: every path is read the way Windows
// reads it before it reaches the disk (WindowsFullPath: "..", "." and trailing
// dots and blanks of a level), and every change and every read the program
// asks for is written down by the path it passed. A test or a harness then
// sees both what a bad path would reach and that the program never asked,
// and holds each change against the one folder it may lie in, whatever the
// simulated disk itself allows.

#include "platform/Machine.h"
#include "platform/sim/SimFileSystem.h"
#include "platform/sim/SimulatedMachine.h"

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

void PrintTo(const FileChange& change, std::ostream* out);

class WindowsPathFiles : public IFiles {
public:
    explicit WindowsPathFiles(SimFileSystem& disk) : m_disk(disk) {}

    bool ReadFile(const std::wstring& path, std::string& bytes) override;
    bool WriteFile(const std::wstring& path, std::string_view bytes) override;
    bool FileExists(const std::wstring& path) override;
    bool FolderExists(const std::wstring& path) override;
    std::unique_ptr<IReadStream> OpenForReading(const std::wstring& path) override;
    std::unique_ptr<IWriteStream> CreateForWriting(const std::wstring& path) override;
    bool Copy(const std::wstring& from, const std::wstring& to, bool failIfExists) override;
    bool Delete(const std::wstring& path) override;
    bool CreateFolder(const std::wstring& path) override;
    bool RemoveFolder(const std::wstring& path) override;
    bool ListFolder(const std::wstring& path, std::vector<FolderEntry>& entries) override;
    std::optional<unsigned> GetAttributes(const std::wstring& path) override;
    bool SetAttributes(const std::wstring& path, unsigned attributes) override;
    std::unique_ptr<IFolderHold> CreatePrivateFolder(const std::wstring& path) override;
    // Written down as what it does: the target written, the source read.
    bool CopyBelow(const std::wstring& from, const std::wstring& folder, const std::wstring& relative) override;
    // Written down as what it does: the attributes made normal, then the deletion.
    bool DeleteBelow(const std::wstring& folder, const std::wstring& relative) override;
    bool MoveReplacing(const std::wstring& from, const std::wstring& to) override;

    // Every change the program asked for, in order.
    std::vector<FileChange> changes;
    // Every file the program read or copied from, in order, as it passed them.
    std::vector<std::wstring> reads;

private:
    const std::wstring& Changing(FileChange::Kind kind, const std::wstring& path);
    const std::wstring& Reading(const std::wstring& path);

    SimFileSystem& m_disk;
};

// A simulated machine whose program sees its disk through WindowsPathFiles;
// the test shapes the disk itself (`files`) and reads the log in `view`.
class WindowsPathMachine : public SimulatedMachine {
public:
    IFiles& Files() override { return view; }
    WindowsPathFiles view{files};
};

} // namespace platform::sim
