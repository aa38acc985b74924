// robot.exe JOURNEY DIST_DIR STAGE_DIR SHOTS_DIR
// robot.exe --load-library NAME (see ProbeOptions.h)
//
// Runs one journey against the programs in DIST_DIR (a Windows path) and
// saves its screenshots as NN-name.bmp in SHOTS_DIR. STAGE_DIR is the folder
// the build packed into DIST_DIR's payload archive: every text, file list and
// file the journey expects is read from there, never from what setup.exe
// unpacked. The Windows version the run is made for comes from DVR_WINDOWS
// (robot/WindowsVersion.h), and is checked first. Exit code 0 when every check held, 1 when one failed (the log
// says what was expected and what was found), 2 for a wrong command line.
#include <windows.h>

#include <cstdio>
#include <string>

#include "robot/Files.h"
#include "robot/Log.h"
#include "robot/WindowsVersion.h"
#include "journeys/Journey.h"
#include "journeys/JourneyTable.h"
#include "journeys/ProbeOptions.h"

namespace {

using journeys::kJourneys;
using journeys::NamedJourney;

int Usage()
{
    std::printf("usage: robot.exe JOURNEY DIST_DIR STAGE_DIR SHOTS_DIR\njourneys:");
    for (const NamedJourney& journey : kJourneys)
        std::printf(" %s", robot::Utf8(journey.name).c_str());
    std::printf("\n");
    return 2;
}

void CreateFolders(const std::wstring& path)
{
    for (size_t i = 3; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == L'\\')
            CreateDirectoryW(path.substr(0, i).c_str(), nullptr);
    }
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        robot::Fail("cannot create the screenshot folder " + robot::Quote(path));
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc == 3 && std::wstring(argv[1]) == journeys::kLoadLibraryOption)
        return LoadLibraryW(argv[2]) ? 0 : 1;
    if (argc != 5)
        return Usage();
    const std::wstring name = argv[1];
    const NamedJourney* journey = nullptr;
    for (const NamedJourney& candidate : kJourneys) {
        if (name == candidate.name)
            journey = &candidate;
    }
    if (!journey) {
        std::printf("unknown journey %s\n", robot::Quote(name).c_str());
        return Usage();
    }

    robot::log::Step("journey " + robot::Utf8(name) + ", dist " + robot::Utf8(argv[2]) + ", staged payload " +
                     robot::Utf8(argv[3]) + ", shots " + robot::Utf8(argv[4]));
    robot::SetRunFolders(argv[2], argv[3]);
    journeys::Context context(argv[2], argv[4]);
    int exitCode = 0;
    try {
        robot::CheckReportedWindows();
        CreateFolders(argv[4]);
        journey->run(context);
    } catch (const robot::Failure& failure) {
        robot::log::Error(failure.what());
        context.RecordScreen();
        exitCode = 1;
    } catch (const std::exception& error) {
        robot::log::Error(std::string("unexpected error: ") + error.what());
        context.RecordScreen();
        exitCode = 1;
    }
    int leftRunning = context.EndAll();
    if (exitCode == 0 && leftRunning > 0) {
        robot::log::Error("the journey passed but left " + std::to_string(leftRunning) + " program(s) running");
        exitCode = 1;
    }
    robot::log::Step(exitCode == 0 ? "PASS " + robot::Utf8(name) : "FAILED " + robot::Utf8(name));
    return exitCode;
}
