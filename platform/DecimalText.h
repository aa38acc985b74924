#pragma once
// Whole numbers as decimal text, the characters std::to_wstring gives ("-12"),
// without the C library's formatted output behind it: a program that formats
// nothing else need not carry that.

#include <string>

namespace platform {

inline std::wstring DecimalText(int value)
{
    // The magnitude in unsigned arithmetic: the negative of INT_MIN is no int.
    unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    wchar_t digits[11]; // a sign and at most ten digits
    wchar_t* const end = digits + sizeof digits / sizeof digits[0];
    wchar_t* first = end;
    do {
        *--first = static_cast<wchar_t>(L'0' + magnitude % 10u);
        magnitude /= 10u;
    } while (magnitude != 0u);
    if (value < 0) {
        *--first = L'-';
    }
    return std::wstring(first, end);
}

} // namespace platform
