/*
 * Decides from the headers of a BMP file whether Windows can load and draw it, without decoding a
 * pixel. CheckLogo goes through the fields in file order of need: signature, header size,
 * dimensions, depth, compression, and last whether the pixel data fits in the file. Each step
 * relies on the ones before it having passed, so the first error ends the check and a file gets at
 * most one.
 */
#include "tools/distbuild/LogoCheck.h"

#include <cstdint>

namespace distbuild {

namespace {

// Reads `size` bytes (at most 4) as a little-endian number, from the highest byte down: 36 04
// gives 0x0436, that is 1078. There is no bounds check, so callers must first make sure that at +
// size is within the bytes.
std::uint32_t Le(std::string_view bytes, std::size_t at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    }
    return value;
}

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3;
// Wider or taller than this is no logo but a mistake (or a hostile file).
constexpr std::int64_t kLargestSide = 4096;

} // namespace

void CheckLogo(std::string_view bytes, const std::string& shown, Report& report)
{
    // 26 bytes are the file header and the smallest info header, enough for the two reads that
    // follow.
    if (bytes.size() < kFileHeaderSize + 12 || bytes.substr(0, 2) != "BM") {
        report.Error(shown, 0, "not a BMP file (it does not start with \"BM\")");
        return;
    }
    const std::uint32_t pixelOffset = Le(bytes, 10, 4);
    const std::uint32_t infoSize = Le(bytes, kFileHeaderSize, 4);
    if (infoSize != 12 && infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 && infoSize != 124) {
        report.Error(shown, 0, "unknown bitmap header of " + std::to_string(infoSize) + " bytes");
        return;
    }
    // infoSize is at most 124 here, so the sum cannot overflow. From here on every header field
    // read below lies inside the file.
    if (bytes.size() < kFileHeaderSize + infoSize) {
        report.Error(shown, 0, "the file ends inside its bitmap header");
        return;
    }
    // The 12-byte header has unsigned 16-bit sides and no compression field; the longer ones have
    // signed 32-bit sides, which moves the fields after them.
    const bool core = infoSize == 12;
    const std::int64_t width = core ? Le(bytes, 18, 2) : static_cast<std::int32_t>(Le(bytes, 18, 4));
    const std::int64_t height = core ? Le(bytes, 20, 2) : static_cast<std::int32_t>(Le(bytes, 22, 4));
    const std::uint32_t planes = core ? Le(bytes, 22, 2) : Le(bytes, 26, 2);
    const std::uint32_t bits = core ? Le(bytes, 24, 2) : Le(bytes, 28, 2);
    const std::uint32_t compression = core ? kRgb : Le(bytes, 30, 4);
    // A negative height means rows stored from the top down. In 64 bits even the lowest 32-bit
    // value can be negated.
    const std::int64_t rows = height < 0 ? -height : height;
    if (width <= 0 || rows == 0 || width > kLargestSide || rows > kLargestSide) {
        report.Error(shown, 0,
                     "size " + std::to_string(width) + " x " + std::to_string(height) + " is no logo (1 to " +
                         std::to_string(kLargestSide) + " pixels each way)");
        return;
    }
    if (planes != 1 || (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
        report.Error(shown, 0,
                     std::to_string(bits) + " bits per pixel in " + std::to_string(planes) +
                         " planes: Windows loads 1, 4, 8, 16, 24 or 32 bits in one plane");
        return;
    }
    // Run-length coding is tied to its own depth, and bit fields to 16 or 32 bits.
    const bool known = compression == kRgb || (compression == kRle8 && bits == 8) ||
                       (compression == kRle4 && bits == 4) || (compression == kBitFields && (bits == 16 || bits == 32));
    if (!known) {
        report.Error(shown, 0,
                     "compression " + std::to_string(compression) + " with " + std::to_string(bits) +
                         " bits per pixel: Windows draws no such bitmap in a window (JPEG and PNG inside a BMP "
                         "are for printers only); save it as an uncompressed BMP");
        return;
    }
    if (compression == kRgb || compression == kBitFields) {
        // Each row is padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, (120 +
        // 31) / 32 is 4, so the row takes 16 bytes.
        const std::uint64_t stride = ((static_cast<std::uint64_t>(width) * bits + 31) / 32) * 4;
        const std::uint64_t pixels = stride * static_cast<std::uint64_t>(rows);
        // The sum is made in 64 bits, so a huge offset cannot wrap round and pass. Pixels may not
        // begin inside the headers either.
        if (pixelOffset < kFileHeaderSize + infoSize || pixelOffset + pixels > bytes.size()) {
            report.Error(shown, 0,
                         "the file ends before its pixels do (" + std::to_string(bytes.size()) + " bytes, " +
                             std::to_string(pixelOffset + pixels) + " needed)");
            return;
        }
    } else if (pixelOffset >= bytes.size()) {
        // The length of run-length data is not known without decoding it, so only its start is
        // checked.
        report.Error(shown, 0, "the file ends before its pixels begin");
    }
}

} // namespace distbuild
