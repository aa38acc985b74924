// bench_measure PROGRAM [ARGUMENT...]
//
// Runs PROGRAM (a path; on Windows the full path of the .exe) once, with its
// output streams inherited, and prints one line to the error stream:
//   measure: wall_ms=<start to exit> cpu_ms=<user + system> peak_kib=<peak> exit=<status>
// Both contenders of the benchmark are started through this same program, so
// that process start-up counts alike for both and no tool reports on itself.
//
// Native: the peak resident set from wait4 (the kernel's own high-water mark).
// Windows: the peak working set, polled from GetProcessMemoryInfo while the child
// runs. Wine answers that call from the child's /proc high-water mark and only
// while the child lives, so the last poll before the exit stands for the peak;
// Wine's working set is also its own estimate of what Windows would count. The
// CPU times Wine gives for another process leave out the work its server does
// for it, so there are none here: cpu_ms is -1.

#include <chrono>
#include <cstdio>

#if defined(_WIN32)
#include <windows.h>
#include <psapi.h>

#include <string>
#else
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;
#endif

namespace {

constexpr const char* kUsage = "usage: bench_measure PROGRAM [ARGUMENT...]\n";

#if defined(_WIN32)
// One argument as CommandLineToArgvW and the C runtime split it again:
// backslashes double only before a quote.
void AppendQuoted(std::wstring& line, const std::wstring& argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) {
        line += argument;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

// How often the child's peak is read: rarely enough to cost the child nothing
// measurable, often enough that the last reading is the peak of a steady copy.
constexpr DWORD kPollMilliseconds = 10;

int Measure(int argc, wchar_t** argv)
{
    std::wstring line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            line += L' ';
        }
        AppendQuoted(line, argv[i]);
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION child{};
    const auto start = std::chrono::steady_clock::now();
    if (!CreateProcessW(argv[1], line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &child)) {
        std::fprintf(stderr, "bench_measure: cannot start the program (error %lu)\n", GetLastError());
        return 127;
    }
    SIZE_T peak = 0;
    for (;;) {
        PROCESS_MEMORY_COUNTERS counters{};
        counters.cb = sizeof(counters);
        if (GetProcessMemoryInfo(child.hProcess, &counters, sizeof(counters)) && counters.PeakWorkingSetSize > peak) {
            peak = counters.PeakWorkingSetSize;
        }
        if (WaitForSingleObject(child.hProcess, kPollMilliseconds) != WAIT_TIMEOUT) {
            break;
        }
    }
    const std::chrono::duration<double, std::milli> wall = std::chrono::steady_clock::now() - start;
    // Windows still answers for an ended process whose handle is open; Wine does not.
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    if (GetProcessMemoryInfo(child.hProcess, &counters, sizeof(counters)) && counters.PeakWorkingSetSize > peak) {
        peak = counters.PeakWorkingSetSize;
    }
    DWORD status = 0;
    GetExitCodeProcess(child.hProcess, &status);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    std::fprintf(stderr, "measure: wall_ms=%.1f cpu_ms=-1 peak_kib=%llu exit=%lu\n", wall.count(),
                 static_cast<unsigned long long>(peak / 1024), status);
    return static_cast<int>(status);
}
#else
int Measure(int, char** argv)
{
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, argv[1], nullptr, nullptr, argv + 1, environ);
    if (error != 0) {
        std::fprintf(stderr, "bench_measure: cannot start %s (error %d)\n", argv[1], error);
        return 127;
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) {
        std::perror("bench_measure: wait4");
        return 127;
    }
    const std::chrono::duration<double, std::milli> wall = std::chrono::steady_clock::now() - start;
    const auto ms = [](const timeval& time) { return time.tv_sec * 1000.0 + time.tv_usec / 1000.0; };
    const int exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::fprintf(stderr, "measure: wall_ms=%.1f cpu_ms=%.0f peak_kib=%ld exit=%d\n", wall.count(),
                 ms(usage.ru_utime) + ms(usage.ru_stime), usage.ru_maxrss, exitStatus);
    return exitStatus;
}
#endif

} // namespace

#if defined(_WIN32)
int wmain(int argc, wchar_t** argv)
#else
int main(int argc, char** argv)
#endif
{
    if (argc < 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    return Measure(argc, argv);
}
