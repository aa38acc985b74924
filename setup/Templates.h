#pragma once
// The setup program's dialog templates and string resources.

#include "ui/DialogTemplate.h"

#include <string_view>

extern const ui::DialogTemplate kAboutTemplate;
extern const ui::DialogTemplate kExtractTemplate;
extern const ui::DialogTemplate kLanguageTemplate;
extern const ui::DialogTemplate kSetupTemplate;

// The wizard pages.
extern const ui::DialogTemplate kDirTemplate;
extern const ui::DialogTemplate kRecordTemplate;
extern const ui::DialogTemplate kCopyTemplate;
extern const ui::DialogTemplate kFinishTemplate;

// The string resource `id`, or an empty text when there is none.
std::wstring_view LoadStringResource(int id);
