#pragma once
// What setup shows when the link object refuses a step of a shortcut.

#include "shell/Shortcuts.h"

#include <optional>

// One message per refused step, in the order of the steps ("SetPath failed!",
// "Save failed!"). Nothing for a shortcut that was never tried.
void ShowShortcutFailures(const std::optional<ShortcutReport>& report);
