/*
 * Starts a program with a changed environment and keeps its process handle until the object is
 * destroyed or assigned over. Running polls that handle, and ExitCode, HowItEnded and Terminate
 * build on it. WaitForExit blocks on the handle and then sorts the exit code into an ordinary end,
 * which it returns, or an exception status, which it throws as Failure. Moving passes the handle
 * on, so one object at a time closes it.
 */
#include "Process.h"

#include <cwchar>
#include <string_view>
#include <utility>
#include <vector>

#include "ShellTrace.h"

namespace robot {

namespace {

// The robot's own environment with the shell trace setting in place of its
// WINEDEBUG, as a block for CreateProcessW.
std::vector<wchar_t> EnvironmentTracingShell()
{
    std::vector<wchar_t> block;
    const auto append = [&block](std::wstring_view entry) {
        block.insert(block.end(), entry.begin(), entry.end());
        block.push_back(L'\0');
    };
    append(kShellTraceSetting);
    wchar_t* const strings = GetEnvironmentStringsW();
    if (!strings)
        Fail("GetEnvironmentStringsW failed");
    // The strings lie back to back, each with its own terminator, and an empty string marks the
    // end; the + 1 steps over the terminator to the next entry.
    for (const wchar_t* entry = strings; *entry; entry += wcslen(entry) + 1) {
        // Case is ignored, as Windows does for variable names. The ten characters include the
        // equals sign, so a longer name such as WINEDEBUGX is kept.
        if (_wcsnicmp(entry, L"WINEDEBUG=", 10) != 0)
            append(entry);
    }
    FreeEnvironmentStringsW(strings);
    // A second null after the last entry's own ends the block; without it CreateProcessW would
    // read on past the vector.
    block.push_back(L'\0');
    return block;
}

} // namespace

Process Process::Start(const std::wstring& exe, const std::wstring& arguments)
{
    std::wstring commandLine = L"\"" + exe + L"\"";
    if (!arguments.empty())
        commandLine += L" " + arguments;
    // CreateProcessW may modify the command line in place, so it gets a writable, terminated copy.
    std::vector<wchar_t> mutableLine(commandLine.begin(), commandLine.end());
    mutableLine.push_back(L'\0');

    std::wstring folder = exe;
    size_t slash = folder.find_last_of(L"\\/");
    folder = slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash + 1);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    std::vector<wchar_t> environment = EnvironmentTracingShell();
    if (!CreateProcessW(exe.c_str(), mutableLine.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                        environment.data(), folder.empty() ? nullptr : folder.c_str(), &startup, &info)) {
        // Read before the message is built, since later calls may overwrite the last error.
        DWORD error = GetLastError();
        Fail("cannot start " + Quote(exe) + ": CreateProcessW failed with error " + std::to_string(error));
    }
    CloseHandle(info.hThread);

    Process process;
    process.handle_ = info.hProcess;
    process.id_ = info.dwProcessId;
    process.name_ = exe.substr(slash == std::wstring::npos ? 0 : slash + 1);
    log::Info("started " + Utf8(process.name_) + " as pid " + std::to_string(process.id_));
    return process;
}

// The source is left with a null handle, so its destructor does not close the one taken over.
Process::Process(Process&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), id_(std::exchange(other.id_, 0)), name_(std::move(other.name_))
{
}

Process& Process::operator=(Process&& other) noexcept
{
    // Without this test a self-assignment would close the handle and then keep the closed value.
    if (this != &other) {
        if (handle_)
            CloseHandle(handle_);
        handle_ = std::exchange(other.handle_, nullptr);
        id_ = std::exchange(other.id_, 0);
        name_ = std::move(other.name_);
    }
    return *this;
}

Process::~Process()
{
    if (handle_)
        CloseHandle(handle_);
}

// A process handle is signalled once the process ends, so a zero wait that times out means it
// still runs. An object without a process counts as not running.
bool Process::Running() const { return handle_ && WaitForSingleObject(handle_, 0) == WAIT_TIMEOUT; }

std::optional<DWORD> Process::ExitCode() const
{
    // Running is asked first because GetExitCodeProcess also succeeds for a live process, giving
    // STILL_ACTIVE (259) as if it were an exit code.
    if (!handle_ || Running())
        return std::nullopt;
    DWORD code = 0;
    if (!GetExitCodeProcess(handle_, &code))
        Fail("GetExitCodeProcess failed for pid " + std::to_string(id_));
    return code;
}

namespace {

// Exception statuses a crashed program ends with (Windows, and Wine with its
// crash dialog turned off): NTSTATUS errors of the system, 0xC.......
// ExitProcess(-1) (0xFFFFFFFF), which setup.exe uses on purpose, is none.
bool IsExceptionStatus(DWORD code) { return (code & 0xF0000000u) == 0xC0000000u; }

const char* ExceptionName(DWORD code)
{
    switch (code) {
    case 0xC0000005u:
        return "access violation";
    case 0xC000001Du:
        return "illegal instruction";
    case 0xC0000094u:
        return "integer division by zero";
    case 0xC00000FDu:
        return "stack overflow";
    case 0xC0000409u:
        return "stack buffer overrun";
    case 0xC0000374u:
        return "heap corruption";
    default:
        return "unhandled exception";
    }
}

} // namespace

std::string Process::HowItEnded() const
{
    std::optional<DWORD> code = ExitCode();
    if (!code)
        return Utf8(name_) + " is still running";
    if (IsExceptionStatus(*code))
        return Utf8(name_) + " crashed with exception " + Hex(*code) + " (" + ExceptionName(*code) + ")";
    // long has 32 bits on Windows, so 0xFFFFFFFF is shown as -1.
    return Utf8(name_) + " ended with exit code " + std::to_string(static_cast<long>(*code));
}

DWORD Process::WaitForExit(Duration timeout) const
{
    if (!handle_)
        Fail("no process to wait for");
    DWORD result = WaitForSingleObject(handle_, static_cast<DWORD>(timeout.count()));
    if (result == WAIT_TIMEOUT)
        Fail(Utf8(name_) + " (pid " + std::to_string(id_) + ") still running after " + std::to_string(timeout.count()) +
             " ms");
    if (result != WAIT_OBJECT_0)
        Fail("waiting for pid " + std::to_string(id_) + " failed");
    // The wait has succeeded, so the process has ended and the optional holds a value. A nonzero
    // code that is no exception status is returned for the caller to judge.
    const DWORD code = *ExitCode();
    if (IsExceptionStatus(code))
        Fail(HowItEnded());
    return code;
}

void Process::Terminate()
{
    if (Running()) {
        log::Info("terminating " + Utf8(name_) + " (pid " + std::to_string(id_) + ")");
        // TerminateProcess returns before the process is gone, hence the wait of up to five
        // seconds. 99 becomes the exit code that ExitCode reports afterwards.
        TerminateProcess(handle_, 99);
        WaitForSingleObject(handle_, 5000);
    }
}

} // namespace robot
