#pragma once
// Damage for the data of the first file entry of a RAR 4 or RAR 5 archive,
// whoever wrote it: our writer (stored) or a real archiver (compressed). The
// entry is found through its header, so the same damage lands in the same
// place whatever the method: one flipped bit in the packed data, or a recorded
// data CRC that no longer matches, with the header's own CRC mended so that
// only the data check can see it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace testing_support {

inline std::uint32_t Crc32(std::string_view bytes)
{
    std::uint32_t crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
        }
    }
    return ~crc;
}

// Where the first file entry keeps what the damage touches.
struct EntryLayout {
    bool rar5 = false;
    std::size_t header = 0;      // the header's CRC field
    std::size_t checkedFrom = 0; // the bytes its CRC covers: [checkedFrom, data)
    std::size_t dataCrc = 0;     // the recorded CRC-32 of the unpacked data
    std::size_t data = 0;        // the packed data
    std::size_t dataSize = 0;
    std::uint64_t unpackedSize = 0;
};

namespace rar_layout {

inline std::uint64_t Le(const std::string& bytes, std::size_t at, int count)
{
    if (at + count > bytes.size()) {
        throw std::invalid_argument("archive ends inside a header");
    }
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

// RAR 5's variable-length integer: 7 bits a byte, low first, high bit = more.
inline std::uint64_t Vint(const std::string& bytes, std::size_t& at)
{
    std::uint64_t value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        const auto byte = static_cast<unsigned char>(Le(bytes, at++, 1));
        value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) {
            return value;
        }
    }
    throw std::invalid_argument("RAR 5 number too long");
}

inline EntryLayout Rar4(const std::string& archive)
{
    // Marker block (7 bytes), then headers of CRC16, type, flags, size; a
    // header with flag 0x8000 (files always) is followed by data of the size
    // in the four bytes after it.
    for (std::size_t at = 7;;) {
        const auto type = Le(archive, at + 2, 1);
        const auto flags = Le(archive, at + 3, 2);
        const auto size = Le(archive, at + 5, 2);
        const std::uint64_t added = (flags & 0x8000) != 0 ? Le(archive, at + 7, 4) : 0;
        if (type == 0x74) {
            EntryLayout layout;
            layout.header = at;
            layout.checkedFrom = at + 2;
            layout.unpackedSize = Le(archive, at + 11, 4);
            layout.dataCrc = at + 16;
            layout.data = at + size;
            layout.dataSize = added;
            return layout;
        }
        if (type == 0x7B || size < 7) {
            throw std::invalid_argument("RAR 4 archive without a file entry");
        }
        at += size + added;
    }
}

inline EntryLayout Rar5(const std::string& archive)
{
    // Signature (8 bytes), then headers of CRC32, size, type, flags, [extra
    // size], [data size], ...; a file header (type 2) goes on with file flags,
    // unpacked size, attributes, [mtime if 0x2], [data CRC if 0x4].
    for (std::size_t at = 8;;) {
        std::size_t p = at + 4;
        const auto size = Vint(archive, p);
        const std::size_t body = p;
        const auto type = Vint(archive, p);
        const auto flags = Vint(archive, p);
        if ((flags & 0x1) != 0) {
            Vint(archive, p);
        }
        const std::uint64_t dataSize = (flags & 0x2) != 0 ? Vint(archive, p) : 0;
        if (type == 2) {
            const auto fileFlags = Vint(archive, p);
            EntryLayout layout;
            layout.rar5 = true;
            layout.header = at;
            layout.checkedFrom = at + 4;
            layout.unpackedSize = Vint(archive, p);
            Vint(archive, p);
            if ((fileFlags & 0x2) != 0) {
                p += 4;
            }
            if ((fileFlags & 0x4) == 0) {
                throw std::invalid_argument("RAR 5 file entry without a data CRC");
            }
            layout.dataCrc = p;
            layout.data = body + size;
            layout.dataSize = dataSize;
            return layout;
        }
        if (type == 5) {
            throw std::invalid_argument("RAR 5 archive without a file entry");
        }
        at = body + size + dataSize;
    }
}

} // namespace rar_layout

inline EntryLayout FirstEntryLayout(const std::string& archive)
{
    if (archive.compare(0, 7, std::string("Rar!\x1A\x07\x00", 7)) == 0) {
        return rar_layout::Rar4(archive);
    }
    if (archive.compare(0, 8, std::string("Rar!\x1A\x07\x01\x00", 8)) == 0) {
        return rar_layout::Rar5(archive);
    }
    throw std::invalid_argument("no RAR signature");
}

// The CRC recorded for the first entry's unpacked data.
inline std::uint32_t RecordedDataCrc(const std::string& archive)
{
    return static_cast<std::uint32_t>(rar_layout::Le(archive, FirstEntryLayout(archive).dataCrc, 4));
}

// The first entry's packed data with `mask` flipped in its byte at `index`.
inline std::string WithDataBitFlipped(std::string archive, std::size_t index, unsigned char mask)
{
    const EntryLayout layout = FirstEntryLayout(archive);
    if (index >= layout.dataSize) {
        throw std::invalid_argument("no such data byte");
    }
    archive[layout.data + index] = static_cast<char>(archive[layout.data + index] ^ mask);
    return archive;
}

// The first entry's recorded data CRC with one bit flipped, and the header's
// own CRC made good again (RAR 4 keeps the low 16 bits of a CRC-32).
inline std::string WithDataCrcFlipped(std::string archive)
{
    const EntryLayout layout = FirstEntryLayout(archive);
    archive[layout.dataCrc] = static_cast<char>(archive[layout.dataCrc] ^ 0x01);
    const std::uint32_t crc =
        Crc32(std::string_view(archive).substr(layout.checkedFrom, layout.data - layout.checkedFrom));
    for (int i = 0; i < (layout.rar5 ? 4 : 2); ++i) {
        archive[layout.header + i] = static_cast<char>(crc >> (8 * i));
    }
    return archive;
}

} // namespace testing_support
