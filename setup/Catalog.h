#pragma once
// The text catalog of the setup program after its payload is unpacked: the payload's
// "info" file, in the section of the user's language. Every dialog passes its English
// wording as the default, so a missing catalog, section or key shows English.

#include "setup/CatalogKeys.h"

#include <cstddef>
#include <string>
#include <string_view>

// The text of the key in section g_strCatalogSection of file g_strCatalogFile, or the
// default, cut to capacity - 1 characters. Before the catalog switch there is no
// catalog and every lookup gives the default.
std::wstring GetCatalogText(std::wstring_view key, std::wstring_view defaultText, std::size_t capacity);

// The text of an entry of the payload catalog "info" (CatalogFile::Info) by the
// rule above: in its fixed section where it has one, else in the language's
// section g_strCatalogSection.
std::wstring GetCatalogText(const CatalogKey& key);

// The text of an entry of the setup catalog "version" (CatalogFile::Version),
// read before the payload exists from the bytes SetupCatalog() read beside the
// program; `section` is the display name of the language in question.
std::wstring GetVersionCatalogText(std::wstring_view section, const CatalogKey& key);

// Switches the catalog to g_szPayloadDir + "info", in the section that its key
// "language" of section "version" names. Called once, after a successful unpack.
void SelectPayloadCatalog();
