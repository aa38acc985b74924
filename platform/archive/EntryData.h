#pragma once
// Reading the data of the entry whose header libarchive read last, to its end.
// libarchive checks an entry's CRC only in the read that comes after its last
// byte, so a reader that stopped at the size the header declares would let a
// damaged file through: every reader of entry data goes through here.

#include <archive.h>

#include <cstddef>

namespace platform {

enum class EntryDataEnd {
    Ended,   // libarchive said the entry has ended
    Failed,  // libarchive failed (damaged data, a source that could not be read)
    Stopped, // the taker refused a block
};

// Hands each block of the entry's data to `take(block, length, offset)`, which
// returns false to stop, until the entry ends or libarchive fails.
template <typename Take>
EntryDataEnd ReadEntryData(archive* reader, Take&& take)
{
    for (;;) {
        const void* block = nullptr;
        std::size_t length = 0;
        la_int64_t offset = 0;
        const int result = archive_read_data_block(reader, &block, &length, &offset);
        if (result == ARCHIVE_EOF) {
            return EntryDataEnd::Ended;
        }
        if (result < ARCHIVE_WARN) {
            return EntryDataEnd::Failed;
        }
        if (!take(block, length, offset)) {
            return EntryDataEnd::Stopped;
        }
    }
}

} // namespace platform
