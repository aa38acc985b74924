#pragma once
// Code points as UTF-16, in whichever string type holds the code units (wchar_t
// in the programs, char16_t in the archive writer, which builds on every host).

namespace platform {

// Appends the Unicode scalar value `code` as one code unit, or as a surrogate
// pair above the Basic Multilingual Plane.
template <typename Units>
void AppendUtf16(Units& units, char32_t code)
{
    using Unit = typename Units::value_type;
    if (code >= 0x10000) {
        code -= 0x10000;
        units.push_back(static_cast<Unit>(0xD800 + (code >> 10)));
        units.push_back(static_cast<Unit>(0xDC00 + (code & 0x3FF)));
    } else {
        units.push_back(static_cast<Unit>(code));
    }
}

} // namespace platform
