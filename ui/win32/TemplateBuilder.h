#pragma once
// Builds an in-memory DLGTEMPLATEEX from our template description.

#include "ui/DialogTemplate.h"

#include <cstdint>
#include <vector>

namespace ui::win32 {

// The bytes are DWORD-aligned as the dialog manager requires.
std::vector<std::uint32_t> BuildDialogTemplate(const DialogTemplate& tmpl);

} // namespace ui::win32
