#pragma once
// The uninstaller's dialog templates and string resources.

#include "ui/DialogTemplate.h"

#include <string_view>

namespace uninstall {

extern const ui::DialogTemplate kAboutTemplate;
extern const ui::DialogTemplate kUninstallTemplate;
extern const ui::DialogTemplate kProgressTemplate;
extern const ui::DialogTemplate kFinishTemplate;

// The string resource `id`, or an empty text when there is none.
std::wstring_view LoadStringResource(int id);

} // namespace uninstall
