#include "tools/rar/Rar5Compressor.h"

#include "tools/rar/Huffman.h"
#include "tools/rar/X86Filter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace rarpack {
namespace {

// The four codes of a block, back to back in the order the reader takes
// their lengths: literals and commands, distance slots, the low four bits of
// long distances, the lengths of repeated distances.
constexpr std::size_t kMainSymbols = 306;
constexpr std::size_t kDistanceSymbols = 64;
constexpr std::size_t kLowSymbols = 16;
constexpr std::size_t kRepeatSymbols = 44;
constexpr std::size_t kDistanceBase = kMainSymbols;
constexpr std::size_t kLowBase = kDistanceBase + kDistanceSymbols;
constexpr std::size_t kRepeatBase = kLowBase + kLowSymbols;
constexpr std::size_t kAllSymbols = kRepeatBase + kRepeatSymbols;
constexpr std::size_t kLengthCodeSymbols = 20;

constexpr std::uint32_t kFilterSymbol = 256;
constexpr std::uint32_t kLastLengthSymbol = 257;
constexpr std::uint32_t kRepeatSymbol = 258;
constexpr std::uint32_t kMatchSymbol = 262;
constexpr std::uint32_t kFilterE8 = 1;

constexpr std::uint32_t kMinDictionary = 0x20000;
constexpr std::uint32_t kMaxDictionary = 0x4000000;
constexpr std::uint32_t kMaxLength = 4097; // the longest the length slots hold
// The reader checks a filter's region against 4 MiB and half its window; a
// quarter of the window keeps the region clear of what it unpacks meanwhile.
constexpr std::uint32_t kMaxFilterRegion = 0x400000;
constexpr std::size_t kBlockTokens = 0x4000;
// The hash table grows with the stream, up to 4 Mi chains.
constexpr int kMaxHashBits = 22;
constexpr int kShortHashBits = 16;
constexpr std::uint32_t kNiceLength = 512;
constexpr unsigned kTableVariants = 256;

// Where each of the four codes stands in `kAllSymbols`.
struct CodePart {
    std::size_t base;
    std::size_t size;
};
constexpr std::array<CodePart, 4> kCodeParts = {
    {{0, kMainSymbols}, {kDistanceBase, kDistanceSymbols}, {kLowBase, kLowSymbols}, {kRepeatBase, kRepeatSymbols}}};

// `make` applied to each code's part of `all` on its own, the results back to back.
template <typename Out, typename In, typename Make>
std::vector<Out> PerCode(const std::vector<In>& all, Make make)
{
    std::vector<Out> result;
    for (const CodePart& part : kCodeParts) {
        const std::vector<In> some(all.begin() + static_cast<std::ptrdiff_t>(part.base),
                                   all.begin() + static_cast<std::ptrdiff_t>(part.base + part.size));
        const std::vector<Out> made = make(some);
        result.insert(result.end(), made.begin(), made.end());
    }
    return result;
}

// Bits a code writes for the length `value` (match length minus 2).
struct Slot {
    std::uint32_t slot = 0;
    int extraBits = 0;
    std::uint32_t extra = 0;
};

Slot LengthSlot(std::uint32_t value)
{
    if (value < 8) {
        return {value, 0, 0};
    }
    const int bits = std::bit_width(value) - 3;
    return {static_cast<std::uint32_t>(4 * (bits + 1)) + ((value >> bits) & 3), bits, value & ((1u << bits) - 1)};
}

// Distance minus 1.
Slot DistanceSlot(std::uint32_t value)
{
    if (value < 4) {
        return {value, 0, 0};
    }
    const int bits = std::bit_width(value) - 2;
    return {static_cast<std::uint32_t>(2 * (bits + 1)) + ((value >> bits) & 1), bits, value & ((1u << bits) - 1)};
}

// Longer distances carry an implied extra byte or more of length.
std::uint32_t LengthBonus(std::uint32_t distance)
{
    return (distance > 0x100 ? 1u : 0u) + (distance > 0x2000 ? 1u : 0u) + (distance > 0x40000 ? 1u : 0u);
}

std::size_t TableOf(std::size_t symbol)
{
    return symbol < kDistanceBase ? 0 : symbol < kLowBase ? 1 : symbol < kRepeatBase ? 2 : 3;
}

constexpr std::array<std::size_t, 5> kTableBase = {0, kDistanceBase, kLowBase, kRepeatBase, kAllSymbols};

class BitWriter {
public:
    void Put(std::uint32_t value, int bits)
    {
        if (bits == 0) {
            return;
        }
        pending_ = (pending_ << bits) | (value & ((std::uint64_t{1} << bits) - 1));
        count_ += bits;
        while (count_ >= 8) {
            count_ -= 8;
            out_.push_back(static_cast<char>((pending_ >> count_) & 0xFF));
        }
    }
    void PutCode(const std::vector<std::uint16_t>& codes, const std::vector<std::uint8_t>& lengths, std::size_t symbol)
    {
        lastCode_[TableOf(symbol)] = Bits();
        Put(codes[symbol], lengths[symbol]);
    }
    // Where the last code of each of the four tables began (0: none yet).
    const std::array<std::uint64_t, 4>& LastCodes() const { return lastCode_; }
    std::uint64_t Bits() const { return out_.size() * 8 + static_cast<std::uint64_t>(count_); }
    std::string Finish()
    {
        if (count_ > 0) {
            out_.push_back(static_cast<char>((pending_ << (8 - count_)) & 0xFF));
            count_ = 0;
        }
        return std::move(out_);
    }

private:
    std::string out_;
    std::uint64_t pending_ = 0;
    int count_ = 0;
    std::array<std::uint64_t, 4> lastCode_{};
};

// The run-length form of the 430 code lengths: 0-15 a length, 16/17 the
// previous length 3-10 / 11-138 more times, 18/19 that many zeros.
// `variant` picks among equivalent forms (which changes only how many bits
// the table takes): its low four bits say how many runs of 3-10 zeros are
// written as single zeros, the rest how many runs of 14 zeros or more end in
// a run of three of their own.
struct LengthOp {
    std::uint8_t symbol = 0;
    int extraBits = 0;
    std::uint32_t extra = 0;
};

std::vector<LengthOp> RunLengths(const std::vector<std::uint8_t>& lengths, unsigned variant)
{
    unsigned spelledOut = variant & 15;
    unsigned split = variant >> 4;
    std::vector<LengthOp> ops;
    for (std::size_t i = 0; i < lengths.size();) {
        std::size_t run = 1;
        while (i + run < lengths.size() && lengths[i + run] == lengths[i]) {
            ++run;
        }
        std::size_t left = run;
        if (lengths[i] != 0) {
            ops.push_back({lengths[i], 0, 0});
            --left;
        }
        const bool zeros = lengths[i] == 0;
        if (zeros && left >= 3 && left <= 10 && spelledOut > 0) {
            --spelledOut;
            left = 0;
            ops.insert(ops.end(), run, LengthOp{0, 0, 0});
        }
        if (zeros && left >= 14 && left <= 141 && split > 0) {
            --split;
            ops.push_back({19, 7, static_cast<std::uint32_t>(left - 3 - 11)});
            left = 3;
        }
        while (left >= 3) {
            const std::size_t take = std::min<std::size_t>(left, 138);
            if (take >= 11) {
                ops.push_back({static_cast<std::uint8_t>(zeros ? 19 : 17), 7, static_cast<std::uint32_t>(take - 11)});
            } else {
                ops.push_back({static_cast<std::uint8_t>(zeros ? 18 : 16), 3, static_cast<std::uint32_t>(take - 3)});
            }
            left -= take;
        }
        for (; left > 0; --left) {
            ops.push_back({lengths[i], 0, 0});
        }
        i += run;
    }
    return ops;
}

// The 20 lengths of the code the run-length form is written in, as nibbles:
// 15 escapes, followed by 0 for a length of 15 or by n for n + 2 zeros.
void PutLengthCodeLengths(BitWriter& bits, const std::vector<std::uint8_t>& lengths)
{
    for (std::size_t i = 0; i < lengths.size();) {
        if (lengths[i] == 15) {
            bits.Put(15, 4);
            bits.Put(0, 4);
            ++i;
            continue;
        }
        if (lengths[i] == 0) {
            std::size_t run = 1;
            while (i + run < lengths.size() && lengths[i + run] == 0 && run < 16) {
                ++run;
            }
            if (run >= 3) {
                bits.Put(15, 4);
                bits.Put(static_cast<std::uint32_t>(run - 2), 4);
                i += run;
                continue;
            }
        }
        bits.Put(lengths[i], 4);
        ++i;
    }
}

std::uint32_t Hash4(const std::uint8_t* p, int bits)
{
    std::uint32_t value = 0;
    std::memcpy(&value, p, 4);
    return (value * 2654435761u) >> (32 - bits);
}

std::uint32_t Hash3(const std::uint8_t* p)
{
    const std::uint32_t value = p[0] | (p[1] << 8) | (p[2] << 16);
    return (value * 2654435761u) >> (32 - kShortHashBits);
}

// How far the bytes at a and b agree, up to `limit`.
std::uint32_t Agreement(const std::uint8_t* a, const std::uint8_t* b, std::uint32_t limit)
{
    std::uint32_t length = 0;
    while (length + 8 <= limit) {
        std::uint64_t x = 0;
        std::uint64_t y = 0;
        std::memcpy(&x, a + length, 8);
        std::memcpy(&y, b + length, 8);
        if (x != y) {
            return length + static_cast<std::uint32_t>(std::countr_zero(x ^ y) / 8);
        }
        length += 8;
    }
    while (length < limit && a[length] == b[length]) {
        ++length;
    }
    return length;
}

} // namespace

Rar5Compressor::Rar5Compressor(const std::vector<std::string_view>& files, const CompressionSettings& settings)
    : chainDepth_(settings.chainDepth), price_(kAllSymbols, 8)
{
    std::uint64_t total = 0;
    for (const std::string_view file : files) {
        total += file.size();
    }
    if (total >= 0xFFFFFFFFu - kMaxLength) {
        throw std::invalid_argument("compressed payload of 4 GiB or more (pack it stored)");
    }
    window_ = settings.dictionary;
    if (window_ == 0) {
        window_ = kMinDictionary;
        while (window_ < kMaxDictionary && window_ < total) {
            window_ *= 2;
        }
    }
    if (window_ < kMinDictionary || window_ > kMaxDictionary || !std::has_single_bit(window_)) {
        throw std::invalid_argument("dictionary of " + std::to_string(window_) +
                                    " bytes: a power of two from 128 KiB to 64 MiB is needed");
    }
    dictionaryBits_ = static_cast<std::uint64_t>(std::countr_zero(window_ / kMinDictionary)) << 10;

    const std::uint32_t region = std::min(kMaxFilterRegion, window_ / 4);
    stream_.reserve(total + 8);
    for (const std::string_view file : files) {
        fileStart_.push_back(stream_.size());
        std::vector<Filter> filters;
        for (std::uint64_t at = 0; at < file.size(); at += region) {
            const auto length = static_cast<std::uint32_t>(std::min<std::uint64_t>(region, file.size() - at));
            std::string part(file.substr(at, length));
            if (settings.x86Filter && length > 4 && X86FilterPays(part)) {
                ApplyX86Filter(part, at);
                filters.push_back({at, length});
            }
            stream_.insert(stream_.end(), part.begin(), part.end());
        }
        filters_.push_back(std::move(filters));
    }
    fileStart_.push_back(stream_.size());
    // Room for the match finder's word-wide reads past the end.
    stream_.resize(stream_.size() + 8, 0);
    hashBits_ = std::clamp(static_cast<int>(std::bit_width(total)) - 2, kShortHashBits, kMaxHashBits);
    head_.assign(std::size_t{1} << hashBits_, 0);
    head_.resize(head_.size() + (std::size_t{1} << kShortHashBits), 0);
    prev_.assign(std::min<std::uint64_t>(window_, std::bit_ceil(std::max<std::uint64_t>(total, 1))), 0);
}

std::uint32_t Rar5Compressor::Unwrapped(std::uint32_t pos, std::uint32_t limit) const
{
    return std::min(limit, window_ - (pos & (window_ - 1)));
}

void Rar5Compressor::Insert(std::uint32_t pos)
{
    const std::uint64_t end = fileStart_.back();
    if (pos + 4 <= end) {
        const std::uint32_t hash = Hash4(&stream_[pos], hashBits_);
        prev_[pos & (prev_.size() - 1)] = head_[hash];
        head_[hash] = pos + 1;
    }
    if (pos + 3 <= end) {
        head_[(std::size_t{1} << hashBits_) + Hash3(&stream_[pos])] = pos + 1;
    }
}

void Rar5Compressor::Find(std::uint32_t pos, std::uint32_t end, std::uint32_t& bestLength,
                          std::uint32_t& bestDistance) const
{
    bestLength = 0;
    bestDistance = 0;
    const std::uint32_t limit = Unwrapped(pos, std::min(kMaxLength, end - pos));
    if (limit < 3) {
        return;
    }
    const std::uint8_t* here = &stream_[pos];
    const std::uint32_t maxDistance =
        std::min<std::uint32_t>(window_ - 1, static_cast<std::uint32_t>(prev_.size() - 1));
    // A three-byte match only pays near by.
    const std::uint32_t short3 = head_[(std::size_t{1} << hashBits_) + Hash3(here)];
    if (short3 != 0 && pos - (short3 - 1) <= 0x2000) {
        const std::uint32_t distance = pos - (short3 - 1);
        const std::uint32_t length = Agreement(here, here - distance, limit);
        if (length >= 3) {
            bestLength = length;
            bestDistance = distance;
        }
    }
    if (limit < 4) {
        return;
    }
    std::uint32_t candidate = head_[Hash4(here, hashBits_)];
    std::uint32_t newest = pos;
    for (int depth = chainDepth_; candidate != 0 && depth > 0; --depth) {
        const std::uint32_t at = candidate - 1;
        if (at >= newest) {
            break; // the chain ran into a slot reused by a newer position
        }
        const std::uint32_t distance = pos - at;
        if (distance > maxDistance) {
            break;
        }
        newest = at;
        if (here[bestLength] == stream_[at + bestLength] || bestLength == 0) {
            const std::uint32_t length = Agreement(here, &stream_[at], limit);
            if (length > bestLength && length >= 2 + LengthBonus(distance)) {
                // One byte longer is not worth a distance many times as far.
                const bool worth = bestLength == 0 || length > bestLength + 1 ||
                                   std::bit_width(distance) <= std::bit_width(bestDistance) + 4;
                if (worth) {
                    bestLength = length;
                    bestDistance = distance;
                    if (length >= kNiceLength || length == limit) {
                        break;
                    }
                }
            }
        }
        candidate = prev_[at & (prev_.size() - 1)];
    }
}

void Rar5Compressor::TakePrices(const std::vector<std::uint8_t>& lengths)
{
    for (std::size_t symbol = 0; symbol < kAllSymbols; ++symbol) {
        price_[symbol] = lengths[symbol] != 0 ? lengths[symbol] : 13;
    }
}

std::string Rar5Compressor::EncodeBlock(const std::vector<Token>& tokens, bool last, unsigned variant, bool& endsWell)
{
    std::vector<std::uint32_t> counts(kAllSymbols, 0);
    for (const Token& token : tokens) {
        switch (token.kind) {
        case Token::Literal:
            ++counts[token.length];
            break;
        case Token::FilterStart:
            ++counts[kFilterSymbol];
            break;
        case Token::LastLength:
            ++counts[kLastLengthSymbol];
            break;
        case Token::Repeat:
            ++counts[kRepeatSymbol + token.distance];
            ++counts[kRepeatBase + LengthSlot(token.length - 2).slot];
            break;
        case Token::Match: {
            const Slot distance = DistanceSlot(token.distance - 1);
            ++counts[kMatchSymbol + LengthSlot(token.length - LengthBonus(token.distance) - 2).slot];
            ++counts[kDistanceBase + distance.slot];
            if (distance.extraBits >= 4) {
                ++counts[kLowBase + (distance.extra & 15)];
            }
            break;
        }
        }
    }
    // Each of the four codes is built on its own, from its part of the counts.
    const std::vector<std::uint8_t> lengths =
        PerCode<std::uint8_t>(counts, [](const std::vector<std::uint32_t>& some) { return CodeLengths(some); });
    // Codes per table, indexed like `lengths`.
    const std::vector<std::uint16_t> codes = PerCode<std::uint16_t>(lengths, CanonicalCodes);

    const std::vector<LengthOp> ops = RunLengths(lengths, variant);
    std::vector<std::uint32_t> opCounts(kLengthCodeSymbols, 0);
    for (const LengthOp& op : ops) {
        ++opCounts[op.symbol];
    }
    const std::vector<std::uint8_t> opLengths = CodeLengths(opCounts);
    const std::vector<std::uint16_t> opCodes = CanonicalCodes(opLengths);

    BitWriter bits;
    PutLengthCodeLengths(bits, opLengths);
    for (const LengthOp& op : ops) {
        bits.PutCode(opCodes, opLengths, op.symbol);
        bits.Put(op.extra, op.extraBits);
    }
    const auto putNumber = [&](std::uint32_t value) {
        int bytes = 1;
        while (bytes < 4 && (value >> (8 * bytes)) != 0) {
            ++bytes;
        }
        bits.Put(static_cast<std::uint32_t>(bytes - 1), 2);
        for (int i = 0; i < bytes; ++i) {
            bits.Put((value >> (8 * i)) & 0xFF, 8);
        }
    };
    for (const Token& token : tokens) {
        switch (token.kind) {
        case Token::Literal:
            bits.PutCode(codes, lengths, token.length);
            break;
        case Token::FilterStart:
            bits.PutCode(codes, lengths, kFilterSymbol);
            putNumber(token.distance);
            putNumber(token.length);
            bits.Put(kFilterE8, 3);
            break;
        case Token::LastLength:
            bits.PutCode(codes, lengths, kLastLengthSymbol);
            break;
        case Token::Repeat: {
            const Slot length = LengthSlot(token.length - 2);
            bits.PutCode(codes, lengths, kRepeatSymbol + token.distance);
            bits.PutCode(codes, lengths, kRepeatBase + length.slot);
            bits.Put(length.extra, length.extraBits);
            break;
        }
        case Token::Match: {
            const Slot length = LengthSlot(token.length - LengthBonus(token.distance) - 2);
            const Slot distance = DistanceSlot(token.distance - 1);
            bits.PutCode(codes, lengths, kMatchSymbol + length.slot);
            bits.Put(length.extra, length.extraBits);
            bits.PutCode(codes, lengths, kDistanceBase + distance.slot);
            if (distance.extraBits >= 4) {
                bits.Put(distance.extra >> 4, distance.extraBits - 4);
                bits.PutCode(codes, lengths, kLowBase + (distance.extra & 15));
            } else {
                bits.Put(distance.extra, distance.extraBits);
            }
            break;
        }
        }
    }
    TakePrices(lengths);
    std::uint64_t literalCount = 0;
    std::uint64_t literalSum = 0;
    for (std::size_t symbol = 0; symbol < 256; ++symbol) {
        literalCount += counts[symbol];
        literalSum += std::uint64_t{counts[symbol]} * lengths[symbol];
    }
    literalBits_ = literalCount != 0 ? static_cast<int>((literalSum + literalCount / 2) / literalCount) : 8;

    const std::uint64_t bitCount = bits.Bits();
    // unar (1.10) reads ahead of a code by up to the longest code of its
    // table, and fails where that runs past the end of a file's data. So each
    // table's last code must begin at least that far before the end of the
    // last byte; the caller tries other forms of the table until it does.
    endsWell = true;
    const std::uint64_t endBits = (bitCount + 7) / 8 * 8;
    for (std::size_t table = 0; table < 4 && last; ++table) {
        const std::uint64_t start = bits.LastCodes()[table];
        const std::uint8_t longest =
            *std::max_element(lengths.begin() + static_cast<std::ptrdiff_t>(kTableBase[table]),
                              lengths.begin() + static_cast<std::ptrdiff_t>(kTableBase[table + 1]));
        endsWell = endsWell && (start == 0 || endBits - start >= longest);
    }
    std::string body = bits.Finish();
    const auto lastBits = static_cast<std::uint8_t>(bitCount - 8 * (body.size() - 1));
    const std::size_t size = body.size();
    const int sizeBytes = size < 0x100 ? 1 : size < 0x10000 ? 2 : 3;
    const auto flags = static_cast<std::uint8_t>((lastBits - 1) | ((sizeBytes - 1) << 3) | (last ? 0x40 : 0) | 0x80);
    std::uint8_t check = 0x5A ^ flags;
    std::string header(1, static_cast<char>(flags));
    header.push_back('\0');
    for (int i = 0; i < sizeBytes; ++i) {
        header.push_back(static_cast<char>((size >> (8 * i)) & 0xFF));
    }
    // The check covers all three size bytes, written or not.
    check = static_cast<std::uint8_t>(check ^ (size & 0xFF) ^ ((size >> 8) & 0xFF) ^ ((size >> 16) & 0xFF));
    header[1] = static_cast<char>(check);
    return header + body;
}

std::string Rar5Compressor::Compress(std::size_t index)
{
    const auto start = static_cast<std::uint32_t>(fileStart_[index]);
    const auto end = static_cast<std::uint32_t>(fileStart_[index + 1]);
    const std::vector<Filter>& filters = filters_[index];
    std::size_t nextFilter = 0;

    // The reader's repeat state at a file's start is whatever the file before
    // left; readers differ in whether they keep it, so a file uses only what
    // it has set itself.
    std::uint32_t repeats[4] = {0, 0, 0, 0};
    std::uint32_t knownRepeats = 0;
    std::uint32_t lastLength = 0;

    std::string packed;
    std::vector<Token> tokens;
    tokens.reserve(kBlockTokens + 8);

    // What a match or repeat saves is counted against literals of the
    // average price in the block before.
    const int& literalBits = literalBits_;

    struct Choice {
        Token token;
        int gain = 0;
    };
    const auto matchPrice = [&](std::uint32_t length, std::uint32_t distance) {
        const Slot lengthSlot = LengthSlot(length - LengthBonus(distance) - 2);
        const Slot distanceSlot = DistanceSlot(distance - 1);
        int price =
            price_[kMatchSymbol + lengthSlot.slot] + lengthSlot.extraBits + price_[kDistanceBase + distanceSlot.slot];
        if (distanceSlot.extraBits >= 4) {
            price += distanceSlot.extraBits - 4 + price_[kLowBase + (distanceSlot.extra & 15)];
        } else {
            price += distanceSlot.extraBits;
        }
        return price;
    };
    const auto repeatPrice = [&](std::uint32_t which, std::uint32_t length) {
        const Slot lengthSlot = LengthSlot(length - 2);
        return price_[kRepeatSymbol + which] + price_[kRepeatBase + lengthSlot.slot] + lengthSlot.extraBits;
    };
    const auto insertTo = [&](std::uint32_t pos) {
        for (; inserted_ < pos; ++inserted_) {
            Insert(inserted_);
        }
    };
    const auto best = [&](std::uint32_t pos) {
        insertTo(pos);
        Choice choice;
        const std::uint32_t limit = Unwrapped(pos, std::min(kMaxLength, end - pos));
        for (std::uint32_t which = 0; which < knownRepeats && limit >= 2; ++which) {
            const std::uint32_t distance = repeats[which];
            if (distance > pos || distance > window_ - 1) {
                continue;
            }
            const std::uint32_t length = Agreement(&stream_[pos], &stream_[pos - distance], limit);
            if (length < 2) {
                continue;
            }
            const int gain = static_cast<int>(length) * literalBits - repeatPrice(which, length);
            if (gain > choice.gain) {
                choice = {{Token::Repeat, length, which}, gain};
            }
            if (which == 0 && lastLength != 0 && length >= lastLength) {
                const int lastGain = static_cast<int>(lastLength) * literalBits - price_[kLastLengthSymbol];
                if (lastGain > choice.gain) {
                    choice = {{Token::LastLength, lastLength, 0}, lastGain};
                }
            }
        }
        std::uint32_t length = 0;
        std::uint32_t distance = 0;
        Find(pos, end, length, distance);
        if (length != 0) {
            bool repeated = false;
            for (std::uint32_t which = 0; which < knownRepeats; ++which) {
                repeated = repeated || repeats[which] == distance;
            }
            const int gain = static_cast<int>(length) * literalBits - matchPrice(length, distance);
            if (!repeated && gain > choice.gain) {
                choice = {{Token::Match, length, distance}, gain};
            }
        }
        return choice;
    };
    const auto flush = [&](bool last) {
        bool endsWell = false;
        std::string block;
        for (unsigned variant = 0; variant < kTableVariants && !endsWell; ++variant) {
            block = EncodeBlock(tokens, last, variant, endsWell);
        }
        if (!endsWell && tokens.size() > 1) {
            // No form of the table helps: the last token gets a block of its own.
            const Token final = tokens.back();
            tokens.pop_back();
            packed += EncodeBlock(tokens, false, 0, endsWell);
            tokens.assign(1, final);
            endsWell = false;
            for (unsigned variant = 0; variant < kTableVariants && !endsWell; ++variant) {
                block = EncodeBlock(tokens, last, variant, endsWell);
            }
        }
        packed += block;
        tokens.clear();
    };

    std::uint32_t pos = start;
    bool haveNext = false;
    Choice next;
    while (pos < end) {
        // A filter is announced before the first token that could reach into
        // its region, as an offset ahead of the reader's position in the file.
        while (nextFilter < filters.size() && pos - start + kMaxLength >= filters[nextFilter].start) {
            const Filter& filter = filters[nextFilter++];
            tokens.push_back(
                {Token::FilterStart, filter.length, static_cast<std::uint32_t>(filter.start - (pos - start))});
        }
        const Choice here = haveNext ? next : best(pos);
        haveNext = false;
        if (here.gain > 0 && pos + 1 < end) {
            next = best(pos + 1);
            haveNext = true;
        }
        if (here.gain <= 0 || (haveNext && next.gain > here.gain)) {
            tokens.push_back({Token::Literal, stream_[pos], 0});
            ++pos;
        } else {
            haveNext = false;
            const Token& token = here.token;
            tokens.push_back(token);
            pos += token.length;
            if (token.kind == Token::Match) {
                repeats[3] = repeats[2];
                repeats[2] = repeats[1];
                repeats[1] = repeats[0];
                repeats[0] = token.distance;
                knownRepeats = std::min<std::uint32_t>(knownRepeats + 1, 4);
                lastLength = token.length;
            } else if (token.kind == Token::Repeat) {
                const std::uint32_t distance = repeats[token.distance];
                for (std::uint32_t i = token.distance; i > 0; --i) {
                    repeats[i] = repeats[i - 1];
                }
                repeats[0] = distance;
                lastLength = token.length;
            }
        }
        if (tokens.size() >= kBlockTokens && pos < end) {
            flush(false);
        }
    }
    flush(true);
    return packed;
}

} // namespace rarpack
