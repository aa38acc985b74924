/*
 * Decides whether the system under test is the Windows the run asked for. CheckReportedWindows
 * joins the two sides: RunWindows parses the environment variable, ReportedVersion asks ntdll, and
 * ExpectTrue gets the verdict with both texts. A missing answer on either side ends in Fail before
 * anything is compared.
 */
#include "WindowsVersion.h"

#include <windows.h>

#include <string>

#include "Log.h"

namespace robot {

namespace {

using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);

OSVERSIONINFOW ReportedVersion()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const auto getVersion =
        ntdll ? reinterpret_cast<RtlGetVersionFunction>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")))
              : nullptr;
    OSVERSIONINFOW info{};
    // The caller must fill in the size before the call; RtlGetVersion takes it as input.
    info.dwOSVersionInfoSize = sizeof info;
    if (!getVersion || getVersion(&info) != 0)
        Fail("RtlGetVersion gave no version");
    return info;
}

} // namespace

WindowsVersion RunWindows()
{
    wchar_t value[8] = L"";
    const DWORD length = GetEnvironmentVariableW(L"DVR_WINDOWS", value, 8);
    // A return of 8 or more is the size needed, not a length, so a longer value counts as empty.
    const std::wstring asked(value, length < 8 ? length : 0);
    if (asked == L"7")
        return WindowsVersion::Seven;
    if (asked == L"10")
        return WindowsVersion::Ten;
    Fail("DVR_WINDOWS is " + Quote(asked) + ", not 7 or 10 (run-journey.sh sets it)");
}

void CheckReportedWindows()
{
    const WindowsVersion asked = RunWindows();
    const OSVERSIONINFOW info = ReportedVersion();
    const std::string reported = std::to_string(info.dwMajorVersion) + "." + std::to_string(info.dwMinorVersion) + "." +
                                 std::to_string(info.dwBuildNumber);
    // Seven needs build 7601 exactly, so 6.1.7600 fails; Ten accepts any build.
    const bool matches = asked == WindowsVersion::Seven
                             ? info.dwMajorVersion == 6 && info.dwMinorVersion == 1 && info.dwBuildNumber == 7601
                             : info.dwMajorVersion == 10 && info.dwMinorVersion == 0;
    ExpectTrue(matches, std::string("the system reporting ") + WindowsName(asked), reported);
}

const char* WindowsName(WindowsVersion version)
{
    return version == WindowsVersion::Seven ? "Windows 7 (6.1.7601)" : "Windows 10 (10.0)";
}

} // namespace robot
