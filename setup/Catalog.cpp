#include "setup/Catalog.h"

#include "platform/FixedString.h"
#include "platform/PathRules.h"
#include "setup/DistributionFiles.h"
#include "setup/InstallState.h"
#include "setup/Languages.h"
#include "setup/IniFile.h"

std::wstring GetCatalogText(std::wstring_view key, std::wstring_view defaultText, std::size_t capacity)
{
    if (g_strCatalogFile.empty()) {
        // No catalog yet: the English wording, cut to the caller's buffer like any value.
        return std::wstring(defaultText.substr(0, capacity == 0 ? 0 : capacity - 1));
    }
    return ReadProfileString(g_strCatalogFile, g_strCatalogSection, key, defaultText, capacity);
}

std::wstring GetCatalogText(const CatalogKey& key)
{
    if (key.section.empty()) {
        return GetCatalogText(key.key, key.defaultText, key.capacity);
    }
    return ReadProfileString(g_strCatalogFile, key.section, key.key, key.defaultText, key.capacity);
}

std::wstring GetVersionCatalogText(std::wstring_view section, const CatalogKey& key)
{
    return ReadProfileStringFromBytes(SetupCatalog(), section, key.key, key.defaultText, key.capacity);
}

void SelectPayloadCatalog()
{
    platform::FixedWString<platform::kPathCapacity> path;
    if (!path.AssignWhole(g_szPayloadDir.Str() + L"info")) {
        // Cutting the path would name some other file; without a catalog every
        // dialog shows its English wording.
        g_strCatalogSection = LanguageByIndex(0).infoSection;
        g_strCatalogFile.clear();
        return;
    }
    const int language =
        ReadProfileInt(path.Str(), catalog_keys::kVersionSection, catalog_keys::kPayloadLanguageKey, 0);
    g_strCatalogSection = LanguageByIndex(language).infoSection;
    g_strCatalogFile = path.Str();
}
