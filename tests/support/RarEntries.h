#pragma once
// The entries of a test archive, as the RAR writer takes them: a folder, a
// file with its bytes, and binary data that shows a dropped or shifted byte.

#include "tools/rar/RarWriter.h"

#include <cstddef>
#include <string>

namespace testing_support {

inline rarpack::Entry Folder(const std::string& path)
{
    rarpack::Entry entry;
    entry.path = path;
    entry.folder = true;
    return entry;
}

inline rarpack::Entry File(const std::string& path, const std::string& data, bool readOnly = false)
{
    rarpack::Entry entry;
    entry.path = path;
    entry.data = data;
    entry.readOnly = readOnly;
    return entry;
}

// Every byte value, several times over, so a dropped or shifted byte shows.
inline std::string Binary(std::size_t size)
{
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i) {
        bytes.push_back(static_cast<char>((i * 7 + i / 256) & 0xFF));
    }
    return bytes;
}

} // namespace testing_support
