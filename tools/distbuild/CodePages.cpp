/*
 * Decodes 8-bit text in a Windows code page into UTF-16 units through iconv. DecodeCodePage opens
 * one Converter, feeds it the bytes a buffer at a time, and puts one U+FFFD for each byte that
 * iconv refuses, so bad input does not stop a decoding. An unknown code page throws before any
 * byte is converted.
 */
#include "tools/distbuild/CodePages.h"

#include <cerrno>
#include <stdexcept>

#include <iconv.h>

namespace distbuild {

namespace {

// One conversion descriptor for the length of a decoding.
class Converter {
public:
    explicit Converter(unsigned codePage)
        : m_handle(::iconv_open("UTF-16LE", ("CP" + std::to_string(codePage)).c_str()))
    {
        if (m_handle == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error("the build host's iconv does not know code page " + std::to_string(codePage));
        }
    }
    ~Converter() { ::iconv_close(m_handle); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    iconv_t Handle() const { return m_handle; }

private:
    iconv_t m_handle;
};

} // namespace

std::wstring DecodeCodePage(unsigned codePage, std::string_view bytes)
{
    Converter converter(codePage);
    std::wstring text;
    std::string input(bytes);
    char* in = input.data();
    std::size_t inLeft = input.size();
    while (inLeft > 0) {
        char buffer[4096];
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        // iconv moves `in` and `out` past what it converted, also when it fails, so the units made
        // before a bad byte are kept below. E2BIG only means a full buffer: the loop goes round
        // with the rest.
        const std::size_t result = ::iconv(converter.Handle(), &in, &inLeft, &out, &outLeft);
        const int error = errno;
        for (char* unit = buffer; unit + 1 < out; unit += 2) {
            text.push_back(
                static_cast<wchar_t>(static_cast<unsigned char>(unit[0]) | static_cast<unsigned char>(unit[1]) << 8));
        }
        if (result == static_cast<std::size_t>(-1) && error != E2BIG) {
            // EILSEQ, or EINVAL for a lead byte at the end: one byte is no character.
            text.push_back(kReplacementCharacter);
            ++in;
            --inLeft;
        }
    }
    return text;
}

} // namespace distbuild
