// A program started by the robot: its process handle is kept, so the robot
// can tell its windows apart from everybody else's and read its exit code.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "Wait.h"

namespace robot {

class Process {
public:
    // Starts `exe` with `arguments` (may be empty) in the folder of the exe,
    // tracing its shell requests (ShellTrace.h). Throws Failure when
    // CreateProcessW fails.
    static Process Start(const std::wstring& exe, const std::wstring& arguments = L"");

    Process() = default;
    Process(Process&& other) noexcept;
    Process& operator=(Process&& other) noexcept;
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process();

    DWORD Id() const { return id_; }
    const std::wstring& Name() const { return name_; }
    bool Running() const;

    // The exit code once the process has ended, nothing while it runs.
    std::optional<DWORD> ExitCode() const;

    // How the ended process ended, for messages: "ended with exit code 2", or
    // for an exit code that is an exception status (0xC0000005...) "crashed
    // with exception 0xC0000005 (access violation)".
    std::string HowItEnded() const;

    // Waits for the end of the process; throws Failure on timeout, and when the
    // process crashed.
    DWORD WaitForExit(Duration timeout) const;

    // Ends a process the journey left running (clean-up after a failure).
    void Terminate();

private:
    HANDLE handle_ = nullptr;
    DWORD id_ = 0;
    std::wstring name_;
};

} // namespace robot
