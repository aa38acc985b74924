#pragma once
// The simulated user's desktop and Start-menu programs folders, written out
// here instead of asked of the machine or the shell: a shortcut or folder made
// in any other place then fails the test that expects it in these.

#include <string>

namespace testing_support {

inline const std::wstring kDesktop = L"C:\\Users\\user\\Desktop";
inline const std::wstring kPrograms = L"C:\\Users\\user\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs";

} // namespace testing_support
