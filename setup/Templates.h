#pragma once
// The setup program's dialog templates and string resources.

#include "ui/DialogTemplate.h"

#include <string_view>

extern const ui::DialogTemplate kAboutTemplate;
extern const ui::DialogTemplate kExtractTemplate;
extern const ui::DialogTemplate kLanguageTemplate;
extern const ui::DialogTemplate kSetupTemplate;

// The string resource `id`, or an empty text when there is none.
std::wstring_view LoadStringResource(int id);
