#pragma once
// A wide string with a fixed capacity in UTF-16 code units, terminator included,
// for the install state fields whose widths are part of the data model.
// Assigning a longer text keeps its first Capacity - 1 units, the same rule the
// profile reader applies to a value that does not fit its buffer.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

template <std::size_t Capacity>
class FixedWString {
    static_assert(Capacity > 0, "a fixed string needs room for its terminator");

public:
    FixedWString() { Clear(); }

    void Clear() { m_units.fill(L'\0'); }

    // Returns false when the text had to be cut to fit.
    bool Assign(std::wstring_view text)
    {
        Clear();
        const std::size_t kept = text.size() < Capacity ? text.size() : Capacity - 1;
        text.copy(m_units.data(), kept);
        return kept == text.size();
    }

    // Refuses (and leaves the value unchanged) a text that does not fit: for paths,
    // where a shortened text would name another place.
    bool AssignWhole(std::wstring_view text)
    {
        if (text.size() >= Capacity) {
            return false;
        }
        return Assign(text);
    }

    FixedWString& operator=(std::wstring_view text)
    {
        Assign(text);
        return *this;
    }

    const wchar_t* c_str() const { return m_units.data(); }
    std::wstring_view View() const { return std::wstring_view(m_units.data()); }
    std::wstring Str() const { return std::wstring(View()); }
    bool Empty() const { return m_units[0] == L'\0'; }
    static constexpr std::size_t capacity() { return Capacity; }

    // Raw storage, for checks that the whole array was cleared.
    const std::array<wchar_t, Capacity>& Units() const { return m_units; }

private:
    std::array<wchar_t, Capacity> m_units;
};

} // namespace platform
