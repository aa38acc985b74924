#include "tools/rar/X86Filter.h"

namespace rarpack {
namespace {

// Positions wrap at 16 MiB, the reader's fixed "file size" of the filter.
constexpr std::uint32_t kFileSize = 0x1000000;

std::uint32_t Le32(std::string_view bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

// The operands the reader converts back are those whose absolute form lies in
// [0, 16 MiB): relative values in [-offset, 16 MiB - offset) become
// value + offset, those in [16 MiB - offset, 16 MiB) become value - 16 MiB,
// and every other value stays as it is (the reader leaves it alone too).
bool Converts(std::uint32_t relative, std::uint32_t offset)
{
    return relative + offset < kFileSize || relative < kFileSize;
}

std::uint32_t Converted(std::uint32_t relative, std::uint32_t offset)
{
    if (relative + offset < kFileSize) {
        return relative + offset;
    }
    return relative - kFileSize;
}

// The reader's walk: an E8 byte anywhere but in the last four bytes of the
// region starts an operand, and the four operand bytes are never themselves
// taken for an E8.
template <typename Visit>
void ForEachCall(std::size_t size, std::string_view bytes, Visit visit)
{
    for (std::size_t i = 0; i + 4 < size;) {
        const bool call = static_cast<unsigned char>(bytes[i]) == 0xE8;
        ++i;
        if (call) {
            visit(i);
            i += 4;
        }
    }
}

} // namespace

bool X86FilterPays(std::string_view region)
{
    std::size_t calls = 0;
    std::size_t near = 0;
    ForEachCall(region.size(), region, [&](std::size_t at) {
        ++calls;
        // Near calls: within 16 MiB either way of the call.
        const std::uint32_t relative = Le32(region, at);
        if (relative < kFileSize || relative > 0u - kFileSize) {
            ++near;
        }
    });
    // In code most E8 bytes are calls; in other data about 1 in 128 operands
    // looks near by chance.
    return near >= 16 && near * 4 >= calls;
}

void ApplyX86Filter(std::string& region, std::uint64_t fileOffset)
{
    ForEachCall(region.size(), region, [&](std::size_t at) {
        const auto offset = static_cast<std::uint32_t>((fileOffset + at) % kFileSize);
        const std::uint32_t relative = Le32(region, at);
        if (!Converts(relative, offset)) {
            return;
        }
        const std::uint32_t absolute = Converted(relative, offset);
        for (int i = 0; i < 4; ++i) {
            region[at + static_cast<std::size_t>(i)] = static_cast<char>((absolute >> (8 * i)) & 0xFF);
        }
    });
}

} // namespace rarpack
