// What the programs the robot starts ask the shell to run (ShellExecute and
// ShellExecuteEx), with the verb they ask for. Under Wine both verbs of
// run.cmd end the same way (a process that is already elevated is not
// elevated again, and no association of .cmd is looked up), so the verb can
// be seen only where the shell takes the request: every program the robot
// starts traces its shell requests (Wine's debug channel "exec", in the
// WINEDEBUG of its environment), into Wine's stderr of the run, which
// run-journey.sh names in DVR_WINE_STDERR.
#pragma once

#include <string>
#include <vector>

namespace robot {

// The environment setting that makes a started program trace its shell
// requests.
inline constexpr wchar_t kShellTraceSetting[] = L"WINEDEBUG=-all,trace+exec";

struct ShellRequest {
    std::wstring verb; // empty when none was given
    std::wstring file;
};

// Every shell request traced so far in this run, oldest first. Throws Failure
// when Wine's stderr of the run cannot be read.
std::vector<ShellRequest> ShellRequests();

} // namespace robot
