#include "platform/sim/SimFileSystem.h"

namespace platform::sim {

std::wstring SimFileSystem::Key(std::wstring_view path)
{
    std::wstring key;
    key.reserve(path.size());
    for (wchar_t c : path) {
        if (c == L'/') {
            c = L'\\';
        }
        if (c >= L'A' && c <= L'Z') {
            c = static_cast<wchar_t>(c - L'A' + L'a');
        }
        key.push_back(c);
    }
    while (key.size() > 3 && key.back() == L'\\') {
        key.pop_back();
    }
    return key;
}

std::wstring SimFileSystem::ParentKey(const std::wstring& key)
{
    const auto slash = key.find_last_of(L'\\');
    if (slash == std::wstring::npos) {
        return {};
    }
    // "c:\x" has the drive root "c:\" as its parent.
    return slash == 2 ? key.substr(0, 3) : key.substr(0, slash);
}

const SimFileSystem::Node* SimFileSystem::Find(const std::wstring& path) const
{
    const auto it = m_nodes.find(Key(path));
    return it == m_nodes.end() ? nullptr : &it->second;
}

bool SimFileSystem::ReadFile(const std::wstring& path, std::string& bytes)
{
    const Node* node = Find(path);
    if (node == nullptr || node->folder || node->unreadable) {
        return false;
    }
    bytes = node->bytes;
    return true;
}

bool SimFileSystem::WriteFile(const std::wstring& path, std::string_view bytes)
{
    const std::wstring key = Key(path);
    const auto parent = m_nodes.find(ParentKey(key));
    if (parent == m_nodes.end() || !parent->second.folder) {
        return false;
    }
    Node& node = m_nodes[key];
    if (node.folder || node.unreadable) {
        return false;
    }
    node.bytes.assign(bytes);
    return true;
}

bool SimFileSystem::FileExists(const std::wstring& path)
{
    const Node* node = Find(path);
    return node != nullptr && !node->folder;
}

void SimFileSystem::AddFolder(const std::wstring& path)
{
    const std::wstring key = Key(path);
    for (std::size_t end = key.find(L'\\'); ; end = key.find(L'\\', end + 1)) {
        const std::wstring level = end == std::wstring::npos ? key : Key(key.substr(0, end + 1));
        m_nodes[level].folder = true;
        if (end == std::wstring::npos) {
            break;
        }
    }
}

void SimFileSystem::AddFile(const std::wstring& path, std::string_view bytes)
{
    const std::wstring key = Key(path);
    AddFolder(ParentKey(key));
    Node& node = m_nodes[key];
    node.folder = false;
    node.bytes.assign(bytes);
}

std::optional<std::string> SimFileSystem::Contents(const std::wstring& path) const
{
    const Node* node = Find(path);
    if (node == nullptr || node->folder) {
        return std::nullopt;
    }
    return node->bytes;
}

bool SimFileSystem::FolderExists(const std::wstring& path) const
{
    const Node* node = Find(path);
    return node != nullptr && node->folder;
}

void SimFileSystem::MakeUnreadable(const std::wstring& path) { m_nodes[Key(path)].unreadable = true; }

} // namespace platform::sim
