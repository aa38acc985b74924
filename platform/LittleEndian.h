#pragma once
// Fields of Windows file formats (a program image, the distribution record)
// in bytes held as a string: every one stores its numbers low byte first.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The number in the `width` bytes at `offset`, which the caller has made sure are there.
inline std::uint64_t ReadLittleEndian(std::string_view bytes, std::size_t offset, std::size_t width)
{
    std::uint64_t value = 0;
    for (std::size_t i = width; i > 0; --i) {
        value = value << 8 | static_cast<unsigned char>(bytes[offset + i - 1]);
    }
    return value;
}

// Puts the low `width` bytes of `value` at `offset`, which the caller has made sure are there.
inline void WriteLittleEndian(std::string& bytes, std::size_t offset, std::size_t width, std::uint64_t value)
{
    for (std::size_t i = 0; i < width; ++i) {
        bytes[offset + i] = static_cast<char>(value >> (8 * i) & 0xFF);
    }
}

} // namespace platform
