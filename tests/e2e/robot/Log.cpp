/*
 * Converts text between UTF-16 and UTF-8, prints the log and carries out the checks. A check that
 * holds prints an ok line, while one that does not throws Failure through Fail and prints nothing
 * itself. Wide text in messages goes through Quote, which escapes control characters before
 * encoding with Utf8. The log functions share Line, which stamps the text with the seconds since
 * g_start.
 */
#include "Log.h"

#include <windows.h>

#include <cstdio>

namespace robot {

std::string Utf8(std::wstring_view text)
{
    // A source length of 0 makes WideCharToMultiByte fail, so empty text is answered here.
    if (text.empty())
        return {};
    // The first call only measures. As the length is passed explicitly, no terminator is counted:
    // a lone U+00E9 gives size 2 and a string of exactly two bytes.
    int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

std::wstring Wide(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), size);
    return out;
}

std::string Hex(unsigned long long value)
{
    // "0x", at most 16 digits and the terminator take 19 characters.
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "0x%llx", value);
    return buffer;
}

std::string Quote(std::wstring_view text)
{
    std::wstring shown;
    for (wchar_t c : text) {
        if (c == L'\r') {
            shown += L"\\r";
        } else if (c == L'\n') {
            shown += L"\\n";
        } else if (c == L'\t') {
            shown += L"\\t";
        } else if (c < 0x20) {
            wchar_t buf[8];
            swprintf(buf, 8, L"\\x%02x", static_cast<unsigned>(c));
            shown += buf;
        } else {
            shown += c;
        }
    }
    // Appended piece by piece: `"\"" + text + "\""` trips GCC 12's -Wrestrict at -O3.
    std::string quoted = "\"";
    quoted += Utf8(shown);
    quoted += '"';
    return quoted;
}

void Fail(const std::string& message) { throw Failure(message); }

namespace log {
namespace {
const ULONGLONG g_start = GetTickCount64();

void Line(const char* tag, const std::string& text)
{
    std::printf("[%7.3f] %s %s\n", Elapsed(), tag, text.c_str());
    // Into a pipe or file stdout is buffered in blocks; flushing keeps the lines already logged if
    // the robot dies abruptly.
    std::fflush(stdout);
}
} // namespace

double Elapsed() { return static_cast<double>(GetTickCount64() - g_start) / 1000.0; }
void Step(const std::string& text) { Line("==", text); }
void Info(const std::string& text) { Line("  ", text); }
void Ok(const std::string& text) { Line("ok", text); }
void Error(const std::string& text) { Line("FAIL", text); }
} // namespace log

void ExpectTrue(bool condition, const std::string& what, const std::string& found)
{
    if (!condition)
        Fail("expected " + what + (found.empty() ? std::string(", but it does not hold") : ", found " + found));
    log::Ok(what);
}

void ExpectEq(const std::string& what, std::wstring_view expected, std::wstring_view found)
{
    if (expected != found)
        Fail(what + ": expected " + Quote(expected) + ", found " + Quote(found));
    log::Ok(what + " = " + Quote(found));
}

void ExpectEq(const std::string& what, long long expected, long long found)
{
    if (expected != found)
        Fail(what + ": expected " + std::to_string(expected) + ", found " + std::to_string(found));
    log::Ok(what + " = " + std::to_string(found));
}

} // namespace robot
