#pragma once
// The bar of the dialogs that pace the user rather than measure the work (the
// extraction, the copy page, the uninstaller's progress): one look for all of
// them, counted in timer ticks.

#include "progress/TextProgressCtrl.h"

// Empties `bar`, sets its range to 0..`ticks` and gives it its look: green
// over white, with its text shown: green over the empty part (over the filled
// part in the system's highlighted-text colour).
void ResetPacedBar(CTextProgressCtrl& bar, int ticks);
