#pragma once
// The x86 call filter of RAR 5 (filter type E8): the 32-bit operand of every
// CALL (byte E8) in a region of a file is turned from relative into absolute,
// so calls of one function from many places become the same bytes and the LZ
// coder finds them. The reader undoes it after unpacking.

#include <cstdint>
#include <string>
#include <string_view>

namespace rarpack {

// Whether the filter pays on `region`: enough E8 bytes followed by an operand
// that points into the first 16 MiB around the call, as code's calls do and
// random bytes, text or pictures rarely do.
bool X86FilterPays(std::string_view region);

// Applies the filter to `region`, which starts `fileOffset` bytes into its
// file (the reader counts call positions from the start of the file). The
// operands are rewritten in place; the E8 bytes themselves stay.
void ApplyX86Filter(std::string& region, std::uint64_t fileOffset);

} // namespace rarpack
