#pragma once
// SHA-256 (FIPS 180-4), plain and portable: the same code in both worlds and in
// the distribution builder, so that what the builder records is what the
// setup program computes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

using Sha256Digest = std::array<std::uint8_t, 32>;

class Sha256 {
public:
    Sha256();
    void Update(const void* data, std::size_t size);
    // The digest of everything given; the object starts afresh afterwards.
    Sha256Digest Finish();

private:
    void Block(const std::uint8_t* block);

    std::array<std::uint32_t, 8> m_state;
    std::array<std::uint8_t, 64> m_pending{};
    std::size_t m_pendingSize = 0;
    std::uint64_t m_length = 0; // bytes given so far
};

Sha256Digest Sha256Of(std::string_view bytes);

} // namespace platform
