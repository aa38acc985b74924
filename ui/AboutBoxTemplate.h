#pragma once
// The about box both programs open from their system menu: the program icon,
// one line with the program's name and version, and OK. The programs differ
// only in that line, the caption and their resource ids.

#include "ui/DialogTemplate.h"

#include <array>
#include <span>
#include <string_view>

namespace ui {

constexpr std::array<ControlTemplate, 3> AboutBoxControls(std::wstring_view versionLine, int iconId)
{
    return {{
        {ControlKind::Icon, kNoId, L"", {11, 17, 20, 20}, 0, iconId},
        {ControlKind::Text, kNoId, versionLine, {40, 17, 119, 8}},
        {ControlKind::DefPushButton, 1, L"OK", {113, 41, 50, 14}, kGroup},
    }};
}

constexpr DialogTemplate AboutBoxTemplate(int resourceId, std::wstring_view caption,
                                          std::span<const ControlTemplate> controls)
{
    return {resourceId, caption, {0, 0, 170, 62}, kTitleBar | kSystemMenu | kCentered, controls};
}

} // namespace ui
