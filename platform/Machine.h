#pragma once
// The operating system as the programs see it. Behaviour code never includes
// <windows.h>; it reaches the machine only through these interfaces, which have a
// Win32 implementation (platform/win32) and a simulated one for the native tests
// (platform/sim).
//
// Wide strings hold UTF-16 code units in wchar_t on every platform.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// File attributes, with the Windows values.
enum FileAttribute : unsigned {
    kAttributeReadOnly = 0x1,
    kAttributeHidden = 0x2,
    kAttributeSystem = 0x4,
    kAttributeDirectory = 0x10,
    kAttributeArchive = 0x20,
    kAttributeNormal = 0x80,
    kAttributeReparsePoint = 0x400, // a junction or symbolic link
};

struct FolderEntry {
    std::wstring name; // never "." or ".."
    unsigned attributes = 0;
};

// A file being written from the start. Close reports whether every byte reached
// the disk; destroying an unclosed stream closes it.
class IWriteStream {
public:
    virtual ~IWriteStream() = default;
    virtual bool Write(const void* data, std::size_t size) = 0;
    virtual bool Close() = 0;
};

// A file being read from the start.
class IReadStream {
public:
    virtual ~IReadStream() = default;
    // Bytes read into `buffer`: 0 at the end of the file, -1 on a read error.
    virtual long long Read(void* buffer, std::size_t size) = 0;
};

// A file open for reading on one handle that shares only reading: while it
// lives no process can write, replace, rename or delete the file (the
// program itself neither), so what is read from it after a check is what was
// checked, however often it is read.
class IHeldFile : public IReadStream {
public:
    // The file's size in bytes; nothing when the system cannot tell it.
    virtual std::optional<std::uint64_t> Size() = 0;
    // Goes back to the first byte; false when it cannot.
    virtual bool Rewind() = 0;
};

// A folder held in place: while it lives, no process can rename, move or
// remove the folder (a handle is open on it that does not share deletion).
class IFolderHold {
public:
    virtual ~IFolderHold() = default;
};

// What reading a file of an install folder found.
enum class ReadOutcome {
    Read,
    Missing,
    NotItsOwn, // a link, a second name of another file, or a folder: not read
    Failed,    // there, but it could not be read
};

// How deep and how large a tree IInstallFolder::TakeOverEntries walks: what
// lies beyond is not taken over, and the folder counts as another account's.
inline constexpr int kDeepestTakenOver = 64;
inline constexpr std::size_t kMostTakenOver = 100000;

// An install folder held open by the program from its creation (or its take-over)
// until this object goes: no process can rename, move or remove it meanwhile,
// and every act below names a path relative to the held folder, never a path
// another process could redirect. A level of `relative` that is a link fails
// the act; nothing is done through a link.
class IInstallFolder {
public:
    virtual ~IInstallFolder() = default;

    // The folder's path as it was held.
    virtual std::wstring Path() const = 0;

    // Makes the sub-folder `relative` (its parent must be there) with the install
    // folder's protected access list, in the call that creates it, or with Users
    // allowed to modify it and everything made in it when `usersMayWrite`. An
    // existing real folder is taken over the same way (owner and access list);
    // a link or a file of that name fails.
    virtual bool CreateSubFolder(const std::wstring& relative, bool usersMayWrite) = 0;

    // Puts a new file at `relative` holding the bytes of the file `from`: what
    // is there goes first (a file is deleted, a link or second name loses only
    // its name), and the file is created new, never rewritten in place, with the
    // access list the folder gives it. Fails, leaving no part of a file, when a
    // level is a link, the name is a folder, the old file cannot be removed (a
    // program holds it open, it is read-only and cannot be made normal) or the
    // copy fails (the source, a full disk).
    virtual bool ReplaceWithCopy(const std::wstring& from, const std::wstring& relative) = 0;

    // Writes `bytes` into a new file at `replacement` (anything of that name
    // goes first) and then, by that file's handle, puts it in the place of
    // `relative`; the change has reached the disk when it returns. A read-only
    // or folder `relative` is not replaced; on failure `relative` stays as it
    // was and the new file goes again. `usersMayWrite` gives Users the right to
    // modify the new file (a settings file the recorder writes unelevated).
    virtual bool ReplaceWithBytes(const std::wstring& relative, const std::wstring& replacement, std::string_view bytes,
                                  bool usersMayWrite) = 0;

    // Reads the file `relative` when it is a file of its own.
    virtual ReadOutcome Read(const std::wstring& relative, std::string& bytes) = 0;

    // Deletes the file `relative` (made normal first); a link at the last level
    // goes itself; a real folder is not touched.
    virtual bool Delete(const std::wstring& relative) = 0;

    // Removes the empty sub-folder `relative`; a link there stays.
    virtual bool RemoveSubFolder(const std::wstring& relative) = 0;

    // Takes over what a folder that was there before the hold already held:
    // every entry below it, reached level by level through the held handle and
    // never through a link, gets Administrators as its owner and the access
    // list its folder hands down. A file link or a second name there loses
    // that name (the file keeps its other names, a link's target stays as it
    // is): taken over through it, a file elsewhere would change hands. A folder
    // link stays as it is, and counts as another account's. The entries of the
    // folder itself named in `usersEntries` (the recorder's data folders and
    // config), with all they hold, are left as they are: setup never loads
    // anything from them. Nothing is done in a folder this hold made.
    virtual void TakeOverEntries(const std::vector<std::wstring>& usersEntries) = 0;

    // Whether another account than the administrators and the system may
    // change the entry `relative`: its owner is none of them, or its access
    // list lets someone else write, delete or change it; a link or a second
    // name of another file counts as theirs too. False when there is nothing
    // of that name. Empty `relative` asks about the folder itself and, in a
    // folder that was there before the hold, everything in it but the entries
    // TakeOverEntries left to users: another account may still hold a handle
    // it opened before the take-over, with the rights it had then, so the
    // owners and lists are read as they are now. Nothing others may change is
    // registered or run with the administrator's rights.
    virtual bool OthersMayChange(const std::wstring& relative) = 0;
};

// A file another running program holds so that it can be neither written nor
// deleted now, with the names of the programs the system knows to hold it.
struct FileInUse {
    std::wstring path;
    std::vector<std::wstring> programs; // empty where the system cannot tell
};

class IFiles {
public:
    virtual ~IFiles() = default;

    // Whole-file access. Reading fails when the file is missing, is a folder or
    // cannot be opened; writing creates or replaces the file.
    virtual bool ReadFile(const std::wstring& path, std::string& bytes) = 0;
    virtual bool WriteFile(const std::wstring& path, std::string_view bytes) = 0;
    virtual bool FileExists(const std::wstring& path) = 0;
    virtual bool FolderExists(const std::wstring& path) = 0;

    // Opens an existing file for reading; null when it cannot be opened.
    virtual std::unique_ptr<IReadStream> OpenForReading(const std::wstring& path) = 0;
    // Creates or replaces a file for writing; null when it cannot be created.
    virtual std::unique_ptr<IWriteStream> CreateForWriting(const std::wstring& path) = 0;
    // Copies a file, replacing the target unless failIfExists.
    virtual bool Copy(const std::wstring& from, const std::wstring& to, bool failIfExists) = 0;
    virtual bool Delete(const std::wstring& path) = 0;

    // Creates one folder level; fails when the parent is missing or the name exists.
    virtual bool CreateFolder(const std::wstring& path) = 0;
    // Removes an empty folder, or a folder link itself (never its target).
    virtual bool RemoveFolder(const std::wstring& path) = 0;
    // The entries of a folder, in no particular order; false when it cannot be read.
    virtual bool ListFolder(const std::wstring& path, std::vector<FolderEntry>& entries) = 0;

    // Attributes of a file or folder (of a link itself, not its target).
    virtual std::optional<unsigned> GetAttributes(const std::wstring& path) = 0;
    virtual bool SetAttributes(const std::wstring& path, unsigned attributes) = 0;

    // Creates one folder level for the program's own use and holds it in place
    // while the returned hold lives. When the program runs elevated, the
    // folder's access list grants only administrators and the system, inherited
    // by everything below it: no process of the user can change what the
    // program later installs or starts from there. A program that is not
    // elevated gets the usual access list instead: one that only administrators
    // may change would lock it out of its own folder, and the user's other
    // processes are as strong as it is anyway. Null when the folder cannot be
    // created, also when the name exists.
    virtual std::unique_ptr<IFolderHold> CreatePrivateFolder(const std::wstring& path) = 0;

    // Copies the file `from` over the file `relative` below `folder`, creating
    // it when missing, through no link: when a level below `folder` is a
    // junction or symbolic link, or the file is a link itself (or a second name
    // of another file), nothing is written there and it fails; a file it
    // created behind a link on the way goes again. The file ends with normal
    // attributes; a read-only one is replaced too. A copy that fails after the
    // target was emptied (the source fails to read, the disk is full) removes
    // the target: no part of a file is left.
    virtual bool CopyBelow(const std::wstring& from, const std::wstring& folder, const std::wstring& relative) = 0;

    // Deletes the file `relative` below `folder`, its attributes made normal
    // first so that a read-only file goes too, through the one handle it
    // checked: a link at the last level goes itself, never its target; when a
    // folder level below `folder` is a link, or `relative` names a real folder,
    // nothing changes and it fails.
    virtual bool DeleteBelow(const std::wstring& folder, const std::wstring& relative) = 0;

    // Puts the file `from` in the place of the file `to` in one step (a file
    // there is replaced, a read-only one or a folder is not) and returns once
    // the change has reached the disk: a reader finds the old file or the new
    // one, never a part. On failure both stay as they were.
    virtual bool MoveReplacing(const std::wstring& from, const std::wstring& to) = 0;

    // Opens an existing file for reading and holds it (see IHeldFile); null
    // when it cannot be opened, also while another process has it open for
    // writing.
    virtual std::unique_ptr<IHeldFile> OpenHeld(const std::wstring& path) = 0;

    // Holds the install folder `path`, created (when `mayCreate` and it is
    // missing; its parent must exist) in the same call with a protected access
    // list like Program Files' (Administrators and the system full control,
    // Users read and execute, inherited), owned by Administrators. An existing
    // folder reached through a link, at the last level or above, is refused; one
    // whose owner is not Administrators, the system or TrustedInstaller, or that
    // lets another account write in it, delete it or change its access list, is
    // taken over through the held handle (that owner and that access list, which
    // reaches everything inside that inherits) before this returns. A program
    // that is not elevated gets the folder as it is: it could not take it over,
    // and the user's other processes are as strong as it is anyway. Null when
    // the folder can be neither made nor held.
    virtual std::unique_ptr<IInstallFolder> HoldInstallFolder(const std::wstring& path, bool mayCreate) = 0;

    // Which of the files `paths` a running program holds now, in the order
    // given: those that cannot be opened for writing without sharing. A file
    // that is missing, or refuses writing only by its read-only attribute, is
    // not in use. The programs are named where the system knows them (the
    // Restart Manager).
    virtual std::vector<FileInUse> FilesInUse(const std::vector<std::wstring>& paths) = 0;
    // Has the system delete the file, or the empty folder, `path` when Windows
    // next starts, after what was scheduled before it; false when it refuses.
    virtual bool DeleteAtRestart(const std::wstring& path) = 0;
};

class ISystem {
public:
    virtual ~ISystem() = default;

    // Full path of the running program, as the loader reports it into a buffer of
    // 260 wide characters.
    virtual std::wstring ModulePath() = 0;
    // The user's temporary folder, with its trailing backslash, as the system
    // reports it into a buffer of 260 wide characters.
    virtual std::wstring TempPath() = 0;
    // The system folder (System32) without trailing backslash, as the system
    // reports it into a buffer of 260 wide characters; empty when it cannot.
    virtual std::wstring SystemDirectory() = 0;
    virtual std::uint16_t SystemDefaultLanguageId() = 0;

    // Creates (or opens) a named mutex that stays held until the process ends.
    // Returns true when the name already existed: another copy is running.
    virtual bool CreateSingleInstanceMutex(const std::wstring& name) = 0;

    // 8-bit text in the system code page.
    virtual std::wstring AnsiToWide(std::string_view bytes) = 0;
    virtual std::string WideToAnsi(std::wstring_view text) = 0;

    // Process-wide libraries started around the run.
    virtual bool StartSockets() = 0;
    virtual void StopSockets() = 0;
    virtual void StartCom() = 0;
    virtual void StopCom() = 0;

    // Ends the process at once with `status`: no window is destroyed, no
    // destructor of the program runs.
    [[noreturn]] virtual void ExitProcess(int status) = 0;

    // The major version number of the running Windows (6 for Vista to 8.1).
    virtual unsigned OsMajorVersion() = 0;
    // 8-bit text in the OEM code page (what the command interpreter reads),
    // converted without best fit. Nothing unless every character has bytes of
    // its own there and those bytes read back as exactly `text`: a look-alike
    // never becomes the quote, percent sign or ampersand it imitates, and no
    // character becomes '?'.
    virtual std::optional<std::string> WideToOemExact(std::wstring_view text) = 0;
    // Waits on the calling thread.
    virtual void Pause(unsigned milliseconds) = 0;

    // The bytes of the running program's raw data resource `id`, as the
    // system loaded the program (the signed image, not whatever the file on
    // disk holds by now); nothing when the program has no such resource.
    virtual std::optional<std::string> ProgramResource(int id) = 0;

    // Whether this process runs with an elevated token.
    virtual bool IsElevated() = 0;
    // Runs the program `program` (a full path) with `arguments` in a process of
    // its own, hidden, and waits at most `timeoutMs` for it to end. Its exit
    // code; nothing when it could not be started or did not end in time.
    virtual std::optional<unsigned long> RunAndWait(const std::wstring& program, const std::wstring& arguments,
                                                    unsigned timeoutMs) = 0;
};

class IArchiveFacility;
class IShell;
class IDeviceInstaller;
class IDeviceIo;
class IDrives;

class Machine {
public:
    virtual ~Machine() = default;
    virtual IFiles& Files() = 0;
    virtual ISystem& System() = 0;
    virtual IArchiveFacility& Archives() = 0;
    virtual IShell& Shell() = 0;
    virtual IDeviceInstaller& DeviceInstaller() = 0;
    virtual IDeviceIo& DeviceIo() = 0;
    virtual IDrives& Drives() = 0;
};

// The machine this process runs on. Set once at start (or by a test fixture).
Machine& CurrentMachine();
void SetCurrentMachine(Machine* machine);

// The path of `relative` below `folder`, as CopyBelow and DeleteBelow name it.
inline std::wstring PathBelow(const std::wstring& folder, const std::wstring& relative)
{
    const bool separated = !folder.empty() && (folder.back() == L'\\' || folder.back() == L'/');
    return folder.empty() || separated ? folder + relative : folder + L'\\' + relative;
}

inline IFiles& Files() { return CurrentMachine().Files(); }
inline ISystem& System() { return CurrentMachine().System(); }
inline IArchiveFacility& Archives() { return CurrentMachine().Archives(); }
inline IShell& Shell() { return CurrentMachine().Shell(); }
inline IDeviceInstaller& DeviceInstaller() { return CurrentMachine().DeviceInstaller(); }
inline IDeviceIo& DeviceIo() { return CurrentMachine().DeviceIo(); }
inline IDrives& Drives() { return CurrentMachine().Drives(); }

} // namespace platform
