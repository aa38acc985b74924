#include "platform/archive/LibArchiveFacility.h"

#include "platform/Machine.h"
#include "platform/PathRules.h"
#include "platform/TextEncoding.h"
#include "platform/archive/EntryData.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#if !defined(_WIN32)
#include <locale.h>
#endif

namespace platform {

namespace {

// The archive is read in blocks of this size. The data of stored entries goes
// from the block through libarchive's CRC to the file while it is still in the
// processor's cache: with blocks of 1 MiB, which fall out of it, unpacking took
// 1.1 to 1.4 times as long natively as with 64 KiB, although libarchive then copies
// most of the RAR 5 reader's 64 KiB requests, split between two blocks, into a
// buffer of its own (that copy stays in the cache too). Under Wine the block size
// made no difference. One block is all the reading memory there is, whatever the
// payload's size.
constexpr std::size_t kReadBlockSize = 64 * 1024;

#if defined(_WIN32)
// On Windows libarchive keeps RAR 4 names wide and RAR 5 names in UTF-8, and we
// read each in that form (see EntryName): no C library locale is involved.
class NameLocale {};
#else
// Here libarchive converts RAR 4 names (UTF-16, or UTF-8 as we ask below) into the
// C library's character set of the calling thread before we read them as UTF-8;
// in the default "C" locale every non-ASCII name would be lost. The simulated
// Windows machine speaks Unicode, so this thread reads archives under UTF-8 while
// a call into libarchive runs, and the process locale stays untouched.
//
// The UTF-8 locale is made once and kept for the life of the process. Making one
// opens, maps and parses the locale's file, and freeing it unmaps it again (which
// stops the other cores for a TLB flush); done twice for every entry, that made
// unpacking a payload of 2,000 files up to two and a half times slower than bsdtar.
locale_t Utf8Locale()
{
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    return utf8;
}

class NameLocale {
public:
    NameLocale() : m_previous(Utf8Locale() != locale_t{} ? uselocale(Utf8Locale()) : locale_t{}) {}
    ~NameLocale()
    {
        if (m_previous != locale_t{}) {
            uselocale(m_previous);
        }
    }
    NameLocale(const NameLocale&) = delete;
    NameLocale& operator=(const NameLocale&) = delete;

private:
    locale_t m_previous; // none when the UTF-8 locale could not be made (or set)
};
#endif

// Writes the data of one entry at a time on a thread of its own (see
// ArchiveWriting). libarchive's blocks last only until the next read, so what is
// handed over is copied into a piece; a full piece goes to the thread, and the
// caller waits for a free one only when all of them are still being written.
class WriterThread {
public:
    explicit WriterThread(std::size_t pieceSize) : m_pieceSize(std::max<std::size_t>(pieceSize, 1)) {}
    ~WriterThread()
    {
        if (m_thread.joinable()) {
            {
                const std::lock_guard<std::mutex> lock(m_mutex);
                m_stop = true;
            }
            m_wake.notify_all();
            m_thread.join();
        }
    }
    WriterThread(const WriterThread&) = delete;
    WriterThread& operator=(const WriterThread&) = delete;

    // Starts an entry written into `file`; false when no thread can be had, and
    // the caller writes it itself.
    bool Start(IWriteStream& file)
    {
        if (!m_thread.joinable()) {
            try {
                for (Piece& piece : m_pieces) {
                    piece.bytes.resize(m_pieceSize);
                    m_free.push_back(&piece);
                }
                m_thread = std::thread(&WriterThread::Run, this);
            } catch (const std::exception&) {
                m_free.clear();
                return false;
            }
        }
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_file = &file;
        m_failed = false;
        return true;
    }

    // Hands over `size` bytes of the entry; false once a write has failed, after
    // which nothing more is written.
    bool Put(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        while (size > 0) {
            if (m_filling == nullptr) {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_done.wait(lock, [this] { return !m_free.empty() || m_failed; });
                if (m_failed) {
                    return false;
                }
                m_filling = m_free.back();
                m_free.pop_back();
                m_filling->length = 0;
            }
            const std::size_t count = std::min(size, m_pieceSize - m_filling->length);
            std::memcpy(m_filling->bytes.data() + m_filling->length, bytes, count);
            m_filling->length += count;
            bytes += count;
            size -= count;
            if (m_filling->length == m_pieceSize) {
                HandOver();
            }
        }
        return true;
    }

    // Waits until everything handed over is written (or dropped after a failed
    // write); true when every write succeeded. The file is the caller's again.
    bool Finish()
    {
        if (m_filling != nullptr) {
            HandOver();
        }
        // Every piece is free again only once the last one handed over is written.
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait(lock, [this] { return m_free.size() == m_pieces.size(); });
        m_file = nullptr;
        return !m_failed;
    }

private:
    struct Piece {
        std::vector<unsigned char> bytes;
        std::size_t length = 0;
    };

    void HandOver()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_queue.push_back(m_filling);
        }
        m_filling = nullptr;
        m_wake.notify_one();
    }

    void Run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            if (m_queue.empty()) {
                return;
            }
            Piece* piece = m_queue.front();
            m_queue.pop_front();
            const bool drop = m_failed;
            IWriteStream* file = m_file;
            lock.unlock();
            const bool written = drop || piece->length == 0 || file->Write(piece->bytes.data(), piece->length);
            lock.lock();
            m_failed = m_failed || !written;
            m_free.push_back(piece);
            m_done.notify_all();
        }
    }

    static constexpr std::size_t kPieces = 8;

    const std::size_t m_pieceSize;
    std::array<Piece, kPieces> m_pieces;
    Piece* m_filling = nullptr;     // the caller's, until handed over
    std::mutex m_mutex;             // guards everything below
    std::condition_variable m_wake; // a piece to write, or the end
    std::condition_variable m_done; // a piece written
    std::vector<Piece*> m_free;
    std::deque<Piece*> m_queue;
    IWriteStream* m_file = nullptr;
    bool m_failed = false;
    bool m_stop = false;
    std::thread m_thread;
};

// One archive open for extraction. libarchive keeps going after a fatal error
// and one damaged archive can return the same failure forever, so the first
// failure is kept and every later call returns it.
class LibArchiveReader final : public IArchive {
public:
    LibArchiveReader(std::unique_ptr<IReadStream> source, const ArchiveWriting& writing)
        : m_archive(archive_read_new()), m_source(std::move(source)), m_block(kReadBlockSize),
          m_alongsideFrom(writing.alongsideFrom), m_writer(writing.pieceSize)
    {
    }
    ~LibArchiveReader() override { Close(); }
    LibArchiveReader(const LibArchiveReader&) = delete;
    LibArchiveReader& operator=(const LibArchiveReader&) = delete;

    int Open()
    {
        if (m_archive == nullptr) {
            return kRarNoMemory;
        }
        // Only the RAR readers: a payload that is some other format is not ours.
        // RAR 4 names without the Unicode flag are read as UTF-8, as RAR for Unix
        // writes them (ours are plain ASCII then), in both worlds alike rather
        // than in whatever code page the machine happens to use.
        if (archive_read_support_format_rar(m_archive) != ARCHIVE_OK ||
            archive_read_support_format_rar5(m_archive) != ARCHIVE_OK ||
            archive_read_set_format_option(m_archive, "rar", "hdrcharset", "UTF-8") != ARCHIVE_OK) {
            return kRarUnknown;
        }
        // No open callback: the file was opened already, so that "cannot open" and
        // "not an archive" stay apart.
        if (archive_read_open(m_archive, this, nullptr, &ReadSource, &CloseSource) < ARCHIVE_WARN) {
            return m_sourceFailed ? kRarRead : kRarBadArchive;
        }
        return kRarSuccess;
    }

    int ReadHeader() override
    {
        if (m_final != kRarSuccess) {
            return m_final;
        }
        [[maybe_unused]] NameLocale names;
        m_entry = nullptr;
        archive_entry* entry = nullptr;
        const int result = archive_read_next_header(m_archive, &entry);
        // The RAR 5 reader takes a read error inside a header for the end of the
        // archive; only we know the file failed.
        if (result == ARCHIVE_EOF && !m_sourceFailed) {
            return Remember(kRarEndArchive);
        }
        if (result < ARCHIVE_WARN || m_sourceFailed) {
            // Damaged or cut-short headers, encrypted headers and read errors alike:
            // the rest of the archive is out of reach.
            return Remember(kRarBadData);
        }
        // A warning leaves a usable header; one whose name could not be converted
        // comes without a name, which ExtractCurrent refuses.
        m_entry = entry;
        return kRarSuccess;
    }

    int ExtractCurrent(const std::wstring& destinationFolder) override
    {
        if (m_final != kRarSuccess) {
            return m_final;
        }
        if (m_entry == nullptr) {
            // Extracting the same header twice would replace a good file with an
            // empty one: the data has been read already.
            return Remember(kRarUnknown);
        }
        [[maybe_unused]] NameLocale names;
        archive_entry* entry = m_entry;
        m_entry = nullptr;
        return Remember(Extract(entry, destinationFolder));
    }

    void Close() override
    {
        if (m_archive != nullptr) {
            archive_read_free(m_archive);
            m_archive = nullptr;
        }
    }

private:
    static la_ssize_t ReadSource(archive* a, void* clientData, const void** buffer)
    {
        auto* self = static_cast<LibArchiveReader*>(clientData);
        const long long count = self->m_source->Read(self->m_block.data(), self->m_block.size());
        if (count < 0) {
            self->m_sourceFailed = true;
            archive_set_error(a, EIO, "The archive could not be read");
            return -1;
        }
        *buffer = self->m_block.data();
        return static_cast<la_ssize_t>(count);
    }

    // libarchive decides when it is done with the file (also when opening failed);
    // the file is closed then, not when the archive object goes.
    static int CloseSource(archive*, void* clientData)
    {
        static_cast<LibArchiveReader*>(clientData)->m_source.reset();
        return ARCHIVE_OK;
    }

    // Anything but success ends the archive for good.
    int Remember(int result)
    {
        m_final = result;
        return result;
    }

    std::wstring EntryName(archive_entry* entry) const
    {
#if defined(_WIN32)
        // RAR 4 names are kept wide here; taking them through UTF-8 would pass them
        // through the C library's code page and lose what it cannot hold.
        if (archive_format(m_archive) != ARCHIVE_FORMAT_RAR_V5) {
            const wchar_t* wide = archive_entry_pathname_w(entry);
            return wide != nullptr ? std::wstring(wide) : std::wstring();
        }
#endif
        // RAR 5 names are UTF-8 and kept as such; asking for the wide form on
        // Windows would go through the code page and fail for Chinese names.
        const char* utf8 = archive_entry_pathname_utf8(entry);
        return utf8 != nullptr ? Utf8ToWide(utf8) : std::wstring();
    }

    int Extract(archive_entry* entry, const std::wstring& destinationFolder)
    {
        if (archive_entry_is_encrypted(entry)) {
            return kRarMissingPassword;
        }
        const auto levels = SafeEntryLevels(destinationFolder, EntryName(entry));
        const auto type = archive_entry_filetype(entry);
        // Links and special files are never made. A file without a size is a RAR 5
        // redirection libarchive does not describe (a junction, a file copy).
        if (!levels || archive_entry_hardlink_utf8(entry) != nullptr || (type != AE_IFREG && type != AE_IFDIR) ||
            (type == AE_IFREG && !archive_entry_size_is_set(entry))) {
            return kRarCreate;
        }
        const bool folder = type == AE_IFDIR;
        const std::size_t folderLevels = folder ? levels->size() : levels->size() - 1;
        for (std::size_t i = 0; i < folderLevels; ++i) {
            if (!EnsureFolderLevel((*levels)[i])) {
                return kRarCreate;
            }
        }
        // The read-only attribute of folders means nothing to Windows Explorer but
        // "customised"; only files get theirs.
        return folder ? kRarSuccess : WriteEntryFile(entry, levels->back());
    }

    // The destination folder is the caller's; every level below it is ours to make,
    // and one that exists must be a real folder: a link left there would lead the
    // entry out of the destination. Each level is looked at once per archive: a
    // payload names the same few folders for thousands of files, and every look
    // costs a walk of the path's levels through the system (under Wine a server
    // round trip and a stat for each of them).
    bool EnsureFolderLevel(const std::wstring& path)
    {
        if (m_folders.count(path) != 0) {
            return true;
        }
        const auto attributes = Files().GetAttributes(path);
        if (!attributes) {
            if (!Files().CreateFolder(path)) {
                return false;
            }
            m_folders.emplace(path, true);
            return true;
        }
        if ((*attributes & kAttributeDirectory) == 0 || (*attributes & kAttributeReparsePoint) != 0) {
            return false;
        }
        m_folders.emplace(path, false);
        return true;
    }

    // Whether the folder that holds `path` was made by this archive. Nothing was
    // in it then, and since then only this archive's own files and folders went
    // in (it makes no links): a name there is no leftover and no link.
    bool InFolderMadeHere(const std::wstring& path) const
    {
        const auto separator = path.find_last_of(L'\\');
        if (separator == std::wstring::npos) {
            return false;
        }
        const auto folder = m_folders.find(path.substr(0, separator));
        return folder != m_folders.end() && folder->second;
    }

    int WriteEntryFile(archive_entry* entry, const std::wstring& path)
    {
        // In a folder of our own making the file is created at once; only when
        // that fails (a file of the same name came earlier in the archive and is
        // read-only, or a folder of that name is there) does it take the way
        // below, which looks first.
        std::unique_ptr<IWriteStream> file;
        if (InFolderMadeHere(path)) {
            file = Files().CreateForWriting(path);
        }
        if (file == nullptr) {
            file = CreateOverLeftover(path);
        }
        if (file == nullptr) {
            return kRarCreate;
        }
        return FinishEntryFile(entry, path, *file);
    }

    // Creates the file where something may be in the way: a real folder or a link
    // is refused, a file is replaced.
    static std::unique_ptr<IWriteStream> CreateOverLeftover(const std::wstring& path)
    {
        IFiles& files = Files();
        if (const auto attributes = files.GetAttributes(path)) {
            if ((*attributes & (kAttributeDirectory | kAttributeReparsePoint)) != 0) {
                return nullptr;
            }
            // A payload unpacked again over an old work folder meets its own
            // read-only (or hidden, or system) leftovers, which Windows will not
            // replace: the archive's copy wins.
            if (!files.SetAttributes(path, kAttributeNormal)) {
                return nullptr;
            }
        }
        return files.CreateForWriting(path);
    }

    int FinishEntryFile(archive_entry* entry, const std::wstring& path, IWriteStream& file)
    {
        IFiles& files = Files();
        int result = CopyData(entry, file);
        if (!file.Close() && result == kRarSuccess) {
            result = kRarClose;
        }
        if (result != kRarSuccess) {
            // The caller goes on after a failed file; a damaged or partial copy
            // must not be there to be installed.
            files.Delete(path);
            return result;
        }
        // A read-only entry has a mode without the owner's write bit: RAR 5 with the
        // Windows read-only attribute, RAR 4 from a Unix host (libarchive drops the
        // attribute of RAR 4 entries from Windows hosts). The file is complete
        // either way, so a failure here is not worth failing the payload for.
        if ((archive_entry_perm(entry) & 0200) == 0) {
            files.SetAttributes(path, kAttributeArchive | kAttributeReadOnly);
        }
        return kRarSuccess;
    }

    int CopyData(archive_entry* entry, IWriteStream& file)
    {
        const la_int64_t size = archive_entry_size(entry);
        // Only files with data are read: an empty entry has none to read.
        if (size == 0) {
            return kRarSuccess;
        }
        if (static_cast<std::uint64_t>(size) >= m_alongsideFrom && m_writer.Start(file)) {
            const int read =
                ReadData(size, [this](const void* block, std::size_t length) { return m_writer.Put(block, length); });
            // Every byte read before a failed write went to the file first: the
            // failed write is what a caller writing block by block would have met.
            return m_writer.Finish() ? read : kRarWrite;
        }
        return ReadData(size, [&file](const void* block, std::size_t length) { return file.Write(block, length); });
    }

    // Reads the current entry's `size` bytes of data into `write`.
    template <typename Write>
    int ReadData(la_int64_t size, Write&& write)
    {
        la_int64_t written = 0;
        int refused = kRarSuccess;
        const EntryDataEnd end = ReadEntryData(m_archive, [&](const void* block, std::size_t length, la_int64_t) {
            // More data than the header declares is as damaged as less.
            if (static_cast<la_int64_t>(length) > size - written) {
                refused = kRarBadData;
                return false;
            }
            if (!write(block, length)) {
                refused = kRarWrite;
                return false;
            }
            written += static_cast<la_int64_t>(length);
            return true;
        });
        if (end == EntryDataEnd::Failed) {
            return m_sourceFailed ? kRarRead : kRarBadData;
        }
        if (end == EntryDataEnd::Stopped) {
            return refused;
        }
        // An entry can end early without any error (a missing volume reads as zero
        // bytes, a RAR 4 entry shorter than its size passes the CRC of what is
        // there), so the count decides too.
        return written == size ? kRarSuccess : kRarBadData;
    }

    archive* m_archive;
    std::unique_ptr<IReadStream> m_source;
    std::vector<unsigned char> m_block;
    bool m_sourceFailed = false;
    // The folders this archive made (true) or found to be real folders (false).
    std::unordered_map<std::wstring, bool> m_folders;
    std::uint64_t m_alongsideFrom;
    WriterThread m_writer;            // last: its thread ends before the rest goes
    archive_entry* m_entry = nullptr; // the header read last, until it is extracted
    int m_final = kRarSuccess;        // the end or the first failure; kRarSuccess while going on
};

} // namespace

std::unique_ptr<IArchive> LibArchiveFacility::OpenForExtraction(const std::wstring& path, int& openResult)
{
    auto source = Files().OpenForReading(path);
    if (source == nullptr) {
        openResult = kRarOpen;
        return nullptr;
    }
    return OpenStreamForExtraction(std::move(source), openResult);
}

std::unique_ptr<IArchive> LibArchiveFacility::OpenStreamForExtraction(std::unique_ptr<IReadStream> source,
                                                                      int& openResult)
{
    if (source == nullptr) {
        openResult = kRarOpen;
        return nullptr;
    }
    [[maybe_unused]] NameLocale names;
    auto reader = std::make_unique<LibArchiveReader>(std::move(source), m_writing);
    openResult = reader->Open();
    if (openResult != kRarSuccess) {
        return nullptr;
    }
    return reader;
}

} // namespace platform
