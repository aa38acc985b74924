#pragma once
// Canonical prefix codes of the compressed RAR 5 format: code lengths from
// symbol counts, limited to the format's 15 bits, and the codes themselves,
// assigned in order of length and then of symbol, the order its readers
// rebuild them in.

#include <cstdint>
#include <vector>

namespace rarpack {

constexpr int kMaxCodeLength = 15;

// A length for every symbol: 0 for a symbol never counted, and length 1 for a
// lone counted symbol (a code needs at least one bit). Deterministic.
std::vector<std::uint8_t> CodeLengths(const std::vector<std::uint32_t>& counts, int maxLength = kMaxCodeLength);

// The code of every symbol of length > 0, right-aligned, to be written with
// its highest bit first.
std::vector<std::uint16_t> CanonicalCodes(const std::vector<std::uint8_t>& lengths);

} // namespace rarpack
