/*
 * Turns Windows-style file calls into POSIX system calls, so an extraction writes to the real
 * disk. Every path first goes through one conversion to a host path. Opening or creating a file
 * yields a stream object that owns the descriptor until it is closed or destroyed, while the other
 * working calls act on the path alone and keep no state. Failures come back as null, false, an
 * empty optional or a negative count, without the errno value. The remaining calls end the
 * process.
 */
#include "bench/PosixFiles.h"

#include "bench/ExtractionMachine.h"
#include "platform/TextEncoding.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bench {

namespace {

// L"out\\a\\b.txt" becomes "out/a/b.txt". Replacing after the conversion cannot split a character,
// because every byte of a multi-byte UTF-8 sequence is 0x80 or above. A drive prefix gets no
// special treatment.
std::string HostPath(const std::wstring& path)
{
    std::string host = platform::WideToUtf8(path);
    std::replace(host.begin(), host.end(), '\\', '/');
    return host;
}

// Owns the descriptor, hence no copies: two owners would close the same number twice. A failure is
// sticky, so after one failed write every later Write and the final Close report false.
class PosixWriteStream final : public platform::IWriteStream {
public:
    explicit PosixWriteStream(int fd) : m_fd(fd) {}
    // The result is dropped here; a caller that must know whether closing succeeded calls Close
    // itself first.
    ~PosixWriteStream() override { Close(); }
    PosixWriteStream(const PosixWriteStream&) = delete;
    PosixWriteStream& operator=(const PosixWriteStream&) = delete;

    // Like WriteFile: every byte or a failure, whatever the kernel takes per call.
    bool Write(const void* data, std::size_t size) override
    {
        const auto* bytes = static_cast<const char*>(data);
        while (size > 0 && !m_failed && m_fd >= 0) {
            const ssize_t written = ::write(m_fd, bytes, size);
            if (written < 0 && errno == EINTR) {
                continue;
            }
            // Zero counts as a failure too, since retrying without progress could loop forever.
            if (written <= 0) {
                m_failed = true;
                break;
            }
            // A short write moves on by what was taken: 4096 of 10000 bytes leaves 5904 for the
            // next round.
            bytes += written;
            size -= static_cast<std::size_t>(written);
        }
        return !m_failed && m_fd >= 0;
    }

    bool Close() override
    {
        if (m_fd >= 0) {
            // The close stands first because || would skip it once m_failed is set, leaking the
            // descriptor.
            m_failed = ::close(m_fd) != 0 || m_failed;
            // Makes a second Close, such as the destructor's, a no-op that repeats the first
            // result, and makes later writes fail.
            m_fd = -1;
        }
        return !m_failed;
    }

private:
    int m_fd;
    bool m_failed = false;
};

class PosixReadStream final : public platform::IReadStream {
public:
    explicit PosixReadStream(int fd) : m_fd(fd) {}
    ~PosixReadStream() override { ::close(m_fd); }
    PosixReadStream(const PosixReadStream&) = delete;
    PosixReadStream& operator=(const PosixReadStream&) = delete;

    // Returns the bytes read, possibly fewer than asked, 0 at the end of the file and -1 on an
    // error. Only an interrupted call is retried.
    long long Read(void* buffer, std::size_t size) override
    {
        for (;;) {
            const ssize_t count = ::read(m_fd, buffer, size);
            if (count >= 0 || errno != EINTR) {
                return count;
            }
        }
    }

private:
    int m_fd;
};

} // namespace

std::unique_ptr<platform::IReadStream> PosixFiles::OpenForReading(const std::wstring& path)
{
    const int fd = ::open(HostPath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    return std::make_unique<PosixReadStream>(fd);
}

std::unique_ptr<platform::IWriteStream> PosixFiles::CreateForWriting(const std::wstring& path)
{
    // An existing file is emptied but keeps its mode; a new one gets 0666 less the umask.
    const int fd = ::open(HostPath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        return nullptr;
    }
    return std::make_unique<PosixWriteStream>(fd);
}

bool PosixFiles::Delete(const std::wstring& path) { return ::unlink(HostPath(path).c_str()) == 0; }

// Creates one level only: a missing parent or an existing path gives false.
bool PosixFiles::CreateFolder(const std::wstring& path) { return ::mkdir(HostPath(path).c_str(), 0777) == 0; }

// The Windows view of a file's mode: no owner write bit is read-only, a symbolic
// link is a reparse point (of the link itself, as Windows reports it).
std::optional<unsigned> PosixFiles::GetAttributes(const std::wstring& path)
{
    struct stat status {};
    if (::lstat(HostPath(path).c_str(), &status) != 0) {
        return std::nullopt;
    }
    // Tested first, so a link is reported as a reparse point alone, even when it leads to a
    // folder.
    if (S_ISLNK(status.st_mode)) {
        return platform::kAttributeReparsePoint;
    }
    unsigned attributes = S_ISDIR(status.st_mode) ? platform::kAttributeDirectory : platform::kAttributeArchive;
    if ((status.st_mode & S_IWUSR) == 0) {
        attributes |= platform::kAttributeReadOnly;
    }
    return attributes;
}

// Only the read-only attribute has a POSIX counterpart: the write bits.
bool PosixFiles::SetAttributes(const std::wstring& path, unsigned attributes)
{
    const std::string host = HostPath(path);
    struct stat status {};
    if (::stat(host.c_str(), &status) != 0) {
        return false;
    }
    const mode_t writable = S_IWUSR | S_IWGRP | S_IWOTH;
    // Drops the file type bits, keeping the permissions and the set-id and sticky bits.
    mode_t mode = status.st_mode & 07777;
    // Setting read-only turns 0664 into 0444; clearing it gives 0644, as only the owner's write
    // bit returns.
    mode = (attributes & platform::kAttributeReadOnly) != 0 ? mode & ~writable : mode | S_IWUSR;
    return ::chmod(host.c_str(), mode) == 0;
}

// The bodies from here on need no return value, because the function they call is declared
// noreturn.
bool PosixFiles::ReadFile(const std::wstring&, std::string&) { NotOnTheExtractionPath("IFiles::ReadFile"); }
bool PosixFiles::WriteFile(const std::wstring&, std::string_view) { NotOnTheExtractionPath("IFiles::WriteFile"); }
bool PosixFiles::FileExists(const std::wstring&) { NotOnTheExtractionPath("IFiles::FileExists"); }
bool PosixFiles::FolderExists(const std::wstring&) { NotOnTheExtractionPath("IFiles::FolderExists"); }
bool PosixFiles::Copy(const std::wstring&, const std::wstring&, bool) { NotOnTheExtractionPath("IFiles::Copy"); }
bool PosixFiles::RemoveFolder(const std::wstring&) { NotOnTheExtractionPath("IFiles::RemoveFolder"); }
bool PosixFiles::MoveReplacing(const std::wstring&, const std::wstring&)
{
    NotOnTheExtractionPath("IFiles::MoveReplacing");
}
std::vector<platform::FileInUse> PosixFiles::FilesInUse(const std::vector<std::wstring>&)
{
    NotOnTheExtractionPath("IFiles::FilesInUse");
}
bool PosixFiles::DeleteAtRestart(const std::wstring&) { NotOnTheExtractionPath("IFiles::DeleteAtRestart"); }
bool PosixFiles::ListFolder(const std::wstring&, std::vector<platform::FolderEntry>&)
{
    NotOnTheExtractionPath("IFiles::ListFolder");
}
std::unique_ptr<platform::IFolderHold> PosixFiles::CreatePrivateFolder(const std::wstring&)
{
    NotOnTheExtractionPath("IFiles::CreatePrivateFolder");
}
std::unique_ptr<platform::IInstallFolder> PosixFiles::HoldInstallFolder(const std::wstring&, bool)
{
    NotOnTheExtractionPath("IFiles::HoldInstallFolder");
}
bool PosixFiles::CopyBelow(const std::wstring&, const std::wstring&, const std::wstring&)
{
    NotOnTheExtractionPath("IFiles::CopyBelow");
}
bool PosixFiles::DeleteBelow(const std::wstring&, const std::wstring&)
{
    NotOnTheExtractionPath("IFiles::DeleteBelow");
}

std::unique_ptr<platform::IHeldFile> PosixFiles::OpenHeld(const std::wstring&)
{
    NotOnTheExtractionPath("IFiles::OpenHeld");
}

} // namespace bench
