// Whether a dialog of the program under test is laid out for its texts: each
// label, group box title, push button, check box and radio button drawn in
// glyphs (no missing-glyph boxes) and wide and tall enough for its text, and
// each picture inside the dialog clear of every other control. Texts are
// measured in the dialogs' font (Tahoma 9 points) at the screen's DPI, so the
// check holds at any display scaling; the robot must be DPI aware for the
// sizes to be the screen's pixels (SetProcessDPIAware).
#pragma once

#include <string>

#include "Window.h"

namespace robot {

// The screen's pixels per inch (96 at 100% scaling, 144 at 150%), as a DPI
// aware program sees it.
int ScreenDpi();

void ExpectTextsLaidOut(const Window& dialog, const std::string& name);

} // namespace robot
