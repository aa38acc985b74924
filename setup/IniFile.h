#pragma once
// Our own reader and writer of INI-format profile files (the text catalogs and the
// recorder's configuration file). The same code runs on Windows and in the native
// tests; it reaches the files through platform::Files() and converts 8-bit text
// through the system code page of platform::System().
//
// The rules are those of the Windows profile functions, which the recorder's own
// reading of its configuration expects:
// - "[section]" opens a section, "key=value" inside it defines a key; names match
//   without regard to letter case; blanks around names and values are dropped and a
//   value in one pair of matching quotes loses them; the first occurrence of a
//   section or a key counts.
// - A file starting with the UTF-16 LE byte-order mark is UTF-16 and stays UTF-16
//   when written; any other file is 8-bit text in the system code page.
// - A missing file, section or key gives the default; a key with an empty value
//   gives the empty text.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Returns the value, or the default, cut to capacity - 1 UTF-16 units (capacity
// includes the terminator; capacity 0 -> empty).
std::wstring ReadProfileString(const std::wstring& file, std::wstring_view section, std::wstring_view key,
                               std::wstring_view defaultText, std::size_t capacity);

// The same lookup in the bytes of a profile file read already; nothing for
// `bytes` reads as a missing file.
std::wstring ReadProfileStringFromBytes(const std::optional<std::string>& bytes, std::wstring_view section,
                                        std::wstring_view key, std::wstring_view defaultText, std::size_t capacity);

// The decimal number at the start of the value; a value that does not start with a
// digit (a sign included) gives 0, a missing file, section or key the default.
int ReadProfileInt(const std::wstring& file, std::wstring_view section, std::wstring_view key, int defaultValue);

// Creates the file (8-bit text) when missing, appends the section when missing,
// replaces the value of an existing key in place, and otherwise appends the key to
// its section. Every other line stays as it was. The whole file is replaced at
// once: the new text is written to ProfileReplacementPath(file), which then takes
// the file's place; a write that fails leaves the old file whole, and so does a
// read-only file, as Windows' own profile writer would. Returns true on success,
// though callers ignore it.
bool WriteProfileString(const std::wstring& file, std::wstring_view section, std::wstring_view key,
                        std::wstring_view value);

// The text of a profile file, `text`, with the value of `key` set as
// WriteProfileString sets it; every other line stays as it was.
std::string WithProfileString(std::string_view text, std::wstring_view section, std::wstring_view key,
                              std::wstring_view value);

// The file beside `file` that a write fills before it takes the file's place: the
// same path with its last character made a '~' ("config" -> "confi~"), or a '_'
// where it is one.
std::wstring ProfileReplacementPath(const std::wstring& file);
