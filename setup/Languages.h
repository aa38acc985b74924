#pragma once
// The four languages of the wizard. A language's index is its position in the
// language list, its display name names its section in the "version" catalog and
// is stored in g_szLanguageName, and its info section names its section in the
// payload's "info" catalog.

#include <cstdint>

struct LanguageInfo {
    int index;
    const wchar_t* displayName;
    const wchar_t* infoSection;
};

inline constexpr int kLanguageCount = 4;

// Any index other than 1..3 gives English (index 0).
const LanguageInfo& LanguageByIndex(int index);

// The language preselected for a system default language id: Traditional Chinese for
// Taiwan, Portuguese for Brazil and Portugal, Simplified Chinese for the PRC and
// Singapore, English for every other id (Hong Kong included).
int LanguageIndexForSystemLanguage(std::uint16_t langId);
