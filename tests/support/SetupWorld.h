#pragma once
// A simulated machine and a headless screen for the setup program's dialogs,
// made current for one test, with the install state back at process start.

#include "platform/TextEncoding.h"
#include "platform/sim/SimulatedMachine.h"
#include "setup/InstallState.h"
#include "ui/headless/HeadlessUi.h"
#include "ui/headless/HeadlessWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

using ui::headless::Screen;

class SetupWorld : public ::testing::Test {
protected:
    SetupWorld()
    {
        platform::SetCurrentMachine(&machine);
        ui::SetBackend(&ui);
        ResetInstallState();
    }
    ~SetupWorld() override
    {
        ui::SetBackend(nullptr);
        platform::SetCurrentMachine(nullptr);
        ResetInstallState();
    }

    // An INI file as UTF-16 LE with a byte-order mark and CRLF line ends.
    static std::string Utf16Catalog(std::wstring_view text)
    {
        std::wstring crlf;
        for (const wchar_t c : text) {
            if (c == L'\n') {
                crlf += L'\r';
            }
            crlf += c;
        }
        return std::string(platform::kUtf16LeBom) + platform::EncodeUtf16Le(crlf);
    }
    void WriteUtf16Catalog(const std::wstring& path, std::wstring_view text)
    {
        machine.files.AddFile(path, Utf16Catalog(text));
    }

    static std::string Narrow(std::wstring_view text) { return platform::WideToUtf8(text); }

    // Runs `action` and checks that it left the simulated disk as it was.
    void ExpectDiskUnchangedBy(const std::function<void()>& action)
    {
        const auto before = machine.files.AllPaths();
        action();
        EXPECT_EQ(machine.files.AllPaths(), before);
    }

    platform::sim::SimulatedMachine machine;
    ui::headless::HeadlessUi ui;
};

} // namespace testing_support
