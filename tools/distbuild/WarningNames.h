#pragma once
// The warnings of the distribution builder, each with the name that shows in
// its message ("[-Wlist-duplicate]") and turns it off (-Wno-list-duplicate).

#include <array>
#include <optional>
#include <string_view>

namespace distbuild {

enum class Warning {
    ListBlankLine,
    ListDuplicate,
    ListIncomplete,
    LongPath,
    TrailingDot,
    CatalogMissing,
    CatalogSyntax,
    CatalogRepeat,
    CatalogEncoding,
    CatalogMissingText,
    CatalogEmptyText,
    CatalogLongText,
    CatalogUnknownKey,
    DriverUndecorated,
    DriverX86Models,
    DriverCatalog,
};

struct WarningName {
    Warning warning;
    std::string_view name;
    std::string_view about; // for the help
};

inline constexpr std::array<WarningName, 16> kWarningNames = {{
    {Warning::ListBlankLine, "list-blank-line", "a blank line in a file list"},
    {Warning::ListDuplicate, "list-duplicate", "a file listed twice"},
    {Warning::ListIncomplete, "list-incomplete", "a list without a file the shortcuts or the uninstaller need"},
    {Warning::LongPath, "long-path", "a listed file that fits only short install folders"},
    {Warning::TrailingDot, "trailing-dot", "a name ending in a dot or blank, which Windows drops"},
    {Warning::CatalogMissing, "catalog-missing", "no payload catalog info"},
    {Warning::CatalogSyntax, "catalog-syntax", "a catalog line the profile reader skips"},
    {Warning::CatalogRepeat, "catalog-repeat", "a section or key again (only the first is read)"},
    {Warning::CatalogEncoding, "catalog-encoding", "a catalog in 8-bit text, or of an odd number of bytes"},
    {Warning::CatalogMissingText, "catalog-missing-text", "a section or key missing: the English default shows"},
    {Warning::CatalogEmptyText, "catalog-empty-text", "an empty text"},
    {Warning::CatalogLongText, "catalog-long-text", "a text longer than its buffer"},
    {Warning::CatalogUnknownKey, "catalog-unknown-key", "a key the programs do not read"},
    {Warning::DriverUndecorated, "driver-undecorated", "the hardware id only in undecorated models sections"},
    {Warning::DriverX86Models, "driver-x86-models", "the hardware id in no models section 32-bit Windows reads"},
    {Warning::DriverCatalog, "driver-catalog", "an INF without CatalogFile"},
}};

std::string_view NameOf(Warning warning);
std::optional<Warning> WarningNamed(std::string_view name);

} // namespace distbuild
