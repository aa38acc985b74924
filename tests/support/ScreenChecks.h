#pragma once
// Checks of what a dialog shows and how it takes the keyboard, for the tests
// of every dialog of both programs.

#include "ui/Messages.h"
#include "ui/headless/Screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testing_support {

// The text one control of a dialog shows.
struct ControlText {
    int id;
    std::wstring text;
};

// Each control of `expected` shows its text.
inline void ExpectTexts(const ui::headless::Screen& s, const std::vector<ControlText>& expected)
{
    for (const ControlText& control : expected) {
        EXPECT_EQ(s.Text(control.id), control.text) << "control " << control.id;
    }
}

// Enter and Escape, which would end a dialog through its default buttons,
// leave it open.
inline void ExpectEnterAndEscapeIgnored(ui::headless::Screen& s)
{
    s.PressKey(ui::kVkReturn);
    s.PressKey(ui::kVkEscape);
    EXPECT_FALSE(s.Ended()) << "Enter and Escape do nothing";
}

} // namespace testing_support
