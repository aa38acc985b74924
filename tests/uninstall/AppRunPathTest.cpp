// Where the uninstaller works: the folder of its own program path, backslash
// included, and no folder at all when that path has no backslash or may have
// been cut by the loader.

#include "support/UninstallWorld.h"
#include "uninstall/AppRunPath.h"

namespace {

using namespace uninstall;
using namespace testing_support;

struct RunPath {
    const char* name;
    std::wstring program;
    bool found;
    std::wstring folder;
};

class UninstallAppRunPath : public UninstallWorld, public ::testing::WithParamInterface<RunPath> {};

TEST_P(UninstallAppRunPath, IsTheProgramsFolderWithItsBackslash)
{
    machine.system.modulePath = GetParam().program;
    g_szAppRunPath = L"left over";
    EXPECT_EQ(GetAppRunPath(), GetParam().found);
    EXPECT_EQ(g_szAppRunPath.Str(), GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, UninstallAppRunPath,
    ::testing::Values(RunPath{"installation", L"C:\\dvr\\uninstall.exe", true, L"C:\\dvr\\"},
                      RunPath{"drive_root", L"D:\\uninstall.exe", true, L"D:\\"},
                      RunPath{"network", L"\\\\server\\share\\dvr\\uninstall.exe", true, L"\\\\server\\share\\dvr\\"},
                      RunPath{"no_backslash", L"uninstall.exe", false, L""},
                      RunPath{"longest_whole", L"C:\\" + std::wstring(240, L'a') + L"\\uninstall.exe", true,
                              L"C:\\" + std::wstring(240, L'a') + L"\\"},
                      // 259 characters is what the loader leaves of a longer path.
                      RunPath{"maybe_cut", L"C:\\" + std::wstring(242, L'a') + L"\\uninstall.exe", false, L""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
