// Deleting a folder tree: nested, read-only and hidden entries go, what is in
// use stays with the folders above it, and no link, found at the start or
// swapped in while the deletion works, leads it anywhere else.

#include "platform/FolderTree.h"
#include "support/SetupWorld.h"

namespace {

class FolderTreeDeletion : public testing_support::SetupWorld {};

TEST_F(FolderTreeDeletion, RemovesNestedAndReadOnlyFilesButNeverFollowsALink)
{
    machine.files.AddFile(L"C:\\Outside\\keep.txt", "precious");
    // Behind the link also a folder the deletion could remove and one it could
    // make writable on its way: both must stay as they are.
    machine.files.AddFolder(L"C:\\Outside\\empty");
    machine.files.AddFolder(L"C:\\Outside\\locked");
    machine.files.SetAttributes(L"C:\\Outside\\locked", platform::kAttributeDirectory | platform::kAttributeReadOnly);
    machine.files.AddFile(L"C:\\Work\\a.txt", "a");
    machine.files.AddFile(L"C:\\Work\\sub\\deeper\\b.txt", "b");
    machine.files.SetAttributes(L"C:\\Work\\sub\\deeper\\b.txt",
                                platform::kAttributeReadOnly | platform::kAttributeHidden);
    machine.files.SetAttributes(L"C:\\Work\\sub", platform::kAttributeDirectory | platform::kAttributeReadOnly);
    machine.files.AddFolderLink(L"C:\\Work\\link", L"C:\\Outside");

    platform::DeleteFolderTree(L"C:\\Work\\");

    EXPECT_FALSE(machine.files.Exists(L"C:\\Work"));
    EXPECT_EQ(machine.files.Contents(L"C:\\Outside\\keep.txt"), "precious");
    EXPECT_TRUE(machine.files.FolderExists(L"C:\\Outside\\empty"));
    EXPECT_EQ(machine.files.GetAttributes(L"C:\\Outside\\locked"),
              platform::kAttributeDirectory | platform::kAttributeReadOnly);
}

TEST_F(FolderTreeDeletion, AFileInUseStaysWithTheFoldersAboveIt)
{
    machine.files.AddFile(L"C:\\Work\\busy\\held.dat", "x");
    machine.files.AddFile(L"C:\\Work\\busy\\free.dat", "y");
    machine.files.AddFile(L"C:\\Work\\other\\c.txt", "z");
    machine.files.MakeInUse(L"C:\\Work\\busy\\held.dat");

    platform::DeleteFolderTree(L"C:\\Work");

    EXPECT_TRUE(machine.files.FileExists(L"C:\\Work\\busy\\held.dat"));
    EXPECT_FALSE(machine.files.Exists(L"C:\\Work\\busy\\free.dat"));
    EXPECT_FALSE(machine.files.Exists(L"C:\\Work\\other"));
}

TEST_F(FolderTreeDeletion, AnEmptyPathTouchesNothing)
{
    ExpectDiskUnchangedBy([this] { platform::DeleteFolderTree(L""); });
}

TEST_F(FolderTreeDeletion, ASubFolderSwappedForALinkAfterItsCheckLosesNothingBehindIt)
{
    machine.files.AddFile(L"C:\\Outside\\keep.txt", "precious");
    machine.files.AddFile(L"C:\\Work\\old\\keep.txt", "ours");
    machine.files.BeforeAct(L"C:\\Work\\old\\keep.txt", [this] {
        EXPECT_TRUE(machine.files.IntruderSwapForLink(L"C:\\Work\\old", L"C:\\Outside"));
    });

    platform::DeleteFolderTree(L"C:\\Work");

    EXPECT_EQ(machine.files.Contents(L"C:\\Outside\\keep.txt"), "precious");
    EXPECT_EQ(machine.files.GetAttributes(L"C:\\Outside\\keep.txt"), platform::kAttributeArchive);
    EXPECT_FALSE(machine.files.Exists(L"C:\\Work"));
}

} // namespace
