/*
 * Looks up values in an INI-style file through the Windows profile functions, keeping only the
 * path and going back to the file on each call. Both Text overloads share one lookup that turns a
 * missing key into a Failure, while Number returns the caller's fallback instead.
 */
#include "Catalog.h"

#include <windows.h>

#include <vector>

#include "Log.h"

namespace robot {

Catalog::Catalog(std::wstring path) : path_(std::move(path))
{
    if (GetFileAttributesW(path_.c_str()) == INVALID_FILE_ATTRIBUTES)
        Fail("catalog " + Quote(path_) + " does not exist");
}

namespace {

// A default no catalog would contain tells "missing" apart from "empty".
const wchar_t* const kMissing = L"\x01(missing)\x01";

std::wstring ReadRaw(const std::wstring& path, const std::wstring& section, const std::wstring& key)
{
    std::vector<wchar_t> buffer(4096);
    // The returned length leaves out the terminating null, so the buffer holds values of up to
    // 4095 characters.
    DWORD length = GetPrivateProfileStringW(section.c_str(), key.c_str(), kMissing, buffer.data(),
                                            static_cast<DWORD>(buffer.size()), path.c_str());
    return std::wstring(buffer.data(), length);
}

std::wstring Cut(std::wstring value, size_t capacity)
{
    // A capacity of 5 keeps the first 4 characters, the fifth place being the null's; a capacity
    // of 0 cuts nothing.
    if (capacity > 0 && value.size() > capacity - 1)
        value.resize(capacity - 1);
    return value;
}

} // namespace

std::wstring Catalog::Text(const std::wstring& section, const std::wstring& key) const
{
    std::wstring value = ReadRaw(path_, section, key);
    if (value == kMissing)
        Fail("catalog " + Quote(path_) + " has no key " + Quote(key) + " in section " + Quote(section));
    return value;
}

int Catalog::Number(const std::wstring& section, const std::wstring& key, int fallback) const
{
    // The profile function returns an unsigned number; the cast gives a negative value or fallback
    // its sign back.
    return static_cast<int>(GetPrivateProfileIntW(section.c_str(), key.c_str(), fallback, path_.c_str()));
}

std::wstring Catalog::Text(const std::wstring& section, const std::wstring& key, size_t capacity) const
{
    return Cut(Text(section, key), capacity);
}

} // namespace robot
