// Output and failures of the robot.
//
// Everything the robot prints is UTF-8 (the log is read on Linux, and the
// dialogs speak Chinese and Portuguese). A failed check throws Failure with a
// message that says what was expected and what was found; the journey runner
// catches it, records what is on screen and ends the robot with exit code 1.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace robot {

std::string Utf8(std::wstring_view text);
std::wstring Wide(std::string_view utf8);

// "0x1b" and the like.
std::string Hex(unsigned long long value);

// The text in double quotes with control characters made visible, for logs.
std::string Quote(std::wstring_view text);

class Failure : public std::runtime_error {
public:
    explicit Failure(const std::string& message) : std::runtime_error(message) {}
};

[[noreturn]] void Fail(const std::string& message);

namespace log {
// Seconds since the robot started, for every line.
double Elapsed();
void Step(const std::string& text);  // "== text"
void Info(const std::string& text);  // "   text"
void Ok(const std::string& text);    // "ok text"
void Error(const std::string& text); // "FAIL text"
} // namespace log

// Checks: each logs an "ok" line when it holds and throws Failure otherwise.
// `found` (optional) describes the state seen, for the failure message.
void ExpectTrue(bool condition, const std::string& what, const std::string& found = "");
void ExpectEq(const std::string& what, std::wstring_view expected, std::wstring_view found);
void ExpectEq(const std::string& what, long long expected, long long found);

} // namespace robot
