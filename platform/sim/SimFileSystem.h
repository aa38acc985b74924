#pragma once
// An in-memory Windows file system for the native tests: drive-letter paths with
// backslashes, names compared without regard to ASCII letter case, folders that
// must exist before a file is written into them.

#include "platform/Machine.h"

#include <map>
#include <optional>
#include <set>
#include <string>

namespace platform::sim {

class SimFileSystem : public IFiles {
public:
    bool ReadFile(const std::wstring& path, std::string& bytes) override;
    bool WriteFile(const std::wstring& path, std::string_view bytes) override;
    bool FileExists(const std::wstring& path) override;

    // Test set-up and inspection.
    void AddFolder(const std::wstring& path);              // every level
    void AddFile(const std::wstring& path, std::string_view bytes); // folders too
    std::optional<std::string> Contents(const std::wstring& path) const;
    bool FolderExists(const std::wstring& path) const;
    void MakeUnreadable(const std::wstring& path);          // opening it fails

private:
    struct Node {
        bool folder = false;
        bool unreadable = false;
        std::string bytes;
    };

    static std::wstring Key(std::wstring_view path);
    static std::wstring ParentKey(const std::wstring& key);
    const Node* Find(const std::wstring& path) const;

    std::map<std::wstring, Node> m_nodes;
};

} // namespace platform::sim
