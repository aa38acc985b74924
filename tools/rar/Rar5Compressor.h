#pragma once
// The compressed data of a solid RAR 5 archive: LZ with a large dictionary
// (hash chains, lazy matching against prices taken from the codes of the block
// before, the four repeat distances) and the format's Huffman coding, with the
// x86 call filter on regions of code. One stream runs through every file, so a
// file's matches may reach back into the files before it; each file's data is
// its own run of blocks, as the readers expect.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rarpack {

struct CompressionSettings {
    // Dictionary size, a power of two from 128 KiB to 64 MiB (the largest
    // libarchive accepts); 0 picks the smallest that holds the whole stream.
    std::uint32_t dictionary = 0;
    bool x86Filter = true;
    // How many earlier positions the match finder tries per position.
    int chainDepth = 96;
};

class Rar5Compressor {
public:
    // `files` are the contents of the files in archive order (empty ones
    // included; they get no data). Throws std::invalid_argument for a
    // dictionary the format cannot declare or a stream of 4 GiB or more.
    Rar5Compressor(const std::vector<std::string_view>& files, const CompressionSettings& settings);

    // The packed data of file `index`; call in order, once each, for non-empty files.
    std::string Compress(std::size_t index);

    // The dictionary field of the files' compression information (bits 10-13).
    std::uint64_t DictionaryBits() const { return dictionaryBits_; }

private:
    struct Filter {
        std::uint64_t start = 0; // in the file
        std::uint32_t length = 0;
    };
    struct Token {
        enum Kind : std::uint8_t { Literal, Match, Repeat, LastLength, FilterStart } kind = Literal;
        std::uint32_t length = 0;   // Match, Repeat: bytes; Literal: the byte; FilterStart: region length
        std::uint32_t distance = 0; // Match: distance; Repeat: which one (0-3); FilterStart: start ahead
    };

    // `limit` cut so that a match written at `pos` does not run over the end
    // of the reader's circular window: unar (1.10) writes such a match wrongly.
    std::uint32_t Unwrapped(std::uint32_t pos, std::uint32_t limit) const;
    void Insert(std::uint32_t pos);
    void Find(std::uint32_t pos, std::uint32_t end, std::uint32_t& bestLength, std::uint32_t& bestDistance) const;
    // `variant` picks one of the equivalent forms of the code table; `endsWell`
    // says whether the block ends the way every reader takes it.
    std::string EncodeBlock(const std::vector<Token>& tokens, bool last, unsigned variant, bool& endsWell);
    void TakePrices(const std::vector<std::uint8_t>& lengths);

    std::vector<std::uint8_t> stream_;         // every file's bytes, filtered, back to back
    std::vector<std::uint64_t> fileStart_;     // where each file begins in stream_
    std::vector<std::vector<Filter>> filters_; // per file
    std::uint32_t window_ = 0;
    std::uint64_t dictionaryBits_ = 0;
    int chainDepth_ = 0;
    int hashBits_ = 0;
    std::vector<std::uint32_t> head_;
    std::vector<std::uint32_t> prev_;
    std::uint32_t inserted_ = 0; // positions below this are in the hash chains

    // Price of each symbol in bits, from the block before.
    std::vector<std::uint8_t> price_;
    int literalBits_ = 8;
};

} // namespace rarpack
