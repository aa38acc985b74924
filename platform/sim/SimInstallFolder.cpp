// The simulated machine's held install folder: its acts go through the key of
// the folder it holds, never through the name it was asked by, and a level that
// is a link stops them, as the handle-relative opens of the real one do.

#include "platform/PathRules.h"
#include "platform/sim/SimFileSystem.h"

#include <algorithm>
#include <set>

namespace platform::sim {

class SimInstallFolder : public IInstallFolder {
public:
    SimInstallFolder(SimFileSystem& files, std::wstring key, std::wstring path, bool existed)
        : m_files(files), m_key(std::move(key)), m_path(std::move(path)), m_existed(existed)
    {
        ++m_files.m_nodes.at(m_key).holds;
    }
    ~SimInstallFolder() override
    {
        const std::lock_guard<std::recursive_mutex> lock(m_files.m_mutex);
        const auto it = m_files.m_nodes.find(m_key);
        if (it != m_files.m_nodes.end() && it->second.holds > 0) {
            --it->second.holds;
        }
    }

    std::wstring Path() const override { return m_path; }

    bool CreateSubFolder(const std::wstring& relative, bool usersMayWrite) override
    {
        const std::lock_guard<std::recursive_mutex> lock(m_files.m_mutex);
        const std::wstring path = PathBelow(m_path, relative);
        m_files.Acting(path);
        const auto key = m_files.KeyBelowWithoutLink(m_key, relative);
        if (!key || SimFileSystem::TooLong(path, kLongestFolderPath)) {
            return false;
        }
        const auto existing = m_files.m_nodes.find(*key);
        if (existing != m_files.m_nodes.end()) {
            if (!existing->second.folder || !existing->second.linkTarget.empty()) {
                return false;
            }
        } else {
            if (!m_files.ParentIsFolder(*key)) {
                return false;
            }
            SimFileSystem::Node& node = m_files.m_nodes[*key];
            node.folder = true;
            node.attributes = kAttributeDirectory;
            m_files.Inherit(node, SimFileSystem::ParentKey(*key), false);
        }
        if (m_files.elevated) {
            m_files.TakeOver(*key, usersMayWrite);
        }
        return true;
    }

    bool ReplaceWithCopy(const std::wstring& from, const std::wstring& relative) override
    {
        const std::lock_guard<std::recursive_mutex> lock(m_files.m_mutex);
        const std::wstring path = PathBelow(m_path, relative);
        m_files.Acting(path);
        const auto key = m_files.KeyBelowWithoutLink(m_key, relative);
        auto source = m_files.OpenForReading(from);
        if (SimFileSystem::TooLong(path, kLongestFilePath) || !key || source == nullptr ||
            !m_files.ParentIsFolder(*key) || !RemoveOld(*key)) {
            return false;
        }
        auto stream = m_files.CreateForWriting(*key);
        if (stream == nullptr) {
            return false;
        }
        const bool written = SimFileSystem::Pour(*source, *stream);
        if (!stream->Close() || !written) {
            m_files.m_nodes.erase(*key); // a part of a file is no file
            return false;
        }
        m_files.m_nodes.at(*key).attributes = kAttributeNormal;
        return true;
    }

    bool ReplaceWithBytes(const std::wstring& relative, const std::wstring& replacement, std::string_view bytes,
                          bool usersMayWrite) override
    {
        const std::lock_guard<std::recursive_mutex> lock(m_files.m_mutex);
        const std::wstring path = PathBelow(m_path, relative);
        m_files.Acting(path);
        const auto key = m_files.KeyBelowWithoutLink(m_key, relative);
        const auto side = m_files.KeyBelowWithoutLink(m_key, replacement);
        if (SimFileSystem::TooLong(path, kLongestFilePath) ||
            SimFileSystem::TooLong(PathBelow(m_path, replacement), kLongestFilePath) || !key || !side ||
            *key == *side || !m_files.ParentIsFolder(*key) || !m_files.ParentIsFolder(*side)) {
            return false;
        }
        const auto target = m_files.m_nodes.find(*key);
        if (target != m_files.m_nodes.end()) {
            const SimFileSystem::Node& old = target->second;
            if ((old.folder && old.linkTarget.empty()) || old.inUse ||
                (old.linkTarget.empty() && (old.attributes & kAttributeReadOnly) != 0)) {
                return false;
            }
        }
        if (!RemoveOld(*side)) {
            return false;
        }
        auto stream = m_files.CreateForWriting(*side);
        if (stream == nullptr || !stream->Write(bytes.data(), bytes.size()) || !stream->Close()) {
            m_files.m_nodes.erase(*side);
            return false;
        }
        SimFileSystem::Node made = std::move(m_files.m_nodes.at(*side));
        m_files.m_nodes.erase(*side);
        made.usersModifyOwn = usersMayWrite;
        made.usersModify = made.usersModify || usersMayWrite;
        m_files.m_nodes[*key] = std::move(made); // a link or second name there loses only its name
        return true;
    }

    ReadOutcome Read(const std::wstring& relative, std::string& bytes) override
    {
        const std::lock_guard<std::recursive_mutex> lock(m_files.m_mutex);
        const auto key = m_files.KeyBelowWithoutLink(m_key, relative);
        if (!key) {
            return ReadOutcome::NotItsOwn;
        }
        const auto it = m_files.m_nodes.find(*key);
        if (it == m_files.m_nodes.end()) {
            return ReadOutcome::Missing;
        }
        const SimFileSystem::Node& node = it->second;
        if (node.folder || !node.linkTarget.empty() || SecondNamesOf(*key) > 0) {
            return ReadOutcome::NotItsOwn;
        }
        if (node.unreadable || (node.readableBytes && *node.readableBytes < node.bytes.size())) {
            return ReadOutcome::Failed;
        }
        bytes = node.bytes;
        return ReadOutcome::Read;
    }

    bool Delete(const std::wstring& relative) override
    {
        const std::lock_guard<std::recursive_mutex> lock(m_files.m_mutex);
        const std::wstring path = PathBelow(m_path, relative);
        m_files.Acting(path);
        const auto key = m_files.KeyBelowWithoutLink(m_key, relative);
        if (!key || SimFileSystem::TooLong(path, kLongestFilePath)) {
            return false;
        }
        const auto it = m_files.m_nodes.find(*key);
        if (it == m_files.m_nodes.end() || it->second.inUse || (it->second.folder && it->second.linkTarget.empty())) {
            return false;
        }
        m_files.m_nodes.erase(it);
        return true;
    }

    bool RemoveSubFolder(const std::wstring& relative) override
    {
        const std::lock_guard<std::recursive_mutex> lock(m_files.m_mutex);
        m_files.Acting(PathBelow(m_path, relative));
        const auto key = m_files.KeyBelowWithoutLink(m_key, relative);
        if (!key) {
            return false;
        }
        const auto it = m_files.m_nodes.find(*key);
        if (it == m_files.m_nodes.end() || !it->second.folder || !it->second.linkTarget.empty() ||
            it->second.holds > 0) {
            return false;
        }
        const std::wstring prefix = *key + L"\\";
        const auto child = m_files.m_nodes.lower_bound(prefix);
        if (child != m_files.m_nodes.end() && child->first.compare(0, prefix.size(), prefix) == 0) {
            return false; // not empty
        }
        m_files.m_nodes.erase(it);
        return true;
    }

    void TakeOverEntries(const std::vector<std::wstring>& usersEntries) override
    {
        const std::lock_guard<std::recursive_mutex> lock(m_files.m_mutex);
        for (const std::wstring& name : usersEntries) {
            m_usersKeys.push_back(SimFileSystem::Key(m_key + L"\\" + name));
        }
        if (!m_existed || !m_files.elevated) {
            return;
        }
        std::vector<std::pair<std::wstring, int>> entries = Entries();
        entries.resize(std::min(entries.size(), kMostTakenOver)); // the walk goes no further
        std::set<std::wstring> namedTwice = NamedTwice();
        for (const auto& [key, depth] : entries) {
            const auto it = m_files.m_nodes.find(key);
            if (it == m_files.m_nodes.end() || depth > kDeepestTakenOver) {
                continue; // gone with a name dropped before it, or out of the walk's reach
            }
            SimFileSystem::Node& node = it->second;
            if (node.folder && !node.linkTarget.empty()) {
                continue; // a folder link stays, and counts as theirs
            }
            if (!node.linkTarget.empty() || namedTwice.count(key) != 0) {
                DropName(key, namedTwice);
                continue;
            }
            const auto parent = m_files.m_nodes.find(SimFileSystem::ParentKey(key));
            node.owner = SimOwner::Administrators;
            node.protectedList = false;
            node.usersModifyOwn = false;
            node.usersModify = parent != m_files.m_nodes.end() && parent->second.usersModify;
        }
    }

    bool OthersMayChange(const std::wstring& relative) override
    {
        const std::lock_guard<std::recursive_mutex> lock(m_files.m_mutex);
        if (relative.empty() && m_existed) {
            const std::vector<std::pair<std::wstring, int>> entries = Entries();
            const std::set<std::wstring> namedTwice = NamedTwice();
            if (entries.size() > kMostTakenOver || std::any_of(entries.begin(), entries.end(), [&](const auto& entry) {
                    const SimFileSystem::Node& node = m_files.m_nodes.at(entry.first);
                    return entry.second > kDeepestTakenOver || !node.linkTarget.empty() ||
                           namedTwice.count(entry.first) != 0 || m_files.OthersMayChange(node);
                })) {
                return true;
            }
        }
        const auto key =
            relative.empty() ? std::optional<std::wstring>(m_key) : m_files.KeyBelowWithoutLink(m_key, relative);
        if (!key) {
            return true; // below a link
        }
        const auto it = m_files.m_nodes.find(*key);
        if (it == m_files.m_nodes.end()) {
            return false;
        }
        return !it->second.linkTarget.empty() || SecondNamesOf(*key) > 0 || m_files.OthersMayChange(it->second);
    }

private:
    // Every entry below the held folder with its depth (1: in the folder
    // itself), parents before what they hold, but for the entries left to
    // users and all they hold; one more than the walk takes at most.
    std::vector<std::pair<std::wstring, int>> Entries() const
    {
        std::vector<std::pair<std::wstring, int>> entries;
        const std::wstring prefix = m_key + L"\\";
        for (auto it = m_files.m_nodes.lower_bound(prefix);
             it != m_files.m_nodes.end() && it->first.starts_with(prefix) && entries.size() <= kMostTakenOver; ++it) {
            const std::wstring relative = it->first.substr(prefix.size());
            const std::wstring top = prefix + relative.substr(0, relative.find(L'\\'));
            if (std::find(m_usersKeys.begin(), m_usersKeys.end(), top) == m_usersKeys.end()) {
                entries.emplace_back(it->first,
                                     static_cast<int>(std::count(relative.begin(), relative.end(), L'\\')) + 1);
            }
        }
        return entries;
    }

    // The name `key` goes, never the file: a link or a second name goes
    // itself; a file that other names reach lives on under the first of them.
    void DropName(const std::wstring& key, std::set<std::wstring>& namedTwice)
    {
        namedTwice.erase(key);
        SimFileSystem::Node file = std::move(m_files.m_nodes.at(key));
        m_files.m_nodes.erase(key);
        if (!file.linkTarget.empty()) {
            return;
        }
        std::wstring heir;
        for (auto& [other, node] : m_files.m_nodes) {
            if (IsSecondNameOf(node, key)) {
                if (heir.empty()) {
                    heir = other;
                } else {
                    node.linkTarget = heir;
                    namedTwice.insert(heir);
                }
            }
        }
        m_files.m_nodes[heir] = std::move(file);
    }

    // The files that a second name reaches.
    std::set<std::wstring> NamedTwice() const
    {
        std::set<std::wstring> files;
        for (const auto& [key, node] : m_files.m_nodes) {
            if (IsSecondNameOf(node, node.linkTarget)) {
                files.insert(node.linkTarget);
            }
        }
        return files;
    }

    static bool IsSecondNameOf(const SimFileSystem::Node& node, const std::wstring& key)
    {
        return !node.folder && node.linkTarget == key && (node.attributes & kAttributeReparsePoint) == 0;
    }

    // What is at `key` goes before a new file is made there: a file (made
    // normal first), a link or a second name as itself. A real folder, or a
    // file a program holds open, stays and stops the act.
    bool RemoveOld(const std::wstring& key)
    {
        const auto it = m_files.m_nodes.find(key);
        if (it == m_files.m_nodes.end()) {
            return true;
        }
        if ((it->second.folder && it->second.linkTarget.empty()) || it->second.inUse) {
            return false;
        }
        m_files.m_nodes.erase(it);
        return true;
    }

    // How many other names reach the file at `key`.
    int SecondNamesOf(const std::wstring& key) const
    {
        int names = 0;
        for (const auto& [other, node] : m_files.m_nodes) {
            names += IsSecondNameOf(node, key) ? 1 : 0;
        }
        return names;
    }

    SimFileSystem& m_files;
    std::wstring m_key;
    std::wstring m_path;
    bool m_existed;                        // there before the hold: others may hold handles from before
    std::vector<std::wstring> m_usersKeys; // the entries left to users (TakeOverEntries)
};

std::unique_ptr<IInstallFolder> SimFileSystem::HoldInstallFolder(const std::wstring& path, bool mayCreate)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Acting(path);
    const std::wstring key = Key(path);
    if (Resolve(path) != key) {
        return nullptr; // reached through a link above it
    }
    const auto existing = m_nodes.find(key);
    // A drive root is never taken over, nor is what it holds.
    const bool existed = existing != m_nodes.end() && key.size() > 3;
    if (existing == m_nodes.end()) {
        if (!mayCreate || TooLong(path, kLongestFolderPath) || !ParentIsFolder(key)) {
            return nullptr;
        }
        Node& node = m_nodes[key];
        node.folder = true;
        node.attributes = kAttributeDirectory;
        Inherit(node, ParentKey(key), false);
        if (elevated) {
            TakeOver(key, false); // made with the protected list, not given it later
        }
    } else {
        if (!existing->second.folder || !existing->second.linkTarget.empty()) {
            return nullptr;
        }
        // A drive root's access list is the system's: it is held as it is,
        // and what it lets others change is never registered or run.
        if (elevated && key.size() > 3 && OthersMayChange(existing->second)) {
            TakeOver(key, false);
        }
    }
    return std::make_unique<SimInstallFolder>(*this, key, path, existed);
}

} // namespace platform::sim
