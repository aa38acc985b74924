#pragma once
// The vendor's reference of the catalog keys, printed from setup's table: what
// a translator needs to fill the "version" and "info" catalogs.

#include "setup/CatalogKeys.h"

#include <span>
#include <string>

// The reference as Markdown (UTF-8, LF line ends). One row per key of a
// catalog and section kind, in the order of `keys`; a key read at several
// places is listed once, with the smallest capacity it is read with (the
// longest text that shows whole everywhere) and every place.
std::string CatalogReference(std::span<const CatalogKey* const> keys);
