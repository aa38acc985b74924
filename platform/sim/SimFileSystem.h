#pragma once
// An in-memory Windows file system for the native tests: drive-letter paths read
// as Windows reads them before any file system sees them (the first NUL ends
// one, "/" is "\\", "." and empty levels go, ".." takes a level away, trailing
// dots and blanks of a level are dropped: WindowsPath.h), names compared
// without regard to ASCII letter case, folders that
// must exist before anything is created in them, attributes with the Windows
// rules (a read-only file can be neither deleted nor overwritten), files held
// open by another program, folder and file links, a disk that can fill up, and
// the path limits of a program without long-path awareness (folders of 247
// characters, files of 259). Like the real one it may be used from several
// threads at once.
//
// Another process of the same user, not elevated, can act on the disk while the
// program runs ("Intruder..." below), and a test can let it act at the worst
// moment: between a check the program made and the act that check guards
// (BeforeAct). That process is held to the rules Windows holds it to: a folder
// whose access list grants only administrators and the system is closed to it,
// with everything below it; an entry that a handle holds in place (or that
// holds one below it) cannot be renamed away; and a file the program has open
// for reading, which shares reading only as on Windows, can be neither
// written, replaced, renamed nor deleted (by the program neither) until that
// handle is closed. A test can let that process act just after the program
// opened a file for reading (AfterOpened): a check made on what was read, and
// a later opening by name, would then see two different files.
//
// Owners and access lists follow what Windows gives a fresh system disk: the
// drive root lets every signed-in user make folders in it, and Authenticated
// Users get Modify on everything created below it (inherited, files and
// folders); the maker of an entry owns it (an elevated program's entries belong
// to Administrators); an owner may always change the access list, so whatever
// the user owns is theirs to change. The user's process may create, replace,
// rename, hold open and link wherever that allows, and nowhere else.

#include "platform/Machine.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform::sim {

class SimReadStream;

// Who owns an entry.
enum class SimOwner { Administrators, System, TrustedInstaller, User };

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
    std::unique_ptr<IFolderHold> CreatePrivateFolder(const std::wstring& path) override;
    bool CopyBelow(const std::wstring& from, const std::wstring& folder, const std::wstring& relative) override;
    bool DeleteBelow(const std::wstring& folder, const std::wstring& relative) override;
    bool MoveReplacing(const std::wstring& from, const std::wstring& to) override;
    std::unique_ptr<IHeldFile> OpenHeld(const std::wstring& path) override;
    std::unique_ptr<IInstallFolder> HoldInstallFolder(const std::wstring& path, bool mayCreate) override;
    std::vector<FileInUse> FilesInUse(const std::vector<std::wstring>& paths) override;
    bool DeleteAtRestart(const std::wstring& path) override;

    // Whether the program under test runs elevated, as setup.exe asks to.
    bool elevated = true;

    // Test set-up and inspection.
    void AddFolder(const std::wstring& path);                       // every level
    void AddFile(const std::wstring& path, std::string_view bytes); // folders too
    // Gives the existing `path` the owner and the protected access list of a
    // folder of the system (Users may read, nothing more), reaching everything
    // inside that inherits.
    void ProtectAsSystemFolder(const std::wstring& path, SimOwner owner);
    // A folder link (junction) at `path` that leads to the folder `target`.
    void AddFolderLink(const std::wstring& path, const std::wstring& target);
    // A file link (symbolic link) at `path` that leads to the file `target`.
    // Reading and writing follow it, as they do on Windows; deleting it and
    // asking for its attributes concern the link itself.
    void AddFileLink(const std::wstring& path, const std::wstring& target);
    // A second name (hard link) at `path` of the file `existing`: no link by its
    // attributes, but reading and writing reach that same file, and deleting
    // it takes only the name.
    void AddSecondName(const std::wstring& path, const std::wstring& existing);
    std::optional<std::string> Contents(const std::wstring& path) const;
    bool Exists(const std::wstring& path) const;
    void MakeUnreadable(const std::wstring& path); // opening it fails
    void MakeInUse(const std::wstring& path);      // held open by another program
    // A program started from the file `path` runs under the name `program`: its
    // image can be neither written nor deleted, but it can be renamed (moved
    // away), as Windows maps it. The Restart Manager names the program while
    // it runs. EndProgram ends it and lets its image go.
    void RunProgram(const std::wstring& path, const std::wstring& program);
    void EndProgram(const std::wstring& program);
    // Whether the system has a Restart Manager (Windows Vista and later); without
    // it, or when it fails, files in use are found but no program is named.
    bool restartManager = true;
    // The paths scheduled by DeleteAtRestart, in order, as the system keeps
    // them (PendingFileRenameOperations); Restart() performs them.
    std::vector<std::wstring> deletionsAtRestart;
    // Whether DeleteAtRestart is refused, as it is to a program that is not elevated.
    bool refuseDeletionsAtRestart = false;
    // Windows starts again: every program has ended, and the scheduled
    // deletions are done in order (a folder that is not empty by then stays).
    void Restart();
    // Reading the file fails once `bytes` of it have been read, as at a bad
    // sector or a network drive gone away: a read stream delivers the bytes
    // before that point and then a read error; reading or copying the whole
    // file fails when it is longer.
    void FailReadsAfter(const std::wstring& path, std::uint64_t bytes);
    // Bytes that may still be written on each drive before it is full, by
    // upper-case letter; a drive not named here never fills. The drives' space
    // query reports these (SimDrives). Set them before the code under test runs.
    // The program's writes and another user's (Intruder...) take from them; a
    // file that user empties or replaces gives its bytes back. The program's
    // deletions and replacements give nothing back, a disk harsher than Windows'.
    std::map<wchar_t, std::uint64_t> freeSpace;
    std::optional<std::uint64_t> FreeSpaceOn(wchar_t letter) const;
    // Every path that exists, in sorted key order (lower case).
    std::vector<std::wstring> AllPaths() const;

    // Runs `step` once, just before the program's next act on `path` (a write,
    // copy, deletion, folder creation or removal, attribute change): the moment
    // between the checks the program made and the act they guard.
    void BeforeAct(const std::wstring& path, std::function<void()> step);
    // Runs `step` once, just after the program's next opening of `path` for
    // reading: after a whole-file read, once its handle is closed again; after
    // opening a read stream or a held file, while its handle is open.
    void AfterOpened(const std::wstring& path, std::function<void()> step);

    // Another process of the user, not elevated. Its files take the room of
    // the disk they are on as the program's do (see freeSpace). It writes
    // (creates or empties and writes again) a file; false where an access list
    // closes the way to it, or the disk fills up on the way (what fitted stays).
    bool IntruderWrite(const std::wstring& path, std::string_view bytes);
    // It renames the file or folder at `path` away and puts a folder link to
    // `target` in its place; false where an access list closes the folder above
    // it, or a handle held on the entry or on anything below it keeps it in place.
    bool IntruderSwapForLink(const std::wstring& path, const std::wstring& target);
    // It puts a file of its own in the place of the file at `path` (written
    // beside it, then renamed over it); false where an access list closes the
    // folder to it, a handle open on the file does not share deletion, or the
    // disk has no room for the new file beside the old.
    bool IntruderReplace(const std::wstring& path, std::string_view bytes);
    // It makes a folder; false where the access list of the folder above lets
    // it make none. The folder is the user's.
    bool IntruderCreateFolder(const std::wstring& path);
    // It opens the file and keeps it open sharing neither writes nor deletion,
    // as a running program holds its own file; false where it may not read it.
    bool IntruderHoldOpen(const std::wstring& path);
    // It makes a second name (hard link) at `path` of the file `existing`;
    // false where it may not create a file at `path`.
    bool IntruderSecondName(const std::wstring& path, const std::wstring& existing);
    // It renames the entry at `from` to `to`; false where the access lists do
    // not let it take the entry away or put it there, or a hold keeps it.
    bool IntruderRename(const std::wstring& from, const std::wstring& to);

    // It opens the entry with the right to change its access list and keeps
    // that handle open; false where its owner or access list does not let it
    // now. Windows checks the rights when a handle is opened, never later:
    // the handle keeps that right whatever the entry's owner or list becomes.
    bool IntruderOpenToChangeAccess(const std::wstring& path);
    // It gives Users the right to modify the entry (and what inherits it
    // below): where it may change the entry's access list now, or through a
    // handle it opened for that before.
    bool IntruderGrantUsersModify(const std::wstring& path);
    // It opens the file for writing and keeps that handle open, sharing
    // everything; false where it may not write the file now. Through that
    // handle it writes the file later whatever its owner or list becomes.
    bool IntruderOpenForWriting(const std::wstring& path);
    bool IntruderWriteThroughHandle(const std::wstring& path, std::string_view bytes);

    // The owner of an entry, and whether a standard user may change it (write
    // it, delete it, create in it, change its access list), by owner or access.
    std::optional<SimOwner> OwnerOf(const std::wstring& path) const;
    bool UserMayChange(const std::wstring& path) const;

private:
    struct Node {
        bool folder = false;
        bool unreadable = false;
        bool inUse = false;
        std::wstring program;                       // the running program whose image this is (RunProgram)
        std::optional<std::uint64_t> readableBytes; // reads fail beyond these (FailReadsAfter)
        std::wstring linkTarget;                    // key of the target, for a folder or file link
        unsigned attributes = 0;
        bool adminsOnly = false; // access list: administrators and the system, inherited below
        SimOwner owner = SimOwner::Administrators;
        bool usersCreateFolders = false;      // the drive root: users may make folders in it
        bool usersModify = false;             // the access list lets users modify it (held or inherited)
        bool usersModifyOwn = false;          // that right given on this entry itself, not inherited
        bool protectedList = false;           // its access list inherits nothing from above
        bool userHandleChangesAccess = false; // the user holds a handle on it that may change its list
        bool userHandleWrites = false;        // the user holds a handle on it open for writing
        int holds = 0;                        // handles that keep it in place
        int readers = 0;                      // the program's handles reading it, which share reading only
        std::string bytes;
    };
    friend class SimWriteStream;
    friend class SimFolderHold;
    friend class SimReadStream;
    friend class SimInstallFolder;

    // Every path is read as Windows reads it (WindowsFullPath), then keyed
    // with ASCII letters in lower case.
    static std::wstring Key(std::wstring_view path);
    // Whether the path the system receives is longer than `longest`.
    static bool TooLong(std::wstring_view path, std::size_t longest);
    static std::wstring ParentKey(const std::wstring& key);
    // The key with every folder link on the way replaced by its target; the last
    // level stays as it is, so a link itself can be examined and removed.
    std::wstring Resolve(const std::wstring& path) const;
    // Resolve, and a file link at the last level replaced by its target too: the
    // file that opening `path` for reading or writing reaches.
    std::wstring ResolveFile(const std::wstring& path) const;
    Node* Find(const std::wstring& path);
    const Node* Find(const std::wstring& path) const;
    // Runs the step a test set for this act, if any (see BeforeAct).
    void Acting(const std::wstring& path);
    // Runs the step a test set for this opening, if any (see AfterOpened).
    void Opened(const std::wstring& path);
    // A read stream on the file `key`, counted among its readers while it lives.
    std::unique_ptr<SimReadStream> NewReader(const std::wstring& key);
    // Whether an access list on a folder above `key` closes it to the intruder.
    bool ClosedToIntruder(const std::wstring& key) const;
    bool HeldInPlace(const std::wstring& key) const;
    // The key of `relative` below `folder` when every level on the way below
    // `folder` is a real folder, no link; nothing otherwise.
    std::optional<std::wstring> KeyBelowWithoutLink(const std::wstring& folder, const std::wstring& relative) const;
    bool ParentIsFolder(const std::wstring& key) const;
    // Writes what is left to read of `from` into `to`, block by block as a
    // real copy does; false on a read error or a write that fails.
    static bool Pour(IReadStream& from, IWriteStream& to);
    bool Store(const std::wstring& key, std::string bytes);
    // The free space left on the drive of `key`; null where it never fills.
    std::uint64_t* SpaceLeftFor(const std::wstring& key);
    // Takes up to `size` bytes of the free space of the drive of `key` and
    // gives how many it took: fewer once the disk is full.
    std::size_t TakeSpace(const std::wstring& key, std::size_t size);
    // Gives `size` bytes back to the drive of `key`, as a file's bytes that go.
    void GiveBackSpace(const std::wstring& key, std::size_t size);
    // One new folder level, as creating it checks: null when it may not be made.
    Node* NewFolder(const std::wstring& path);
    void AddLinkNode(const std::wstring& path, const std::wstring& target, bool folder, unsigned attributes);
    // A new entry that the user's process puts at `key`, in the place of
    // whatever was there: theirs, with what it inherits there.
    Node& UserEntry(const std::wstring& key, unsigned attributes);
    // The rights a new entry below `parentKey` inherits, and its owner: the user's
    // when `byUser`, else that of the program (Administrators when elevated).
    void Inherit(Node& node, const std::wstring& parentKey, bool byUser) const;
    // Gives the entries below `key` what they inherit again, as a change of an
    // access list reaches everything inside that inherits.
    void Propagate(const std::wstring& key);
    bool UserMayCreateIn(const std::wstring& parentKey, bool folder) const;
    bool UserMayChangeKey(const std::wstring& key) const;
    // Owner Administrators, a protected access list closed to users (or open
    // to them when `usersMayWrite`), reaching what inherits below.
    void TakeOver(const std::wstring& key, bool usersMayWrite);
    // Whether anyone but the administrators and the system may change it,
    // by its owner, its list or a handle open for writing.
    bool OthersMayChange(const Node& node) const;

    mutable std::recursive_mutex m_mutex;
    std::map<std::wstring, Node> m_nodes;
    std::map<std::wstring, std::function<void()>> m_beforeAct;
    std::map<std::wstring, std::function<void()>> m_afterOpened;
};

} // namespace platform::sim
