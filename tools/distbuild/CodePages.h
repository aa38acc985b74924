#pragma once
// The Windows code pages a vendor's 8-bit file lists may be written in, read
// on the build host (glibc's iconv knows them by these numbers).

#include <string>
#include <string_view>

namespace distbuild {

// `bytes` in Windows code page `codePage` (1252, 936 or 950) as UTF-16. A
// byte sequence that is no character there becomes U+FFFD, as Windows'
// conversion makes it.
std::wstring DecodeCodePage(unsigned codePage, std::string_view bytes);

inline constexpr wchar_t kReplacementCharacter = L'\xFFFD';

} // namespace distbuild
