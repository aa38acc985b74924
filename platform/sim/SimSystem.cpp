#include "platform/sim/SimSystem.h"

#include "platform/TextEncoding.h"

#include <array>

namespace platform::sim {

namespace {

// Code page 1252 differs from Latin-1 only in 0x80..0x9F.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

wchar_t Cp1252ToWide(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F) {
        return static_cast<wchar_t>(kCp1252High[byte - 0x80]);
    }
    return static_cast<wchar_t>(byte);
}

char WideToCp1252(wchar_t unit)
{
    const auto value = static_cast<unsigned>(unit) & 0xFFFF;
    if (value < 0x80 || (value >= 0xA0 && value <= 0xFF)) {
        return static_cast<char>(value);
    }
    for (std::size_t i = 0; i < kCp1252High.size(); ++i) {
        if (kCp1252High[i] == value) {
            return static_cast<char>(0x80 + i);
        }
    }
    return '?'; // the best-fit default character of the real conversion
}

} // namespace

bool SimSystem::CreateSingleInstanceMutex(const std::wstring& name) { return !mutexNames.insert(name).second; }

bool SimSystem::StartSockets()
{
    if (socketsFail) {
        return false;
    }
    ++socketUsers;
    return true;
}

std::wstring SimSystem::AnsiToWide(std::string_view bytes)
{
    if (codePage == 65001) {
        return Utf8ToWide(bytes);
    }
    std::wstring text;
    for (const char byte : bytes) {
        text.push_back(Cp1252ToWide(static_cast<unsigned char>(byte)));
    }
    return text;
}

std::string SimSystem::WideToAnsi(std::wstring_view text)
{
    if (codePage == 65001) {
        return WideToUtf8(text);
    }
    std::string bytes;
    for (const wchar_t unit : text) {
        bytes.push_back(WideToCp1252(unit));
    }
    return bytes;
}

std::string SimSystem::WideToOem(std::wstring_view text)
{
    if (oemCodePage == 65001) {
        return WideToUtf8(text);
    }
    std::string bytes;
    for (const wchar_t unit : text) {
        bytes.push_back(static_cast<unsigned>(unit) < 0x80 ? static_cast<char>(unit) : '?');
    }
    return bytes;
}

} // namespace platform::sim
