/*
 * Holds the language table and the system ids that preselect an entry. Both lookups answer for
 * every input, falling back to English: index 4 or -1 gives entry 0, and an unlisted id such as
 * 1033 gives index 0.
 */
#include "setup/Languages.h"

#include <array>
#include <utility>

namespace {

// The lookup goes by array position, so each entry must stand at its own index.
constexpr std::array<LanguageInfo, kLanguageCount> kLanguages = {{
    {0, L"English", L"english"},
    {1, L"Portuguese", L"portuguese"},
    {2, L"Simplified Chinese", L"simplified"},
    {3, L"Traditional Chinese", L"traditional"},
}};

constexpr std::array<std::pair<std::uint16_t, int>, 5> kPreselection = {{
    {1028, 3}, // Chinese (Taiwan)
    {1046, 1}, // Portuguese (Brazil)
    {2070, 1}, // Portuguese (Portugal)
    {2052, 2}, // Chinese (PRC)
    {4100, 2}, // Chinese (Singapore)
}};

} // namespace

const LanguageInfo& LanguageByIndex(int index)
{
    return index >= 0 && index < kLanguageCount ? kLanguages[static_cast<std::size_t>(index)] : kLanguages[0];
}

int LanguageIndexForSystemLanguage(std::uint16_t langId)
{
    for (const auto& [id, index] : kPreselection) {
        if (id == langId) {
            return index;
        }
    }
    return 0;
}
