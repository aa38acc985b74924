/*
 * Keeps a Windows-like disk in memory: a map from normalised lower-case paths to nodes that hold
 * bytes, attributes, link target, owner and access flags. A call turns its path into a key with
 * Resolve or ResolveFile, which follow links, then checks the node and changes the map. Read
 * streams and folder holds are counted on their node, and these counts block changes to it until
 * the object is destroyed. Test steps run inside a call, before it acts or after it opened a file;
 * the recursive mutex lets them call back in on the same thread. The Intruder methods work on the
 * same nodes as an ordinary user.
 */
#include "platform/sim/SimFileSystem.h"

#include "platform/PathRules.h"
#include "platform/sim/WindowsPath.h"

#include <algorithm>

namespace platform::sim {

namespace {

// Runs the step `steps` holds for `key`, if any, once: it is forgotten before
// it runs, so a step that acts on the same path does not run again.
void RunOnce(std::map<std::wstring, std::function<void()>>& steps, const std::wstring& key)
{
    const auto it = steps.find(key);
    if (it == steps.end()) {
        return;
    }
    // Moved out first, because erasing the entry destroys the function stored in it.
    const std::function<void()> step = std::move(it->second);
    steps.erase(it);
    step();
}

} // namespace

// Collects the written bytes in memory and hands them to Store as one piece, at Close or when the
// disk fills up. Room on the disk is taken at each Write, so the free space shrinks before the
// node shows the bytes.
class SimWriteStream : public IWriteStream {
public:
    SimWriteStream(SimFileSystem& files, std::wstring key) : m_files(files), m_key(std::move(key)) {}
    // A stream dropped without Close still stores what it was given. Code that wants the file gone
    // must therefore close the stream before it erases the node.
    ~SimWriteStream() override { Close(); }

    // Takes room for this piece and keeps what fits. With 100 bytes free, a write of 60 succeeds;
    // a second write of 60 gets 40, stores 100 bytes in total and fails. Later writes fail without
    // taking more room.
    bool Write(const void* data, std::size_t size) override
    {
        const std::lock_guard<std::recursive_mutex> lock(m_files.m_mutex);
        if (m_closed || m_failed) {
            return false;
        }
        const std::size_t fitted = m_files.TakeSpace(m_key, size);
        m_bytes.append(static_cast<const char*>(data), fitted);
        if (fitted < size) {
            m_failed = true; // the disk is full: what fitted stays, like a real partial write
            m_files.Store(m_key, m_bytes);
            return false;
        }
        return true;
    }

    bool Close() override
    {
        const std::lock_guard<std::recursive_mutex> lock(m_files.m_mutex);
        if (m_closed) {
            return !m_failed;
        }
        // Set before storing, so that the destructor's Close does not store the old bytes again
        // over what was written to the file since.
        m_closed = true;
        return m_files.Store(m_key, m_bytes) && !m_failed;
    }

private:
    SimFileSystem& m_files;
    std::wstring m_key;
    std::string m_bytes;
    bool m_closed = false;
    bool m_failed = false;
};

// Keeps a folder from being removed or renamed for as long as the object lives.
// CreatePrivateFolder has already set the count to 1; this class just gives it back.
class SimFolderHold : public IFolderHold {
public:
    SimFolderHold(SimFileSystem& files, std::wstring key) : m_files(files), m_key(std::move(key)) {}
    ~SimFolderHold() override
    {
        const std::lock_guard<std::recursive_mutex> lock(m_files.m_mutex);
        const auto it = m_files.m_nodes.find(m_key);
        // Restart sets the count to 0 while a hold may still exist, and the folder can be removed
        // after that, so both a missing node and a zero count are accepted here.
        if (it != m_files.m_nodes.end() && it->second.holds > 0) {
            --it->second.holds;
        }
    }

private:
    SimFileSystem& m_files;
    std::wstring m_key;
};

// Reads the file as it was when opened: nobody can change it while this handle
// is open. A file that fails to read beyond `readable` bytes gives those, then
// a read error for every later read.
class SimReadStream : public IHeldFile {
public:
    SimReadStream(SimFileSystem& files, std::wstring key, std::string bytes, std::optional<std::uint64_t> readable)
        : m_files(files), m_key(std::move(key)), m_bytes(std::move(bytes)), m_readable(readable)
    {
    }
    // Gives back the reader that NewReader counted, which lets the file be written, deleted or
    // replaced again.
    ~SimReadStream() override
    {
        const std::lock_guard<std::recursive_mutex> lock(m_files.m_mutex);
        const auto it = m_files.m_nodes.find(m_key);
        if (it != m_files.m_nodes.end() && it->second.readers > 0) {
            --it->second.readers;
        }
    }
    // NewReader counts one reader per stream; a copy would count down a second time for the same
    // one.
    SimReadStream(const SimReadStream&) = delete;
    SimReadStream& operator=(const SimReadStream&) = delete;

    // Returns the bytes read, 0 at the end and -1 for a read error. With a 10-byte file readable
    // up to 6 and reads of 4, the results are 4, 2 and then -1. It takes no lock, since it reads
    // the stream's own copy of the bytes.
    long long Read(void* buffer, std::size_t size) override
    {
        std::size_t count = std::min(size, m_bytes.size() - m_offset);
        if (m_readable && m_offset + count > *m_readable) {
            if (m_offset >= *m_readable) {
                return -1;
            }
            count = static_cast<std::size_t>(*m_readable - m_offset);
        }
        m_bytes.copy(static_cast<char*>(buffer), count, m_offset);
        m_offset += count;
        return static_cast<long long>(count);
    }
    // The full size, even when reading will fail before the end.
    std::optional<std::uint64_t> Size() override { return m_bytes.size(); }
    bool Rewind() override
    {
        // The readable limit is a position in the file, so it holds again on the second pass.
        m_offset = 0;
        return true;
    }

private:
    SimFileSystem& m_files;
    std::wstring m_key;
    std::string m_bytes;
    std::optional<std::uint64_t> m_readable;
    std::size_t m_offset = 0;
};

// The one form under which a path is stored and looked up: full path, lower case, no trailing
// backslash. "C:\Temp\" and "c:\TEMP" both give "c:\temp". Links are not followed here; Resolve
// does that.
std::wstring SimFileSystem::Key(std::wstring_view path)
{
    std::wstring key = WindowsFullPath(path);
    std::transform(key.begin(), key.end(), key.begin(), AsciiLower);
    // A drive root such as "c:\" has three characters and keeps its backslash; ParentKey returns
    // roots in this same form.
    while (key.size() > 3 && key.back() == L'\\') {
        key.pop_back();
    }
    return key;
}

// Null means that the drive has no limit: the key has no drive letter, or freeSpace has no entry
// for it. Callers then treat whatever they write as fitting.
std::uint64_t* SimFileSystem::SpaceLeftFor(const std::wstring& key)
{
    if (key.size() < 2 || key[1] != L':') {
        return nullptr;
    }
    // Keys are in lower case, while freeSpace is filled by upper-case letter.
    const auto it = freeSpace.find(AsciiUpper(key[0]));
    return it != freeSpace.end() ? &it->second : nullptr;
}

// Lowers the free space by what fits and returns that amount, which may be less than `size`. With
// 10 bytes free and 25 asked for, it returns 10 and leaves 0. The caller must cut its data to the
// result or give the room back.
std::size_t SimFileSystem::TakeSpace(const std::wstring& key, std::size_t size)
{
    std::uint64_t* const space = SpaceLeftFor(key);
    if (space == nullptr) {
        return size;
    }
    const auto taken = static_cast<std::size_t>(std::min<std::uint64_t>(*space, size));
    *space -= taken;
    return taken;
}

void SimFileSystem::GiveBackSpace(const std::wstring& key, std::size_t size)
{
    if (std::uint64_t* const space = SpaceLeftFor(key)) {
        *space += size;
    }
}

// Takes an upper-case letter. Nothing is returned for a drive without a limit, so the caller has
// to choose a figure for it.
std::optional<std::uint64_t> SimFileSystem::FreeSpaceOn(wchar_t letter) const
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const auto it = freeSpace.find(letter);
    return it != freeSpace.end() ? std::optional<std::uint64_t>(it->second) : std::nullopt;
}

// A path of exactly `longest` characters still passes. Callers measure the path as it was given,
// not the key it resolves to, so a link cannot make a long path acceptable.
bool SimFileSystem::TooLong(std::wstring_view path, std::size_t longest)
{
    // The calls take C strings: what follows a NUL never reaches the system.
    return path.substr(0, path.find(L'\0')).size() > longest;
}

// The parent of "c:\a\b" is "c:\a". A drive root is its own parent, so a loop that climbs with
// this function must stop at the root itself.
std::wstring SimFileSystem::ParentKey(const std::wstring& key)
{
    const auto slash = key.find_last_of(L'\\');
    if (slash == std::wstring::npos) {
        return {};
    }
    // "c:\x" has the drive root "c:\" as its parent.
    return slash == 2 ? key.substr(0, 3) : key.substr(0, slash);
}

// Follows folder links in the levels above the last name and leaves the last name alone, so
// callers get the link and not its target. With "c:\a\link" pointing to "d:\real",
// "c:\a\link\f.txt" becomes "d:\real\f.txt". A missing level is kept as written, and the lookup
// that follows finds nothing.
std::wstring SimFileSystem::Resolve(const std::wstring& path) const
{
    const std::wstring key = Key(path);
    const auto lastSlash = key.find_last_of(L'\\');
    // The entry lies directly in the drive root: there is no folder level above it that could be a
    // link.
    if (lastSlash == std::wstring::npos || lastSlash < 3) {
        return key;
    }
    std::wstring resolved = key.substr(0, 3);
    std::size_t start = 3;
    while (start <= lastSlash) {
        const std::size_t end = key.find(L'\\', start);
        const std::wstring level =
            Key(resolved + (resolved.back() == L'\\' ? L"" : L"\\") + key.substr(start, end - start));
        const auto it = m_nodes.find(level);
        // The target replaces the whole path walked so far, and the next name is looked up below
        // it. The target is used as stored; links inside it are not followed.
        resolved = it != m_nodes.end() && !it->second.linkTarget.empty() ? it->second.linkTarget : level;
        start = end + 1;
    }
    return Key(resolved + L"\\" + key.substr(lastSlash + 1));
}

// Like Resolve, but also follows a file link or second name in the last position. Calls that work
// on contents use this one; calls that work on the entry itself, such as Delete or MoveReplacing,
// use Resolve.
std::wstring SimFileSystem::ResolveFile(const std::wstring& path) const
{
    const std::wstring key = Resolve(path);
    const auto it = m_nodes.find(key);
    return it != m_nodes.end() && !it->second.folder && !it->second.linkTarget.empty() ? it->second.linkTarget : key;
}

// Null when nothing has that name. A link in the last position gives the link's own node, so its
// folder flag and attributes are those of the link.
SimFileSystem::Node* SimFileSystem::Find(const std::wstring& path)
{
    const auto it = m_nodes.find(Resolve(path));
    return it == m_nodes.end() ? nullptr : &it->second;
}

const SimFileSystem::Node* SimFileSystem::Find(const std::wstring& path) const
{
    const auto it = m_nodes.find(Resolve(path));
    return it == m_nodes.end() ? nullptr : &it->second;
}

bool SimFileSystem::ParentIsFolder(const std::wstring& key) const
{
    const auto parent = m_nodes.find(ParentKey(key));
    return parent != m_nodes.end() && parent->second.folder;
}

// Puts `bytes` in place of the whole contents, creating the file when needed. An existing file
// that is in use, being read or read-only is refused; one that is replaced keeps its attributes,
// owner and access. It does not touch the free space: callers take the room first.
bool SimFileSystem::Store(const std::wstring& key, std::string bytes)
{
    if (!ParentIsFolder(key)) {
        return false;
    }
    const auto [it, created] = m_nodes.try_emplace(key);
    Node& node = it->second;
    if (!created && (node.folder || node.inUse || node.readers > 0 || (node.attributes & kAttributeReadOnly) != 0)) {
        return false;
    }
    if (created) {
        node.attributes = kAttributeArchive;
        // Just a new file inherits. Doing this for an existing one would undo access that was set
        // on it.
        Inherit(node, ParentKey(key), false);
    }
    node.bytes = std::move(bytes);
    return true;
}

// Copies until the source reports its end. After a read error or a full disk the blocks already
// written stay in `to`, so the caller has to close it and clean up.
bool SimFileSystem::Pour(IReadStream& from, IWriteStream& to)
{
    for (;;) {
        char block[4096];
        const long long count = from.Read(block, sizeof block);
        if (count <= 0) {
            return count == 0;
        }
        if (!to.Write(block, static_cast<std::size_t>(count))) {
            return false;
        }
    }
}

// Gives a new node its access from the folder above. A folder that lets users create folders, as a
// drive root does, also makes what is put in it modifiable by them. The owner is the user when the
// user made it or when the program is not elevated, otherwise the administrators.
void SimFileSystem::Inherit(Node& node, const std::wstring& parentKey, bool byUser) const
{
    const auto parent = m_nodes.find(parentKey);
    node.usersModify = parent != m_nodes.end() && (parent->second.usersModify || parent->second.usersCreateFolders);
    node.usersModifyOwn = false;
    node.protectedList = false;
    node.owner = byUser || !elevated ? SimOwner::User : SimOwner::Administrators;
}

// Recomputes the inherited access of everything below `key` after a change on it. A folder's key
// sorts before the keys of its contents, so a parent is already up to date when its children are
// reached.
void SimFileSystem::Propagate(const std::wstring& key)
{
    const std::wstring prefix = key + L"\\";
    for (auto it = m_nodes.lower_bound(prefix); it != m_nodes.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) {
            break;
        }
        Node& node = it->second;
        // A protected node keeps its access, and what lies below it is worked out from that node,
        // not from `key`.
        if (node.protectedList) {
            continue;
        }
        const auto parent = m_nodes.find(ParentKey(it->first));
        const bool inherited =
            parent != m_nodes.end() && (parent->second.usersModify || parent->second.usersCreateFolders);
        node.usersModify = node.usersModifyOwn || inherited;
    }
}

// Gives the entry to the administrators and cuts it off from its parent's access, so a later
// Propagate from above passes over it. The entry must exist, since at() throws otherwise.
void SimFileSystem::TakeOver(const std::wstring& key, bool usersMayWrite)
{
    Node& node = m_nodes.at(key);
    node.owner = SimOwner::Administrators;
    node.protectedList = true;
    node.usersModifyOwn = usersMayWrite;
    node.usersModify = usersMayWrite;
    // Comes last, because the nodes below read the flags set just above.
    Propagate(key);
}

// A write handle that the user opened earlier counts as well: a new owner or a tighter access list
// does not take it away.
bool SimFileSystem::OthersMayChange(const Node& node) const
{
    return node.owner == SimOwner::User || node.usersModify || node.usersCreateFolders || node.userHandleWrites;
}

// The entry must exist, must not lie below a folder closed to the user, and must belong to the
// user or grant modify.
bool SimFileSystem::UserMayChangeKey(const std::wstring& key) const
{
    const auto it = m_nodes.find(key);
    return it != m_nodes.end() && !ClosedToIntruder(key) &&
           (it->second.owner == SimOwner::User || it->second.usersModify);
}

// `folder` tells what is to be created: usersCreateFolders alone allows a new folder but not a new
// file. adminsOnly is tested on the parent itself because ClosedToIntruder looks only at the
// folders above the key it gets.
bool SimFileSystem::UserMayCreateIn(const std::wstring& parentKey, bool folder) const
{
    const auto it = m_nodes.find(parentKey);
    if (it == m_nodes.end() || !it->second.folder || !it->second.linkTarget.empty() || it->second.adminsOnly ||
        ClosedToIntruder(parentKey)) {
        return false;
    }
    const Node& parent = it->second;
    return parent.owner == SimOwner::User || parent.usersModify || (folder && parent.usersCreateFolders);
}

// Reads the whole file or nothing: one with a readable limit below its size fails here, while a
// stream would still give the first part. `bytes` is left as it was on failure.
bool SimFileSystem::ReadFile(const std::wstring& path, std::string& bytes)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const auto it = m_nodes.find(ResolveFile(path));
    if (it == m_nodes.end() || it->second.folder || it->second.unreadable ||
        (it->second.readableBytes && *it->second.readableBytes < it->second.bytes.size())) {
        return false;
    }
    bytes = it->second.bytes;
    // Runs after the bytes were taken, so a step that changes the file does not alter what this
    // read returns.
    Opened(path);
    return true;
}

// CreateForWriting calls Acting for the same path again, but the step was forgotten when it ran
// here. When the disk is full the result is false and the file keeps the part that fitted.
bool SimFileSystem::WriteFile(const std::wstring& path, std::string_view bytes)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Acting(path);
    auto stream = CreateForWriting(path);
    return stream != nullptr && stream->Write(bytes.data(), bytes.size()) && stream->Close();
}

// Looks at the entry itself: a file link counts as a file whether or not its target exists.
bool SimFileSystem::FileExists(const std::wstring& path)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const Node* node = Find(path);
    return node != nullptr && !node->folder;
}

bool SimFileSystem::FolderExists(const std::wstring& path)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const Node* node = Find(path);
    return node != nullptr && node->folder;
}

// A read stream is a held file the caller only reads from: both share reading only.
std::unique_ptr<IReadStream> SimFileSystem::OpenForReading(const std::wstring& path) { return OpenHeld(path); }

std::unique_ptr<IHeldFile> SimFileSystem::OpenHeld(const std::wstring& path)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (TooLong(path, kLongestFilePath)) {
        return nullptr;
    }
    auto file = NewReader(ResolveFile(path));
    if (file != nullptr) {
        // The reader is already counted when the step runs, so an attempt by the step to write or
        // replace the file is refused.
        Opened(path);
    }
    return file;
}

// Counts the reader on the node and gives the stream its own copy of the bytes and of the readable
// limit. A limit set later does not reach a stream that is already open.
std::unique_ptr<SimReadStream> SimFileSystem::NewReader(const std::wstring& key)
{
    const auto it = m_nodes.find(key);
    if (it == m_nodes.end() || it->second.folder || it->second.unreadable) {
        return nullptr;
    }
    ++it->second.readers;
    return std::make_unique<SimReadStream>(*this, key, it->second.bytes, it->second.readableBytes);
}

// Refuses a missing parent folder, a folder, and a file that is in use, being read or read-only.
// An existing file loses its contents here, before the first Write.
std::unique_ptr<IWriteStream> SimFileSystem::CreateForWriting(const std::wstring& path)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Acting(path);
    // Opening a file link for writing writes its target, as on Windows.
    const std::wstring key = ResolveFile(path);
    const auto found = m_nodes.find(key);
    const Node* existing = found == m_nodes.end() ? nullptr : &found->second;
    if (TooLong(path, kLongestFilePath) || !ParentIsFolder(key) ||
        (existing != nullptr && (existing->folder || existing->inUse || existing->readers > 0 ||
                                 (existing->attributes & kAttributeReadOnly)))) {
        return nullptr;
    }
    // The result is not tested, because the conditions above are the same ones Store checks.
    Store(key, {}); // the file exists, empty, from the moment it is opened
    return std::make_unique<SimWriteStream>(*this, key);
}

// The target may be overwritten unless `failIfExists` is set, but a read-only target is refused by
// the write. When the disk fills up, the part that fitted stays at `to`; CopyBelow removes it
// instead.
bool SimFileSystem::Copy(const std::wstring& from, const std::wstring& to, bool failIfExists)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Acting(to);
    std::string bytes;
    if (!ReadFile(from, bytes) || (failIfExists && Exists(to))) {
        return false;
    }
    const unsigned attributes = m_nodes.at(ResolveFile(from)).attributes;
    if (!WriteFile(to, bytes)) {
        return false;
    }
    // Done after writing: a read-only attribute set earlier would make the write fail.
    m_nodes[ResolveFile(to)].attributes = attributes; // a copy keeps the source's attributes
    return true;
}

// Removes the entry itself, so a file link or second name goes and its target stays. Folder links
// count as folders and need RemoveFolder.
bool SimFileSystem::Delete(const std::wstring& path)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Acting(path);
    if (TooLong(path, kLongestFilePath)) {
        return false;
    }
    const auto it = m_nodes.find(Resolve(path));
    if (it == m_nodes.end() || it->second.folder || it->second.inUse || it->second.readers > 0 ||
        (it->second.attributes & kAttributeReadOnly) != 0) {
        return false;
    }
    m_nodes.erase(it);
    return true;
}

bool SimFileSystem::CreateFolder(const std::wstring& path)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return NewFolder(path) != nullptr;
}

// Returns the new node so that CreatePrivateFolder can set its access before the lock is released.
// Null when the name is taken by a file or folder, or when the parent is missing; unlike
// AddFolder, it does not create the levels above.
SimFileSystem::Node* SimFileSystem::NewFolder(const std::wstring& path)
{
    Acting(path);
    const std::wstring key = Resolve(path);
    if (TooLong(path, kLongestFolderPath) || m_nodes.count(key) != 0 || !ParentIsFolder(key)) {
        return nullptr;
    }
    Node& node = m_nodes[key];
    node.folder = true;
    node.attributes = kAttributeDirectory;
    Inherit(node, ParentKey(key), false);
    return &node;
}

// Removes an empty folder, or a folder link whatever its target holds.
bool SimFileSystem::RemoveFolder(const std::wstring& path)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Acting(path);
    const std::wstring key = Resolve(path);
    const auto it = m_nodes.find(key);
    if (it == m_nodes.end() || !it->second.folder || it->second.holds > 0) {
        return false; // a folder held in place cannot be removed, not even by its holder
    }
    if (it->second.linkTarget.empty()) {
        const std::wstring prefix = key + L"\\";
        // The first key not before the prefix is a child if there is one. The backslash in the
        // prefix keeps "c:\ab" from being taken for a child of "c:\a".
        const auto child = m_nodes.lower_bound(prefix);
        if (child != m_nodes.end() && child->first.compare(0, prefix.size(), prefix) == 0) {
            return false; // not empty
        }
    }
    m_nodes.erase(it);
    return true;
}

// Fills `entries` with the direct children, in key order and with lower-case names. For a folder
// link the contents of its target are listed. On failure `entries` is not cleared.
bool SimFileSystem::ListFolder(const std::wstring& path, std::vector<FolderEntry>& entries)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const Node* folder = Find(path);
    if (folder == nullptr || !folder->folder) {
        return false;
    }
    std::wstring key = folder->linkTarget.empty() ? Resolve(path) : folder->linkTarget;
    const std::wstring prefix = key.back() == L'\\' ? key : key + L"\\";
    entries.clear();
    for (auto it = m_nodes.lower_bound(prefix); it != m_nodes.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) {
            break;
        }
        const std::wstring name = it->first.substr(prefix.size());
        // The range also holds deeper entries: below "c:\a", the key "c:\a\b\c" leaves "b\c",
        // whose backslash shows that it belongs to a subfolder.
        if (name.find(L'\\') == std::wstring::npos) {
            entries.push_back({name, it->second.attributes});
        }
    }
    return true;
}

std::optional<unsigned> SimFileSystem::GetAttributes(const std::wstring& path)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (TooLong(path, kLongestFilePath)) {
        return std::nullopt; // out of reach: the system refuses the path before it looks
    }
    const Node* node = Find(path);
    if (node == nullptr) {
        return std::nullopt;
    }
    return node->attributes;
}

// Changes the settable bits and keeps the directory and reparse-point bits, whatever the caller
// passes for them.
bool SimFileSystem::SetAttributes(const std::wstring& path, unsigned attributes)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Acting(path);
    Node* node = Find(path);
    if (node == nullptr) {
        return false;
    }
    // A second name carries the attributes of the one file it names.
    if (!node->folder && !node->linkTarget.empty() && (node->attributes & kAttributeReparsePoint) == 0) {
        node = &m_nodes[node->linkTarget];
    }
    // The kind of an entry is not an attribute one can set.
    const unsigned kind = node->attributes & (kAttributeDirectory | kAttributeReparsePoint);
    const unsigned settable = attributes & ~(kAttributeDirectory | kAttributeReparsePoint);
    // The normal attribute is valid only alone, so on a folder or link it becomes 0: a folder set
    // to normal is left with just its directory bit, while a plain file stores normal as given.
    node->attributes = kind | (kind != 0 && settable == kAttributeNormal ? 0 : settable);
    return true;
}

// Creates the folder and holds it in place until the returned object is destroyed. When elevated,
// the folder is closed to the user and cut off from inherited access; otherwise it has the access
// any new folder gets there.
std::unique_ptr<IFolderHold> SimFileSystem::CreatePrivateFolder(const std::wstring& path)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Node* node = NewFolder(path);
    if (node == nullptr) {
        return nullptr;
    }
    node->adminsOnly = elevated;
    if (elevated) {
        // Without this, a later grant on a folder above would reach this one through Propagate.
        node->protectedList = true;
        node->usersModify = false;
    }
    node->holds = 1;
    return std::make_unique<SimFolderHold>(*this, Resolve(path));
}

// Walks `relative` level by level and returns the key of its last name, or nothing when a level on
// the way is missing, is no folder or is a link. For "sub\file.txt", "sub" must be a plain folder;
// "file.txt" is not looked up, so callers must check whether it exists and whether it is a link.
std::optional<std::wstring> SimFileSystem::KeyBelowWithoutLink(const std::wstring& folder,
                                                               const std::wstring& relative) const
{
    // The folder itself is the caller's and is opened like any path.
    std::wstring key = Resolve(folder);
    const auto base = m_nodes.find(key);
    if (base == m_nodes.end() || !base->second.folder) {
        return std::nullopt;
    }
    if (!base->second.linkTarget.empty()) {
        key = base->second.linkTarget;
    }
    for (std::size_t start = 0;;) {
        const std::size_t end = relative.find_first_of(L"\\/", start);
        std::wstring name = relative.substr(start, end - start);
        // Each level is opened below the one before by its own name: one that
        // Windows would read as another (a step, an empty level, trailing dots
        // or blanks) is no plain name, and nothing is done.
        if (name.empty() || name.find(L'\0') != std::wstring::npos || name.find_last_not_of(L". ") + 1 != name.size()) {
            // For ".." there is no other character, so find_last_not_of gives npos and npos + 1 is
            // 0, not 2. For "a." it gives 0 + 1 = 1, again not 2. Both are refused.
            return std::nullopt;
        }
        std::transform(name.begin(), name.end(), name.begin(), AsciiLower);
        // Joined by hand and not through Key, so the name is used exactly as checked above.
        key = (key.back() == L'\\' ? key : key + L"\\") + name;
        if (end == std::wstring::npos) {
            return key;
        }
        const auto level = m_nodes.find(key);
        if (level == m_nodes.end() || !level->second.folder || !level->second.linkTarget.empty()) {
            return std::nullopt;
        }
        start = end + 1;
    }
}

// Copies a file to a place below `folder` without passing through a link there. The source stays
// open during the copy, so it cannot change, and copying a file onto itself is refused because it
// has a reader.
bool SimFileSystem::CopyBelow(const std::wstring& from, const std::wstring& folder, const std::wstring& relative)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const std::wstring path = PathBelow(folder, relative);
    Acting(path);
    const auto key = KeyBelowWithoutLink(folder, relative);
    auto source = OpenForReading(from);
    if (TooLong(path, kLongestFilePath) || !key || source == nullptr) {
        return false;
    }
    const auto existing = m_nodes.find(*key);
    if (existing != m_nodes.end()) {
        Node& node = existing->second;
        if (node.folder || !node.linkTarget.empty() || node.inUse || node.readers > 0) {
            return false;
        }
        // Store refuses read-only files, so the attribute has to go first.
        node.attributes = kAttributeNormal; // a read-only file is replaced too
    }
    if (!Store(*key, {})) {
        return false;
    }
    // Like the real copy, the target is emptied first and then written piece
    // by piece as the source is read.
    SimWriteStream stream(*this, *key);
    const bool written = Pour(*source, stream);
    // Close must come before the erase, also when the copy failed: a stream still open would store
    // its bytes from the destructor and bring the file back.
    if (!stream.Close() || !written) {
        m_nodes.erase(*key); // a part of a file is no file: it goes, as in the real copy
        return false;
    }
    // The source's attributes are not carried over, unlike in Copy.
    m_nodes[*key].attributes = kAttributeNormal;
    return true;
}

// Deletes a file or a link, but nothing that lies behind a link between `folder` and the entry.
// The read-only attribute does not stop it, as it does in Delete.
bool SimFileSystem::DeleteBelow(const std::wstring& folder, const std::wstring& relative)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const std::wstring path = PathBelow(folder, relative);
    Acting(path);
    const auto key = KeyBelowWithoutLink(folder, relative);
    if (TooLong(path, kLongestFilePath) || !key) {
        return false;
    }
    const auto it = m_nodes.find(*key);
    if (it == m_nodes.end() || it->second.inUse || it->second.readers > 0) {
        return false;
    }
    const bool link = !it->second.linkTarget.empty();
    if (it->second.folder && !link) {
        return false; // a folder, not a file
    }
    m_nodes.erase(it); // a link goes itself; a file's attributes are made normal on the way
    return true;
}

// Renames a file over `to`, replacing an unlocked file that has that name. A link is moved as a
// link. Folders, and a move onto the same name, are refused.
bool SimFileSystem::MoveReplacing(const std::wstring& from, const std::wstring& to)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Acting(to);
    const auto source = m_nodes.find(Resolve(from));
    const std::wstring targetKey = Resolve(to);
    // A running program's image may be renamed; a file held open may not.
    const bool heldOpen = source != m_nodes.end() && source->second.inUse && source->second.program.empty();
    if (source == m_nodes.end() || source->second.folder || heldOpen || source->second.readers > 0 ||
        TooLong(to, kLongestFilePath) || !ParentIsFolder(targetKey) || source->first == targetKey) {
        return false;
    }
    const auto target = m_nodes.find(targetKey);
    if (target != m_nodes.end() && (target->second.folder || target->second.inUse || target->second.readers > 0 ||
                                    (target->second.attributes & kAttributeReadOnly) != 0)) {
        return false;
    }
    // The whole node moves: attributes, owner, access and running program stay with it and nothing
    // is inherited from the new folder. EndProgram can therefore still find a renamed image.
    Node moved = std::move(source->second);
    m_nodes.erase(source);
    m_nodes[targetKey] = std::move(moved);
    return true;
}

// Set-up for tests: creates the missing levels from the drive root down, with no length limit and
// no test steps. "c:\a\b" adds "c:\", "c:\a" and "c:\a\b". Levels that exist keep their owner and
// access.
void SimFileSystem::AddFolder(const std::wstring& path)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const std::wstring key = Key(path);
    for (std::size_t end = key.find(L'\\');; end = key.find(L'\\', end + 1)) {
        const std::wstring level = end == std::wstring::npos ? key : Key(key.substr(0, end + 1));
        const bool created = m_nodes.count(level) == 0;
        Node& node = m_nodes[level];
        if (created && level.size() <= 3) {
            node.usersCreateFolders = true; // a drive root, as Windows sets it up
        } else if (created) {
            Inherit(node, ParentKey(level), false);
            // What a test sets up belongs to the machine, so the owner does not depend on whether
            // the program is elevated, as it would after Inherit alone.
            node.owner = SimOwner::Administrators;
        }
        node.folder = true;
        node.attributes |= kAttributeDirectory;
        if (end == std::wstring::npos) {
            break;
        }
    }
}

// Creates the folders above as well. A file already there gets new contents, attributes and
// access. Nothing is taken from the free space.
void SimFileSystem::AddFile(const std::wstring& path, std::string_view bytes)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const std::wstring key = Key(path);
    AddFolder(ParentKey(key));
    Node& node = m_nodes[key];
    Inherit(node, ParentKey(key), false);
    node.owner = SimOwner::Administrators;
    node.folder = false;
    node.attributes = kAttributeArchive;
    node.bytes.assign(bytes);
}

// Closes an existing folder to changes by users and gives it and everything below it to `owner`.
// The path must have been added before, since at() throws otherwise.
void SimFileSystem::ProtectAsSystemFolder(const std::wstring& path, SimOwner owner)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const std::wstring key = Key(path);
    TakeOver(key, false);
    // After TakeOver, which sets the administrators as the owner.
    m_nodes.at(key).owner = owner;
    const std::wstring prefix = key + L"\\";
    for (auto it = m_nodes.lower_bound(prefix); it != m_nodes.end() && it->first.starts_with(prefix); ++it) {
        it->second.owner = owner;
    }
}

void SimFileSystem::AddFolderLink(const std::wstring& path, const std::wstring& target)
{
    AddLinkNode(path, target, true, kAttributeDirectory | kAttributeReparsePoint);
}

void SimFileSystem::AddFileLink(const std::wstring& path, const std::wstring& target)
{
    AddLinkNode(path, target, false, kAttributeArchive | kAttributeReparsePoint);
}

void SimFileSystem::AddSecondName(const std::wstring& path, const std::wstring& existing)
{
    // A second name carries no reparse point: nothing in its attributes tells it apart.
    AddLinkNode(path, existing, false, kAttributeArchive);
}

// Creates the folders above the link but not the target, which may be missing. A node with a
// target but without the reparse-point attribute is a second name; SetAttributes tells the two
// apart this way.
void SimFileSystem::AddLinkNode(const std::wstring& path, const std::wstring& target, bool folder, unsigned attributes)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const std::wstring key = Key(path);
    AddFolder(ParentKey(key));
    Node& node = m_nodes[key];
    Inherit(node, ParentKey(key), false);
    node.owner = SimOwner::Administrators;
    node.folder = folder;
    node.linkTarget = Key(target);
    node.attributes = attributes;
}

// For checks by the test: it runs no steps and ignores marks that make reading fail. Nothing is
// returned for a folder or a missing file.
std::optional<std::string> SimFileSystem::Contents(const std::wstring& path) const
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const Node* node = Find(path);
    if (node == nullptr || node->folder) {
        return std::nullopt;
    }
    return node->bytes;
}

bool SimFileSystem::Exists(const std::wstring& path) const
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return Find(path) != nullptr;
}

// The entry must already exist.
void SimFileSystem::MakeUnreadable(const std::wstring& path)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Find(path)->unreadable = true;
}

// Marks an existing file as held by something without a name. MoveReplacing refuses such a file,
// while the image of a running program may be renamed.
void SimFileSystem::MakeInUse(const std::wstring& path)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Find(path)->inUse = true;
}

// Marks the file, or the target of a link, as the image of `program`: it can be renamed but not
// written or deleted until EndProgram or Restart.
void SimFileSystem::RunProgram(const std::wstring& path, const std::wstring& program)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Node& node = m_nodes.at(ResolveFile(path));
    node.inUse = true;
    node.program = program;
}

// Looks for the program's name and not for a path. Files marked by MakeInUse carry no name and
// stay held.
void SimFileSystem::EndProgram(const std::wstring& program)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Its image lets go wherever it lies now: it may have been renamed while it ran.
    for (auto& [key, node] : m_nodes) {
        if (node.program == program) {
            node.inUse = false;
            node.program.clear();
        }
    }
}

// Reports the paths that name a file in use, spelled as the caller gave them. Missing files,
// folders and paths that are too long are left out. Without restartManager a file is still
// reported, but with no program.
std::vector<FileInUse> SimFileSystem::FilesInUse(const std::vector<std::wstring>& paths)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::vector<FileInUse> found;
    for (const std::wstring& path : paths) {
        const auto it = m_nodes.find(ResolveFile(path));
        if (TooLong(path, kLongestFilePath) || it == m_nodes.end() || it->second.folder || !it->second.inUse) {
            continue;
        }
        FileInUse file{path, {}};
        if (restartManager && !it->second.program.empty()) {
            file.programs.push_back(it->second.program);
        }
        found.push_back(std::move(file));
    }
    return found;
}

bool SimFileSystem::DeleteAtRestart(const std::wstring& path)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Acting(path);
    if (refuseDeletionsAtRestart || TooLong(path, kLongestFilePath) || Find(path) == nullptr) {
        return false;
    }
    // The path is noted, not the node: Restart looks up whatever has that name by then.
    deletionsAtRestart.push_back(path);
    return true;
}

// Ends every use and hold first, then carries out the noted deletions in the order they were asked
// for. A folder goes only if it is empty by then, so its files must have been noted before it.
void SimFileSystem::Restart()
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (auto& [key, node] : m_nodes) {
        node.inUse = false;
        node.program.clear();
        // RemoveFolder below would refuse a folder that is still held.
        node.holds = 0;
    }
    for (const std::wstring& path : deletionsAtRestart) {
        const auto it = m_nodes.find(Resolve(path));
        if (it == m_nodes.end()) {
            continue;
        }
        if (it->second.folder) {
            RemoveFolder(path);
        } else {
            m_nodes.erase(it);
        }
    }
    deletionsAtRestart.clear();
}

// Streams opened from now on give the first `bytes` bytes and then an error, and ReadFile fails
// outright. A limit at or above the file's size has no effect.
void SimFileSystem::FailReadsAfter(const std::wstring& path, std::uint64_t bytes)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_nodes.at(ResolveFile(path)).readableBytes = bytes;
}

std::vector<std::wstring> SimFileSystem::AllPaths() const
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    std::vector<std::wstring> paths;
    for (const auto& [key, node] : m_nodes) {
        paths.push_back(key);
    }
    return paths;
}

// Keeps one step per path; a second one replaces the first. The path is matched as the program
// will spell it, apart from case and trailing backslashes: a step set on a link's target does not
// run for calls through the link.
void SimFileSystem::BeforeAct(const std::wstring& path, std::function<void()> step)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_beforeAct[Key(path)] = std::move(step);
}

void SimFileSystem::AfterOpened(const std::wstring& path, std::function<void()> step)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_afterOpened[Key(path)] = std::move(step);
}

void SimFileSystem::Opened(const std::wstring& path) { RunOnce(m_afterOpened, Key(path)); }

// Callers run this before they look up a node, because the step may erase or replace nodes and
// leave an earlier iterator or pointer invalid.
void SimFileSystem::Acting(const std::wstring& path) { RunOnce(m_beforeAct, Key(path)); }

// True when a folder above `key` is for administrators only, however far up. The entry's own flag
// is not looked at, so callers that need it test it themselves.
bool SimFileSystem::ClosedToIntruder(const std::wstring& key) const
{
    for (std::wstring level = ParentKey(key); !level.empty(); level = ParentKey(level)) {
        const auto it = m_nodes.find(level);
        if (it != m_nodes.end() && it->second.adminsOnly) {
            return true;
        }
        if (level.size() <= 3) {
            // The root is its own parent, so without this the loop would not end.
            break; // the drive root
        }
    }
    return false;
}

bool SimFileSystem::HeldInPlace(const std::wstring& key) const
{
    // Windows will not rename a folder while a handle is open on it or on
    // anything inside it.
    const auto self = m_nodes.find(key);
    if (self != m_nodes.end() && (self->second.holds > 0 || self->second.readers > 0)) {
        return true;
    }
    const std::wstring prefix = key + L"\\";
    for (auto it = m_nodes.lower_bound(prefix); it != m_nodes.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) {
            break;
        }
        if (it->second.holds > 0 || it->second.readers > 0) {
            return true;
        }
    }
    return false;
}

// Starts from a fresh node, so a replaced entry leaves no link target, flags or old access behind.
// The user becomes the owner even when the program is elevated.
SimFileSystem::Node& SimFileSystem::UserEntry(const std::wstring& key, unsigned attributes)
{
    Node& node = m_nodes[key];
    node = Node{};
    node.attributes = attributes;
    Inherit(node, ParentKey(key), true);
    return node;
}

// Writes as the user would: a new file needs the right to create in its folder, an existing one
// the right to change the file. With 10 bytes free, writing 50 over a file of 30 gives back 30,
// stores 40 and returns false.
bool SimFileSystem::IntruderWrite(const std::wstring& path, std::string_view bytes)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const std::wstring key = ResolveFile(path);
    const auto existing = m_nodes.find(key);
    const bool created = existing == m_nodes.end();
    if (created ? !UserMayCreateIn(ParentKey(key), false) : !UserMayChangeKey(key)) {
        return false;
    }
    // Opened for writing, the file is emptied and gives its room back; then
    // it is written as the program's files are, and a full disk keeps what fitted.
    const std::size_t before = created ? 0 : existing->second.bytes.size();
    if (!Store(key, {})) {
        return false;
    }
    GiveBackSpace(key, before);
    if (created) {
        // Store made the file as if the program had created it, which gives it to the
        // administrators when elevated.
        m_nodes.at(key).owner = SimOwner::User;
    }
    const std::size_t fitted = TakeSpace(key, bytes.size());
    Store(key, std::string(bytes.substr(0, fitted)));
    return fitted == bytes.size();
}

bool SimFileSystem::IntruderReplace(const std::wstring& path, std::string_view bytes)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    // Renaming over a name replaces the entry itself, a link included.
    const std::wstring key = Resolve(path);
    if (ClosedToIntruder(key) || !ParentIsFolder(key)) {
        return false;
    }
    const auto it = m_nodes.find(key);
    if (it != m_nodes.end() &&
        (it->second.folder || it->second.inUse || it->second.readers > 0 || it->second.holds > 0)) {
        return false;
    }
    // The replacement is written beside the file first: one that does not
    // fit is thrown away, and the file stays.
    const std::size_t fitted = TakeSpace(key, bytes.size());
    if (fitted < bytes.size()) {
        // The old file's room does not count yet: with 10 bytes free, replacing 30 bytes by 20 is
        // refused, and the 10 taken are given back.
        GiveBackSpace(key, fitted);
        return false;
    }
    // A second name or a link goes without its target's room.
    if (it != m_nodes.end() && it->second.linkTarget.empty()) {
        GiveBackSpace(key, it->second.bytes.size());
    }
    UserEntry(key, kAttributeArchive).bytes.assign(bytes);
    return true;
}

// Moves an entry out of the way and puts a folder link in its place. It fails when a handle holds
// the entry or something inside it, and it needs the right to change the entry or its folder as
// well as the right to create there.
bool SimFileSystem::IntruderSwapForLink(const std::wstring& path, const std::wstring& target)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const std::wstring key = Resolve(path);
    const std::wstring parent = ParentKey(key);
    if (m_nodes.count(key) == 0 || ClosedToIntruder(key) || HeldInPlace(key) ||
        !(UserMayChangeKey(key) || UserMayChangeKey(parent)) || !UserMayCreateIn(parent, true)) {
        return false;
    }
    // Renamed away: the entry and all below it leave this name.
    const std::wstring prefix = key + L"\\";
    for (auto it = m_nodes.lower_bound(prefix); it != m_nodes.end();) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) {
            break;
        }
        it = m_nodes.erase(it);
    }
    Node& node = UserEntry(key, kAttributeDirectory | kAttributeReparsePoint);
    node.folder = true;
    // Stored as a key, because Resolve puts it straight into the path it builds.
    node.linkTarget = Key(target);
    return true;
}

bool SimFileSystem::IntruderCreateFolder(const std::wstring& path)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const std::wstring key = Resolve(path);
    if (m_nodes.count(key) != 0 || !UserMayCreateIn(ParentKey(key), true)) {
        return false;
    }
    UserEntry(key, kAttributeDirectory).folder = true;
    return true;
}

// Needs no right to change the file, just that no folder above is closed to the user. From then on
// the program's attempts to write, delete or replace the file fail.
bool SimFileSystem::IntruderHoldOpen(const std::wstring& path)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const std::wstring key = ResolveFile(path);
    const auto it = m_nodes.find(key);
    if (it == m_nodes.end() || it->second.folder || ClosedToIntruder(key)) {
        return false;
    }
    it->second.inUse = true;
    return true;
}

// Gives an existing file one more name, in a folder where the user may create files. The file
// itself needs to be reachable, not changeable.
bool SimFileSystem::IntruderSecondName(const std::wstring& path, const std::wstring& existing)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const std::wstring key = Resolve(path);
    const std::wstring target = ResolveFile(existing);
    const auto file = m_nodes.find(target);
    if (m_nodes.count(key) != 0 || file == m_nodes.end() || file->second.folder || ClosedToIntruder(target) ||
        !UserMayCreateIn(ParentKey(key), false)) {
        return false;
    }
    UserEntry(key, kAttributeArchive).linkTarget = target;
    return true;
}

// Moves an entry with everything below it to a free name. The user must be allowed to change the
// entry or its folder, and to create an entry of that kind in the new folder.
bool SimFileSystem::IntruderRename(const std::wstring& from, const std::wstring& to)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const std::wstring fromKey = Resolve(from);
    const std::wstring toKey = Resolve(to);
    const auto it = m_nodes.find(fromKey);
    if (it == m_nodes.end() || m_nodes.count(toKey) != 0 || HeldInPlace(fromKey) || it->second.inUse ||
        !(UserMayChangeKey(fromKey) || UserMayChangeKey(ParentKey(fromKey))) ||
        !UserMayCreateIn(ParentKey(toKey), it->second.folder)) {
        return false;
    }
    // The entry and everything below it move to the new name.
    std::vector<std::pair<std::wstring, Node>> moved;
    const std::wstring prefix = fromKey + L"\\";
    for (auto below = m_nodes.lower_bound(prefix);
         below != m_nodes.end() && below->first.compare(0, prefix.size(), prefix) == 0;) {
        // Renaming "c:\a" to "c:\b" turns "c:\a\x" into "c:\b" plus "\x". The nodes are collected
        // first and inserted after the walk, so the loop does not meet keys it has just added.
        moved.emplace_back(toKey + below->first.substr(fromKey.size()), std::move(below->second));
        below = m_nodes.erase(below);
    }
    m_nodes[toKey] = std::move(it->second);
    m_nodes.erase(fromKey);
    for (auto& [key, node] : moved) {
        m_nodes[key] = std::move(node);
    }
    return true;
}

bool SimFileSystem::IntruderOpenToChangeAccess(const std::wstring& path)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const std::wstring key = Resolve(path);
    const auto it = m_nodes.find(key);
    // Modify gives no right to the access list: only its owner may change it.
    if (it == m_nodes.end() || ClosedToIntruder(key) || it->second.owner != SimOwner::User) {
        return false;
    }
    // The mark stays on the node when the owner changes later, and IntruderGrantUsersModify
    // accepts it in place of ownership.
    it->second.userHandleChangesAccess = true;
    return true;
}

// Works through a handle opened earlier, or as the present owner of an entry that is not closed
// off.
bool SimFileSystem::IntruderGrantUsersModify(const std::wstring& path)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const std::wstring key = Resolve(path);
    const auto it = m_nodes.find(key);
    if (it == m_nodes.end() ||
        !(it->second.userHandleChangesAccess || (!ClosedToIntruder(key) && it->second.owner == SimOwner::User))) {
        return false;
    }
    // Recorded as the entry's own grant as well, so a later Propagate from above does not take it
    // away.
    it->second.usersModifyOwn = true;
    it->second.usersModify = true;
    Propagate(key);
    return true;
}

// The right to change the file is checked here, once; IntruderWriteThroughHandle relies on the
// mark alone.
bool SimFileSystem::IntruderOpenForWriting(const std::wstring& path)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const std::wstring key = ResolveFile(path);
    const auto it = m_nodes.find(key);
    if (it == m_nodes.end() || it->second.folder || !UserMayChangeKey(key)) {
        return false;
    }
    it->second.userHandleWrites = true;
    return true;
}

// Writes through a handle opened before. Access is not checked again, so taking the file over in
// between does not stop the write, just as an open Windows handle keeps the rights it was opened
// with.
bool SimFileSystem::IntruderWriteThroughHandle(const std::wstring& path, std::string_view bytes)
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const auto it = m_nodes.find(ResolveFile(path));
    if (it == m_nodes.end() || !it->second.userHandleWrites) {
        return false;
    }
    it->second.bytes.assign(bytes);
    return true;
}

std::optional<SimOwner> SimFileSystem::OwnerOf(const std::wstring& path) const
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const Node* node = Find(path);
    if (node == nullptr) {
        return std::nullopt;
    }
    return node->owner;
}

// Answers for the entry itself: for a link, whether the link may be changed, not its target.
bool SimFileSystem::UserMayChange(const std::wstring& path) const
{
    const std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return UserMayChangeKey(Resolve(path));
}

} // namespace platform::sim
