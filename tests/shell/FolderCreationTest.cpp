// Folder creation: a whole path, only its missing levels, or one level; a file
// of a folder's name is never replaced and a missing drive or parent makes
// nothing, without a word.

#include "shell/FolderCreation.h"
#include "support/PageWorld.h"
#include "support/UserFolders.h"

#include <functional>

namespace {

using testing_support::kPrograms;
using testing_support::PageWorld;

class Folders : public PageWorld {
protected:
    unsigned Attributes(const std::wstring& path) { return machine.files.GetAttributes(path).value_or(0); }

    // A file stands where `create` would make the folder `path`: no folder
    // takes its place and its bytes stay.
    void ExpectFileOfTheFoldersNameKept(const std::wstring& path, const std::function<void()>& create)
    {
        machine.files.AddFile(path, "a file");
        create();
        EXPECT_FALSE(machine.files.FolderExists(path));
        EXPECT_EQ(machine.files.Contents(path), "a file");
    }
};

TEST_F(Folders, CreateFolderPathCreatesOnlyTheMissingDeeperLevels)
{
    machine.files.AddFolder(L"C:\\A");
    machine.files.SetAttributes(L"C:\\A", platform::kAttributeHidden | platform::kAttributeReadOnly);
    CreateFolderPath(L"C:\\A\\B\\C");
    EXPECT_TRUE(machine.files.FolderExists(L"C:\\A\\B"));
    EXPECT_TRUE(machine.files.FolderExists(L"C:\\A\\B\\C"));
    EXPECT_EQ(Attributes(L"C:\\A"),
              platform::kAttributeDirectory | platform::kAttributeHidden | platform::kAttributeReadOnly)
        << "an existing level keeps its attributes";
    EXPECT_EQ(Attributes(L"C:\\A\\B\\C"), platform::kAttributeDirectory);
}

TEST_F(Folders, CreateFolderPathLeavesAnExistingFolderAlone)
{
    machine.files.AddFolder(L"C:\\A\\B");
    machine.files.SetAttributes(L"C:\\A\\B", platform::kAttributeHidden);
    CreateFolderPath(L"C:\\A\\B");
    EXPECT_EQ(Attributes(L"C:\\A\\B"), platform::kAttributeDirectory | platform::kAttributeHidden);
}

TEST_F(Folders, CreateFolderPathWithATrailingBackslashCreatesTheFolderOnce)
{
    CreateFolderPath(L"C:\\New\\Deep\\");
    EXPECT_TRUE(machine.files.FolderExists(L"C:\\New\\Deep"));
}

TEST_F(Folders, CreateFolderPathOnAPathWithoutBackslashCreatesNothing)
{
    ExpectDiskUnchangedBy([] {
        CreateFolderPath(L"C:");
        CreateFolderPath(L"Relative");
        CreateFolderPath(L"");
    });
}

TEST_F(Folders, CreateFolderPathStopsSilentlyBelowAFileOfTheSameName)
{
    ExpectFileOfTheFoldersNameKept(L"C:\\A\\B", [] { CreateFolderPath(L"C:\\A\\B\\C\\D"); });
    EXPECT_FALSE(machine.files.Exists(L"C:\\A\\B\\C"));
}

TEST_F(Folders, CreateFolderPathOnAMissingDriveCreatesNothing)
{
    ExpectDiskUnchangedBy([] { CreateFolderPath(L"Q:\\dvr\\bmp"); });
}

TEST_F(Folders, CreateFolderPathBuildsTheStartMenuFolderOfBothProducts)
{
    CreateFolderPath(kPrograms + L"\\DVR\\DVR");
    CreateFolderPath(kPrograms + L"\\DVR\\Lumaris");
    EXPECT_TRUE(machine.files.FolderExists(kPrograms + L"\\DVR\\DVR"));
    EXPECT_TRUE(machine.files.FolderExists(kPrograms + L"\\DVR\\Lumaris"));
}

TEST_F(Folders, EnsureFolderCreatesOneLevel)
{
    EnsureFolder(L"C:\\dvr");
    EXPECT_TRUE(machine.files.FolderExists(L"C:\\dvr"));
}

TEST_F(Folders, EnsureFolderLeavesAFileOfThatNameAlone)
{
    ExpectFileOfTheFoldersNameKept(L"C:\\dvr", [] { EnsureFolder(L"C:\\dvr"); });
}

TEST_F(Folders, EnsureFolderWithAMissingParentCreatesNothingAndSaysNothing)
{
    ExpectDiskUnchangedBy([] { EnsureFolder(L"C:\\missing\\dvr"); });
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

TEST_F(Folders, EnsureFolderLeavesAnExistingFolderAndItsAttributesAlone)
{
    machine.files.AddFolder(L"C:\\dvr");
    machine.files.SetAttributes(L"C:\\dvr", platform::kAttributeReadOnly);
    EnsureFolder(L"C:\\dvr");
    EXPECT_EQ(Attributes(L"C:\\dvr"), platform::kAttributeDirectory | platform::kAttributeReadOnly);
}

} // namespace
