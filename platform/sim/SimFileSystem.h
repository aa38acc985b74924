#pragma once
// An in-memory Windows file system for the native tests: drive-letter paths with
// backslashes, names compared without regard to ASCII letter case, folders that
// must exist before anything is created in them, attributes with the Windows
// rules (a read-only file can be neither deleted nor overwritten), files held
// open by another program, folder links, a disk that can fill up, and the path
// limits of a program without long-path awareness (folders of 247 characters,
// files of 259). Like the real one it may be used from several threads at once.

#include "platform/Machine.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform::sim {

class SimFileSystem : public IFiles {
public:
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
    bool MoveReplacing(const std::wstring& from, const std::wstring& to) override;

    // Test set-up and inspection.
    void AddFolder(const std::wstring& path);                       // every level
    void AddFile(const std::wstring& path, std::string_view bytes); // folders too
    // A folder link (junction) at `path` that leads to the folder `target`.
    void AddFolderLink(const std::wstring& path, const std::wstring& target);
    std::optional<std::string> Contents(const std::wstring& path) const;
    bool Exists(const std::wstring& path) const;
    void MakeUnreadable(const std::wstring& path); // opening it fails
    void MakeInUse(const std::wstring& path);      // held open by another program
    // Bytes that may still be written before the disk is full; unset is unlimited.
    // Set it before the code under test runs.
    std::optional<std::uint64_t> freeSpace;
    // Every path that exists, in sorted key order (lower case).
    std::vector<std::wstring> AllPaths() const;

private:
    struct Node {
        bool folder = false;
        bool unreadable = false;
        bool inUse = false;
        std::wstring linkTarget; // key of the target, for a folder link
        unsigned attributes = 0;
        std::string bytes;
    };
    friend class SimWriteStream;

    static std::wstring Key(std::wstring_view path);
    static std::wstring ParentKey(const std::wstring& key);
    // The key with every folder link on the way replaced by its target; the last
    // level stays as it is, so a link itself can be examined and removed.
    std::wstring Resolve(const std::wstring& path) const;
    Node* Find(const std::wstring& path);
    const Node* Find(const std::wstring& path) const;
    bool ParentIsFolder(const std::wstring& key) const;
    bool Store(const std::wstring& key, std::string bytes);

    mutable std::recursive_mutex m_mutex;
    std::map<std::wstring, Node> m_nodes;
};

} // namespace platform::sim
