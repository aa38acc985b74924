// The expected texts of a dialog, read from a catalog file by the robot
// itself through the platform's profile functions: an oracle that shares no
// code with the program under test.
#pragma once

#include <string>

namespace robot {

class Catalog {
public:
    // `path` is a Windows path; throws Failure when the file does not exist.
    explicit Catalog(std::wstring path);

    // The value of `key` in `section`; throws Failure naming the file, section
    // and key when the key is missing (a journey never checks against a
    // default it made up itself).
    std::wstring Text(const std::wstring& section, const std::wstring& key) const;

    // The same, cut as the program cuts it: a text read into a buffer of
    // `capacity` characters keeps at most capacity - 1 of them.
    std::wstring Text(const std::wstring& section, const std::wstring& key, size_t capacity) const;

    // The decimal number at the start of the value, `fallback` when missing.
    int Number(const std::wstring& section, const std::wstring& key, int fallback) const;

    const std::wstring& Path() const { return path_; }

private:
    std::wstring path_;
};

} // namespace robot
