// The folder setup.exe runs from, as the loader reports the program's path.

#include "setup/ProgramFolder.h"
#include "support/SetupWorld.h"

namespace {

using testing_support::SetupWorld;

struct ProgramFolderCase {
    const char* name;
    std::wstring program;
    std::wstring folder;
};

class ProgramFolderOf : public SetupWorld, public ::testing::WithParamInterface<ProgramFolderCase> {};

TEST_P(ProgramFolderOf, IsTheProgramsFolderWithItsBackslashOrNothing)
{
    machine.system.modulePath = GetParam().program;
    EXPECT_EQ(ProgramFolder(), GetParam().folder);
}

// A folder of 244 characters: with a sub-folder of four letters and
// "\setup.exe" the path has 258, the longest the loader reports whole.
const std::wstring kLongFolder = L"C:\\" + std::wstring(240, L'a') + L"\\";

INSTANTIATE_TEST_SUITE_P(
    Paths, ProgramFolderOf,
    ::testing::Values(ProgramFolderCase{"distribution", L"C:\\dist\\setup.exe", L"C:\\dist\\"},
                      ProgramFolderCase{"drive_root", L"E:\\setup.exe", L"E:\\"},
                      ProgramFolderCase{"no_backslash", L"setup.exe", L""},
                      ProgramFolderCase{"longest_whole", kLongFolder + L"xxxx\\setup.exe", kLongFolder + L"xxxx\\"},
                      // 259 characters is what the loader leaves of a longer
                      // path: its last backslash may stand above the real folder.
                      ProgramFolderCase{"maybe_cut", kLongFolder + L"xxxxx\\setup.exe", L""},
                      ProgramFolderCase{"cut", kLongFolder + std::wstring(30, L'b') + L"\\setup.exe", L""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
