// extract_bench ARCHIVE DESTINATION
//
// Unpacks ARCHIVE below the existing folder DESTINATION the way the setup program
// does (ExtractArchive over the machine's archive facility), then prints one line:
//   ours: extract_ms=<the ExtractArchive call> peak_kib=<this process's peak>
// The wall time of the whole process comes from bench_measure, which runs this
// program and bsdtar alike; the line here tells the extraction from the start-up.
// Exit status 0 when the archive was unpacked without a message, 1 otherwise.
//
// The machine is the part of one the extraction path uses (ExtractionMachine.h)
// over the real files: the Win32 machine's on Windows, POSIX ones natively.

#include "setup/ExtractArchive.h"

#include "bench/ExtractionMachine.h"
#include "platform/Machine.h"
#include "platform/TextEncoding.h"
#include "ui/Backend.h"
#include "ui/Messages.h"

#include <chrono>
#include <cstdio>
#include <string>

#if defined(_WIN32)
#include "platform/win32/Win32Machine.h"

#include <windows.h>
#include <psapi.h>
#else
#include "bench/PosixFiles.h"

#include <sys/resource.h>
#endif

namespace {

// The adapter reports a failure only in a message box. Here it goes to the error
// stream instead, so that no window waits for a user who is not there; any
// message fails the run.
class ConsoleUi final : public ui::IUiBackend {
public:
    bool MessageShown() const { return m_messageShown; }

    void InitCommonControls() override {}
    int RunModal(ui::CDialog&, const ui::DialogTemplate&, ui::CDialog*) override
    {
        bench::NotOnTheExtractionPath("a dialog");
    }
    int ShowMessageBox(ui::CDialog*, std::wstring_view text, std::wstring_view, unsigned) override
    {
        m_messageShown = true;
        std::fprintf(stderr, "extract_bench: message: %s\n", platform::WideToUtf8(text).c_str());
        return ui::kIdOk;
    }
    ui::IconHandle LoadIconResource(int, bool) override { return {}; }
    ui::Size IconSize() override { return {32, 32}; }
    ui::ColorRef GetSysColor(int) override { return 0; }

private:
    bool m_messageShown = false;
};

#if defined(_WIN32)
using WorldFiles = platform::win32::Win32Files;

unsigned long long PeakKib()
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters))) {
        return 0;
    }
    return counters.PeakWorkingSetSize / 1024;
}
#else
using WorldFiles = bench::PosixFiles;

unsigned long long PeakKib()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<unsigned long long>(usage.ru_maxrss); // KiB on Linux
}
#endif

int Run(const std::wstring& archive, const std::wstring& destination)
{
    WorldFiles files;
    bench::ExtractionMachine machine(files);
    ConsoleUi console;
    platform::SetCurrentMachine(&machine);
    ui::SetBackend(&console);

    const auto start = std::chrono::steady_clock::now();
    const int result = ExtractArchive(archive.c_str(), destination.c_str());
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;

    std::printf("ours: extract_ms=%.1f peak_kib=%llu\n", elapsed.count(), PeakKib());
    ui::SetBackend(nullptr);
    platform::SetCurrentMachine(nullptr);
    return result == 1 && !console.MessageShown() ? 0 : 1;
}

constexpr const char* kUsage = "usage: extract_bench ARCHIVE DESTINATION\n";

} // namespace

#if defined(_WIN32)
int wmain(int argc, wchar_t** argv)
{
    if (argc != 3) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    return Run(argv[1], argv[2]);
}
#else
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    return Run(platform::Utf8ToWide(argv[1]), platform::Utf8ToWide(argv[2]));
}
#endif
