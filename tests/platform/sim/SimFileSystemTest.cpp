// The simulated file system keeps the Windows rules the product code meets on a
// real machine; tests elsewhere rely on them.

#include "platform/sim/SimFileSystem.h"
#include "platform/sim/WindowsPath.h"
#include "platform/sim/FileRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using platform::kAttributeDirectory;
using platform::kAttributeNormal;
using platform::kAttributeReadOnly;
using platform::kAttributeReparsePoint;
using platform::sim::SimFileSystem;

// GoogleTest builds a new fixture object for each test, so each starts with a disk of its own that
// holds just the root of C:. The other fixtures here build on this one and add their entries in
// their constructors, which run after the root is there.
class SimFiles : public ::testing::Test {
protected:
    SimFiles() { files.AddFolder(L"C:\\"); }
    // Lists one folder and sorts the names, so a test compares what is in the folder and does not
    // depend on the order ListFolder gives. A listing that fails is reported here, and the names
    // then come from whatever the entries hold.
    std::vector<std::wstring> Names(const std::wstring& folder)
    {
        std::vector<platform::FolderEntry> entries;
        EXPECT_TRUE(files.ListFolder(folder, entries));
        std::vector<std::wstring> names;
        for (const auto& entry : entries) {
            names.push_back(entry.name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    SimFileSystem files;
};

TEST_F(SimFiles, NamesMatchWithoutLetterCaseAndEitherSeparator)
{
    // Only the file is added, yet its folders are found below: AddFile brings the missing parent
    // folders with it, and many tests here lean on that for their set-up.
    files.AddFile(L"C:\\Program Files\\DVR\\Config", "x");
    EXPECT_TRUE(files.FileExists(L"c:/program files/dvr/CONFIG"));
    EXPECT_TRUE(files.FolderExists(L"C:\\PROGRAM FILES\\dvr\\"));
    // The path exists but names a folder, so the question for a file must be answered no.
    EXPECT_FALSE(files.FileExists(L"C:\\Program Files\\DVR"));
}

// The disk reads every path it is handed as Windows does before any file
// system sees it: a program that builds "C:\\W\\.\\a.txt" reaches
// "C:\\W\\a.txt", as it would on a real machine.
struct ReadingCase {
    const char* name;
    // Another spelling of C:\W\a.txt; each row must reach that one file.
    std::wstring asked;
};

// SimFiles already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring a second Test base. The other parameterized
// fixtures built on SimFiles do the same.
class SimPathReading : public SimFiles, public ::testing::WithParamInterface<ReadingCase> {
protected:
    SimPathReading() { files.AddFile(L"C:\\W\\a.txt", "there"); }
};

TEST_P(SimPathReading, ReachesWhatWindowsReaches)
{
    // One spelling serves for the question, the read, the write and the deletion, in that order,
    // because the deletion takes away the file the others need. The results are looked up under
    // the plain name, which shows that both spellings meet in one entry.
    const std::wstring& asked = GetParam().asked;
    EXPECT_TRUE(files.FileExists(asked));
    std::string bytes;
    EXPECT_TRUE(files.ReadFile(asked, bytes));
    EXPECT_EQ(bytes, "there");
    EXPECT_TRUE(files.WriteFile(asked, "written"));
    EXPECT_EQ(files.Contents(L"C:\\W\\a.txt"), "written");
    // AllPaths gives the names in lower case and includes the folders. Exactly three entries means
    // the write went to the file already there and left no second one under the odd spelling.
    EXPECT_EQ(files.AllPaths(), (std::vector<std::wstring>{L"c:\\", L"c:\\w", L"c:\\w\\a.txt"}))
        << "no other name was made";
    EXPECT_TRUE(files.Delete(asked));
    EXPECT_FALSE(files.Exists(L"C:\\W\\a.txt"));
}

// In step_back the folder sub does not exist: the step back is taken on the text of the path
// before anything is looked up. In cut_by_a_nul the length 13 counts the ten characters of
// C:\W\a.txt, the NUL and the two after it; without a length the string would end at the NUL and
// the row would test nothing special.
INSTANTIATE_TEST_SUITE_P(Paths, SimPathReading,
                         ::testing::Values(ReadingCase{"dot_level", L"C:\\W\\.\\a.txt"},
                                           ReadingCase{"empty_level", L"C:\\W\\\\a.txt"},
                                           ReadingCase{"step_back", L"C:\\W\\sub\\..\\a.txt"},
                                           ReadingCase{"step_back_past_the_root", L"C:\\..\\..\\W\\a.txt"},
                                           ReadingCase{"trailing_dots_and_blanks", L"C:\\W. \\a.txt. ."},
                                           ReadingCase{"slashes", L"C:/W/a.txt"},
                                           ReadingCase{"cut_by_a_nul", std::wstring(L"C:\\W\\a.txt\0\\b", 13)}),
                         [](const auto& info) { return std::string(info.param.name); });

// A folder made or removed, a step set before an act, all by the name
// Windows reads.
TEST_F(SimFiles, FoldersAndStepsGoByThePathWindowsReads)
{
    // The trailing dot and the backslash both fall away, so the folder made is C:\W, as the next
    // line confirms.
    EXPECT_TRUE(files.CreateFolder(L"C:\\W.\\"));
    EXPECT_TRUE(files.FolderExists(L"C:\\W"));
    EXPECT_FALSE(files.CreateFolder(L"C:\\W\\..\\W")) << "the name exists";
    bool ran = false;
    // The step is tied to the path as Windows reads it, while the write below spells it through x,
    // a folder that was never made. The step runs only if both spellings are reduced to the same
    // name.
    files.BeforeAct(L"C:\\W\\a.txt", [&ran] { ran = true; });
    EXPECT_TRUE(files.WriteFile(L"C:\\W\\x\\..\\a.txt", "x"));
    EXPECT_TRUE(ran) << "the act was on C:\\W\\a.txt";
    // The file has to go first, since a folder that still holds an entry cannot be removed.
    EXPECT_TRUE(files.Delete(L"C:\\W\\a.txt"));
    EXPECT_TRUE(files.RemoveFolder(L"C:\\W\\.\\"));
    EXPECT_FALSE(files.Exists(L"C:\\W"));
}

TEST_F(SimFiles, CreatingNeedsTheParentFolder)
{
    EXPECT_FALSE(files.WriteFile(L"C:\\missing\\a.txt", "x"));
    // CreateFolder makes one level only: with C:\missing absent, the deeper folder is refused and
    // its parent is not made along the way.
    EXPECT_FALSE(files.CreateFolder(L"C:\\missing\\deeper"));
    EXPECT_TRUE(files.CreateFolder(L"C:\\missing"));
    EXPECT_FALSE(files.CreateFolder(L"C:\\missing")) << "the name exists";
    // The same write was refused at the top of the test. The one thing that changed is the parent
    // folder, so its absence was the reason.
    EXPECT_TRUE(files.WriteFile(L"C:\\missing\\a.txt", "x"));
}

// Without long-path awareness: a folder path of 247 characters is the longest
// CreateDirectoryW makes, a file path of 259 the longest a file may have.
struct PathLimitCase {
    const char* name;
    // Must be more than 204, because the tests put a name behind a parent of 203 characters and a
    // backslash, and the unsigned subtraction would wrap below that.
    std::size_t length; // of the whole path
    bool folder;
    // In the SimPathReach rows, where the file is put there beforehand, this says whether the
    // program can reach it.
    bool created;
};

class SimPathLimits : public SimFiles, public ::testing::WithParamInterface<PathLimitCase> {};

TEST_P(SimPathLimits, RefuseWhatWindowsRefusesAndCreateNothing)
{
    // The parent is 3 + 200 = 203 characters long, within the limit for a folder, so just the last
    // name decides whether the whole path is too long.
    const std::wstring parent = L"C:\\" + std::wstring(200, L'p');
    files.AddFolder(parent);
    // For a length of 260 the name gets 260 - 203 - 1 = 56 characters, and for 247 it gets 43. No
    // single name comes near 255 characters, so a refusal can come only from the length of the
    // whole path.
    const std::wstring path = parent + L"\\" + std::wstring(GetParam().length - parent.size() - 1, L'n');
    ASSERT_EQ(path.size(), GetParam().length);
    const bool created = GetParam().folder ? files.CreateFolder(path) : files.WriteFile(path, "x");
    EXPECT_EQ(created, GetParam().created);
    EXPECT_EQ(files.Exists(path), GetParam().created);
    // Files can be created in three ways, by a whole write, by a stream and by a copy, and the
    // limit has to hold for each of them. In the refused rows none of the earlier attempts has
    // left an entry behind.
    if (!GetParam().folder) {
        EXPECT_EQ(files.CreateForWriting(path) != nullptr, GetParam().created);
        // The source path has 203 + 2 = 205 characters and is within the limit, so a refused copy
        // is due to the target alone.
        files.AddFile(parent + L"\\s", "copied");
        EXPECT_EQ(files.Copy(parent + L"\\s", path, false), GetParam().created);
    }
}

// The rows stand on both sides of each limit: 247 passes and 248 fails for a folder, 259 passes
// and 260 fails for a file. At 255 a file would still pass, so folder_255 shows that folders have
// the lower limit.
INSTANTIATE_TEST_SUITE_P(Lengths, SimPathLimits,
                         ::testing::Values(PathLimitCase{"folder_247", 247, true, true},
                                           PathLimitCase{"folder_248", 248, true, false},
                                           PathLimitCase{"folder_255", 255, true, false},
                                           PathLimitCase{"file_259", 259, false, true},
                                           PathLimitCase{"file_260", 260, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A file past the limit may exist (a long-path-aware program made it), but the
// system refuses its path: it is not opened, its attributes are not read, it is
// not deleted.
class SimPathReach : public SimFiles, public ::testing::WithParamInterface<PathLimitCase> {};

TEST_P(SimPathReach, OpensReadsAndDeletesOnlyWhatWindowsReaches)
{
    const std::wstring parent = L"C:\\" + std::wstring(200, L'p');
    files.AddFolder(parent);
    const std::wstring name(GetParam().length - parent.size() - 1, L'n');
    const std::wstring path = parent + L"\\" + name;
    // AddFile is set-up and not an act of the program, so it also places a file whose path is past
    // the limit. The refused row depends on that.
    files.AddFile(path, "x");
    EXPECT_EQ(files.GetAttributes(path).has_value(), GetParam().created);
    EXPECT_EQ(files.OpenForReading(path) != nullptr, GetParam().created);
    EXPECT_EQ(files.Delete(path), GetParam().created);
    // In the reachable rows the deletion above took the file, so it is put back for the second way
    // of deleting. In the refused row it was still there.
    files.AddFile(path, "x");
    // The folder and the name are each short enough, but the limit applies to the two joined: 203
    // + 1 + 56 = 260 is refused.
    EXPECT_EQ(files.DeleteBelow(parent, name), GetParam().created);
    // FileExists sees a file past the limit although GetAttributes gives nothing for it, which is
    // what lets the test tell a refused deletion from a done one.
    EXPECT_EQ(files.FileExists(path), !GetParam().created) << "refused: it stays";
}

INSTANTIATE_TEST_SUITE_P(Lengths, SimPathReach,
                         ::testing::Values(PathLimitCase{"file_258", 258, false, true},
                                           PathLimitCase{"file_259", 259, false, true},
                                           PathLimitCase{"file_260", 260, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A replacement takes the target's place whole, or leaves both as they were.
struct ReplaceCase {
    const char* name;
    // Puts the target in the state the row is about; the row "missing" leaves it absent.
    std::function<void(SimFileSystem&)> prepare; // the source C:\\d\\new is there, "new"
    bool replaced;
};

class SimReplace : public SimFiles, public ::testing::WithParamInterface<ReplaceCase> {};

// MoveReplacing is all or nothing: after a success the target has the new bytes and the source
// name is gone, after a refusal both names hold what they held before.
TEST_P(SimReplace, TakesTheTargetsPlaceWholeOrChangesNothing)
{
    files.AddFile(L"C:\\d\\new", "new");
    GetParam().prepare(files);
    // Taken after the row's preparation and before the move, so a refused move is compared with
    // the state the row itself set up, whether that was a file or a folder.
    const auto target = files.Contents(L"C:\\d\\config");
    EXPECT_EQ(files.MoveReplacing(L"C:\\d\\new", L"C:\\d\\config"), GetParam().replaced);
    if (GetParam().replaced) {
        EXPECT_EQ(files.Contents(L"C:\\d\\config"), "new");
        EXPECT_FALSE(files.Exists(L"C:\\d\\new"));
    } else {
        EXPECT_EQ(files.Contents(L"C:\\d\\config"), target);
        EXPECT_EQ(files.Contents(L"C:\\d\\new"), "new");
    }
}

// An absent target is accepted, so the call also serves as a plain rename. The three refusals have
// separate causes: the read-only attribute, a handle held on the target, and a target that is a
// folder.
INSTANTIATE_TEST_SUITE_P(
    Targets, SimReplace,
    ::testing::Values(ReplaceCase{"missing", [](SimFileSystem&) {}, true},
                      ReplaceCase{"a_file", [](SimFileSystem& f) { f.AddFile(L"C:\\d\\config", "old"); }, true},
                      ReplaceCase{"read_only",
                                  [](SimFileSystem& f) {
                                      f.AddFile(L"C:\\d\\config", "old");
                                      f.SetAttributes(L"C:\\d\\config", kAttributeReadOnly);
                                  },
                                  false},
                      ReplaceCase{"held_open",
                                  [](SimFileSystem& f) {
                                      f.AddFile(L"C:\\d\\config", "old");
                                      f.MakeInUse(L"C:\\d\\config");
                                  },
                                  false},
                      ReplaceCase{"a_folder", [](SimFileSystem& f) { f.AddFolder(L"C:\\d\\config"); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Two different obstacles, an attribute and an open handle, must stop the same three acts and
// leave the old bytes in place.
TEST_F(SimFiles, AReadOnlyOrBusyFileCanBeNeitherDeletedNorOverwritten)
{
    files.AddFile(L"C:\\d\\ro.txt", "old");
    files.AddFile(L"C:\\d\\busy.txt", "old");
    ASSERT_TRUE(files.SetAttributes(L"C:\\d\\ro.txt", kAttributeReadOnly));
    files.MakeInUse(L"C:\\d\\busy.txt");
    for (const wchar_t* path : {L"C:\\d\\ro.txt", L"C:\\d\\busy.txt"}) {
        EXPECT_FALSE(files.Delete(path));
        EXPECT_FALSE(files.WriteFile(path, "new"));
        // The source is ro.txt in both rounds, since neither obstacle is meant to stop reading.
        // The last argument allows overwriting, so the refusal comes from the state of the target
        // and not from its mere existence.
        EXPECT_FALSE(files.Copy(L"C:\\d\\ro.txt", path, false));
        EXPECT_EQ(files.Contents(path), "old");
    }
    // With the attribute cleared the deletion goes through, which shows that the attribute was
    // what had held it back.
    ASSERT_TRUE(files.SetAttributes(L"C:\\d\\ro.txt", kAttributeNormal));
    EXPECT_TRUE(files.Delete(L"C:\\d\\ro.txt"));
}

TEST_F(SimFiles, ACopyKeepsTheSourceAttributes)
{
    files.AddFile(L"C:\\a.txt", "data");
    files.SetAttributes(L"C:\\a.txt", kAttributeReadOnly);
    ASSERT_TRUE(files.Copy(L"C:\\a.txt", L"C:\\b.txt", false));
    EXPECT_EQ(files.GetAttributes(L"C:\\b.txt"), kAttributeReadOnly);
    // The last argument works like bFailIfExists of CopyFileW: true refuses a target that is
    // there, false lets it be overwritten.
    EXPECT_FALSE(files.Copy(L"C:\\a.txt", L"C:\\b.txt", true)) << "the target exists";
}

TEST_F(SimFiles, OnlyAnEmptyFolderOrALinkCanBeRemoved)
{
    files.AddFile(L"C:\\outside\\keep.txt", "precious");
    files.AddFolderLink(L"C:\\work\\link", L"C:\\outside");
    // This file makes sub a real folder that is not empty, the counterpart to the link beside it.
    files.AddFile(L"C:\\work\\sub\\f.txt", "x");

    EXPECT_TRUE(files.FileExists(L"C:\\work\\link\\keep.txt")) << "paths lead through the link";
    EXPECT_EQ(Names(L"C:\\work\\link"), std::vector<std::wstring>{L"keep.txt"});
    // The attributes are those of the link itself and not of the folder it leads to, so a caller
    // can tell a link from a real folder before going through it.
    EXPECT_EQ(files.GetAttributes(L"C:\\work\\link"), kAttributeDirectory | kAttributeReparsePoint);

    EXPECT_FALSE(files.RemoveFolder(L"C:\\work\\sub"));
    // Removing the link takes away only its own entry. That the folder behind it holds a file does
    // not matter, and the file survives.
    EXPECT_TRUE(files.RemoveFolder(L"C:\\work\\link"));
    EXPECT_EQ(files.Contents(L"C:\\outside\\keep.txt"), "precious");
}

TEST_F(SimFiles, AFullDiskKeepsWhatFitted)
{
    // Free space is kept per drive letter and counted in bytes. "ab" takes two of the four, and of
    // "cdef" only "cd" still fits, which leaves "abcd" in the file.
    files.freeSpace[L'C'] = 4;
    auto stream = files.CreateForWriting(L"C:\\big.bin");
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(stream->Write("ab", 2));
    EXPECT_FALSE(stream->Write("cdef", 4));
    // Close reports the failure of the earlier write once more, so a caller that looks at the
    // result of Close alone still learns that the file is incomplete.
    EXPECT_FALSE(stream->Close());
    EXPECT_EQ(files.Contents(L"C:\\big.bin"), "abcd");
}

// A disk that fills up after `freeSpace` bytes: the write that crosses it fails
// and keeps what fitted, every later write fails, and what was written before
// stays; the file is never reported good.
struct DiskFullCase {
    const char* name;
    std::uint64_t freeSpace;
    // Whether all seven bytes of the first two writes fit; false as well when already the first
    // one fails.
    bool secondWriteFits;
    // What the file holds after the stream is closed, the fitting part of a failed write included.
    std::string landed;
};

class SimDiskFull : public SimFiles, public ::testing::WithParamInterface<DiskFullCase> {};

// Eight bytes are offered in writes of 3, 4 and 1. With 5 free, "abc" fits, "de" is what is left
// of the second write, and the file ends as "abcde".
TEST_P(SimDiskFull, FailsTheWriteThatCrossesTheLimitAndEveryLaterOne)
{
    const DiskFullCase& c = GetParam();
    files.freeSpace[L'C'] = c.freeSpace;
    auto stream = files.CreateForWriting(L"C:\\big.bin");
    ASSERT_NE(stream, nullptr) << "creating an empty file takes no room";
    const bool first = stream->Write("abc", 3);
    // Each write is made only if the one before succeeded, as a careful caller would do it. So
    // `third` is true exactly when all three went through, and Close must give the same answer.
    const bool second = first && stream->Write("defg", 4);
    const bool third = second && stream->Write("h", 1);
    EXPECT_EQ(first, c.freeSpace >= 3);
    EXPECT_EQ(second, c.secondWriteFits);
    EXPECT_EQ(stream->Close(), third);
    EXPECT_EQ(files.Contents(L"C:\\big.bin"), c.landed);
    // The stream needs 3 + 4 + 1 = 8 bytes in all, so one more byte finds room only if more than 8
    // were free at the start. With exactly 8 the stream succeeds and this write fails.
    EXPECT_EQ(files.WriteFile(L"C:\\more.bin", "x"), c.freeSpace > 8) << "a full disk stays full";
}

INSTANTIATE_TEST_SUITE_P(Limits, SimDiskFull,
                         ::testing::Values(DiskFullCase{"none_free", 0, false, ""},
                                           DiskFullCase{"inside_the_first_write", 2, false, "ab"},
                                           DiskFullCase{"at_the_end_of_the_first_write", 3, false, "abc"},
                                           DiskFullCase{"inside_the_second_write", 5, false, "abcde"},
                                           DiskFullCase{"inside_the_last_write", 7, true, "abcdefg"},
                                           DiskFullCase{"exactly_enough", 8, true, "abcdefgh"},
                                           DiskFullCase{"room_to_spare", 100, true, "abcdefgh"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A file that cannot be read beyond `readable` bytes: a stream gives those and
// then a read error, again and again; a whole read or a copy fails when the
// file is longer, and creates no target.
struct ReadFailCase {
    const char* name;
    std::uint64_t readable;
    // The number of entries also sets how many reads the test makes. A count above zero is bytes
    // delivered, 0 is the end of the file and -1 a read error.
    std::vector<long long> reads; // results of reads of 4 bytes each
    // Holds for ReadFile and for Copy, since both need every byte of the file.
    bool wholeFileReads;
};

class SimReadFails : public SimFiles, public ::testing::WithParamInterface<ReadFailCase> {};

TEST_P(SimReadFails, AfterTheReadableBytes)
{
    const ReadFailCase& c = GetParam();
    files.AddFile(L"C:\\r.bin", "0123456789");
    files.AddFileLink(L"C:\\link.bin", L"C:\\r.bin");
    // The fault is set through the link and met when C:\r.bin is read by its own name, so it
    // belongs to the file and not to the name it was set by.
    files.FailReadsAfter(L"C:\\link.bin", c.readable); // the file the link leads to
    auto stream = files.OpenForReading(L"C:\\r.bin");
    ASSERT_NE(stream, nullptr) << "opening reads nothing yet";
    std::vector<long long> reads;
    std::string delivered;
    for (std::size_t i = 0; i < c.reads.size(); ++i) {
        char buffer[4];
        reads.push_back(stream->Read(buffer, sizeof buffer));
        // A failed read gives -1, which cast to an unsigned size would become a huge length.
        // Cutting it off at 0 appends nothing, and the untouched part of the buffer is never
        // looked at.
        delivered.append(buffer, static_cast<std::size_t>(std::max(reads.back(), 0LL)));
    }
    EXPECT_EQ(reads, c.reads);
    EXPECT_EQ(delivered, std::string("0123456789").substr(0, delivered.size())) << "the bytes before the fault";
    std::string bytes;
    // The stream above is still open here. That does not hinder the whole read or the copy,
    // because a file open for reading can be read by others.
    EXPECT_EQ(files.ReadFile(L"C:\\r.bin", bytes), c.wholeFileReads);
    EXPECT_EQ(files.Copy(L"C:\\r.bin", L"C:\\copy.bin", false), c.wholeFileReads);
    // A copy that fails on the source leaves no target, not even one with the bytes that could be
    // read.
    EXPECT_EQ(files.Exists(L"C:\\copy.bin"), c.wholeFileReads);
}

// The file has 10 bytes. With 3 readable, the first read is cut short to 3 and only the next one
// reports the error. With 9, the reads give 4, 4 and 1 and then -1. With 10 or more the end comes
// before the fault, so the last read gives 0 and the whole file reads.
INSTANTIATE_TEST_SUITE_P(Points, SimReadFails,
                         ::testing::Values(ReadFailCase{"at_once", 0, {-1, -1}, false},
                                           ReadFailCase{"inside_the_first_read", 3, {3, -1, -1}, false},
                                           ReadFailCase{"between_two_reads", 4, {4, -1}, false},
                                           ReadFailCase{"inside_the_last_read", 9, {4, 4, 1, -1}, false},
                                           ReadFailCase{"at_the_end", 10, {4, 4, 2, 0}, true},
                                           ReadFailCase{"beyond_the_end", 50, {4, 4, 2, 0}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimFiles, ListingShowsOnlyTheFolderOwnEntries)
{
    files.AddFile(L"C:\\t\\a.txt", "");
    files.AddFile(L"C:\\t\\sub\\b.txt", "");
    // C:\tx begins with the same letters as C:\t without lying in it, so a listing that compared
    // bare prefixes would show an entry too many. In the same way sub is listed but not the file
    // inside it.
    files.AddFile(L"C:\\tx\\c.txt", "");
    EXPECT_EQ(Names(L"C:\\t"), (std::vector<std::wstring>{L"a.txt", L"sub"}));
    std::vector<platform::FolderEntry> entries;
    EXPECT_FALSE(files.ListFolder(L"C:\\t\\a.txt", entries));
}

TEST_F(SimFiles, AReadStreamDeliversTheBytesInPieces)
{
    files.AddFile(L"C:\\r.bin", "0123456789");
    auto stream = files.OpenForReading(L"C:\\r.bin");
    ASSERT_NE(stream, nullptr);
    char buffer[4];
    EXPECT_EQ(stream->Read(buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    EXPECT_EQ(stream->Read(buffer, 4), 4);
    // Ten bytes read four at a time come as 4, 4 and 2. The short read is no error, and the end is
    // told by the 0 that follows.
    EXPECT_EQ(stream->Read(buffer, 4), 2);
    EXPECT_EQ(stream->Read(buffer, 4), 0);
    // A file that is not there gives a null stream, so callers have to check before they read.
    EXPECT_EQ(files.OpenForReading(L"C:\\none.bin"), nullptr);
}

TEST_F(SimFiles, AFileLinkIsFollowedByReadsAndWritesButNotByDeletion)
{
    files.AddFile(L"C:\\Windows\\win.ini", "system");
    files.AddFileLink(L"C:\\dvr\\dvr.exe", L"C:\\Windows\\win.ini");

    // The question is answered for the link itself, with the reparse mark, although a read under
    // the same name gets the bytes of the file behind it.
    EXPECT_EQ(files.GetAttributes(L"C:\\dvr\\dvr.exe"), platform::kAttributeArchive | kAttributeReparsePoint);
    std::string bytes;
    EXPECT_TRUE(files.ReadFile(L"C:\\dvr\\dvr.exe", bytes));
    EXPECT_EQ(bytes, "system");
    files.AddFile(L"C:\\new.exe", "recorder");
    EXPECT_TRUE(files.Copy(L"C:\\new.exe", L"C:\\dvr\\dvr.exe", false));
    EXPECT_EQ(files.Contents(L"C:\\Windows\\win.ini"), "recorder") << "the copy went through the link";
    EXPECT_TRUE(files.WriteFile(L"C:\\dvr\\dvr.exe", "again"));
    EXPECT_EQ(files.Contents(L"C:\\Windows\\win.ini"), "again");

    // Deletion stops at the link: its entry goes, and the file behind it keeps what was last
    // written through it.
    EXPECT_TRUE(files.Delete(L"C:\\dvr\\dvr.exe"));
    EXPECT_FALSE(files.Exists(L"C:\\dvr\\dvr.exe"));
    EXPECT_EQ(files.Contents(L"C:\\Windows\\win.ini"), "again");
}

TEST_F(SimFiles, AStepSetBeforeAnActRunsOnceJustBeforeIt)
{
    files.AddFile(L"C:\\d\\a.txt", "a");
    std::vector<std::string> order;
    // Set under another letter case than the acts below use, since steps are found by the same
    // name rules as files.
    files.BeforeAct(L"c:\\D\\a.txt", [&] { order.push_back("step"); });
    EXPECT_TRUE(files.GetAttributes(L"C:\\d\\a.txt").has_value());
    EXPECT_TRUE(order.empty()) << "a check is no act";
    EXPECT_TRUE(files.SetAttributes(L"C:\\d\\a.txt", kAttributeNormal));
    // Written down after SetAttributes, the first act on the path, has come back. The deletion
    // that follows is a second act on that path, so a step that was not used up would appear again
    // behind "act".
    order.push_back("act");
    EXPECT_TRUE(files.Delete(L"C:\\d\\a.txt"));
    EXPECT_EQ(order, (std::vector<std::string>{"step", "act"}));
}

TEST_F(SimFiles, TheIntruderSwapsAFolderForALinkAndTheNextActGoesThroughIt)
{
    files.AddFile(L"C:\\dvr\\bmp\\a.bmp", "ours");
    // The name bmp2 begins like bmp, so this file would vanish too if the swap picked its entries
    // by a bare prefix.
    files.AddFile(L"C:\\dvr\\bmp2\\b.bmp", "a neighbour");
    files.AddFile(L"D:\\Photos\\a.bmp", "the user's photo");
    files.AddFolder(L"D:\\");
    // The step runs inside Delete, before the path is followed to a file. The folder is a link by
    // the time the deletion looks it up, so the same path now leads to D:\Photos. This is the gap
    // between a check and an act that a program has to reckon with.
    files.BeforeAct(L"C:\\dvr\\bmp\\a.bmp",
                    [this] { EXPECT_TRUE(files.IntruderSwapForLink(L"C:\\dvr\\bmp", L"D:\\Photos")); });
    EXPECT_TRUE(files.Delete(L"C:\\dvr\\bmp\\a.bmp"));
    EXPECT_FALSE(files.Exists(L"D:\\Photos\\a.bmp")) << "deleted through the swapped-in link";
    EXPECT_EQ(files.GetAttributes(L"C:\\dvr\\bmp"), kAttributeDirectory | kAttributeReparsePoint);
    EXPECT_EQ(files.Contents(L"C:\\dvr\\bmp2\\b.bmp"), "a neighbour") << "only the swapped entry left";
    EXPECT_TRUE(files.IntruderWrite(L"C:\\dvr\\evil.dll", "evil")) << "nothing closes C:\\dvr to the user";
    // There must be an entry to swap: for a missing path nothing is done and the answer is false.
    EXPECT_FALSE(files.IntruderSwapForLink(L"C:\\missing", L"D:\\Photos"));
}

TEST_F(SimFiles, APrivateFolderIsClosedToTheIntruderAndHeldUntilReleased)
{
    files.AddFolder(L"C:\\Temp");
    // The returned object is the hold on the folder, and how long it lives decides how long the
    // folder is kept in place. The trailing backslash does not make it another name, as the
    // refusal two lines on shows.
    auto hold = files.CreatePrivateFolder(L"C:\\Temp\\SETUP\\");
    ASSERT_NE(hold, nullptr);
    EXPECT_EQ(files.CreatePrivateFolder(L"C:\\Temp\\SETUP"), nullptr) << "the name exists";
    EXPECT_TRUE(files.WriteFile(L"C:\\Temp\\SETUP\\a.txt", "ours"));
    // Made with the ordinary call and not as a private folder; it is closed to the intruder only
    // because it lies below one.
    EXPECT_TRUE(files.CreateFolder(L"C:\\Temp\\SETUP\\sub"));
    EXPECT_FALSE(files.IntruderWrite(L"C:\\Temp\\SETUP\\a.txt", "theirs"));
    EXPECT_FALSE(files.IntruderWrite(L"C:\\Temp\\SETUP\\sub\\b.txt", "theirs")) << "the access list is inherited";
    EXPECT_FALSE(files.IntruderSwapForLink(L"C:\\Temp\\SETUP\\sub", L"C:\\Elsewhere"));
    EXPECT_FALSE(files.IntruderSwapForLink(L"C:\\Temp\\SETUP", L"C:\\Elsewhere")) << "held in place";
    EXPECT_EQ(files.Contents(L"C:\\Temp\\SETUP\\a.txt"), "ours");

    // The folder is emptied first, so that the refusal to remove it can only come from the hold
    // and not from what is in it.
    ASSERT_TRUE(files.Delete(L"C:\\Temp\\SETUP\\a.txt"));
    ASSERT_TRUE(files.RemoveFolder(L"C:\\Temp\\SETUP\\sub"));
    EXPECT_FALSE(files.RemoveFolder(L"C:\\Temp\\SETUP")) << "not even its holder removes a held folder";
    // Dropping the hold is the one difference between the refused removal above and the one that
    // works below, so a program must let go before it cleans up.
    hold.reset();
    EXPECT_TRUE(files.RemoveFolder(L"C:\\Temp\\SETUP"));
}

TEST_F(SimFiles, WithoutElevationAPrivateFolderIsHeldButOpenToTheUser)
{
    // Has to be set before the folder is made, as the folder's protection is decided by the rights
    // the program has.
    files.elevated = false;
    auto hold = files.CreatePrivateFolder(L"C:\\Work");
    ASSERT_NE(hold, nullptr);
    EXPECT_TRUE(files.IntruderWrite(L"C:\\Work\\a.txt", "theirs"));
    // The hold and the access list are separate protections: the user may write into this folder
    // but still cannot put a link in its place while `hold` lives.
    EXPECT_FALSE(files.IntruderSwapForLink(L"C:\\Work", L"C:\\Elsewhere"));
    EXPECT_EQ(files.CreatePrivateFolder(L"C:\\missing\\Work"), nullptr) << "one level only";
}

// A disk with folder and file links for the acts that go through no link.
// A file the program has open for reading shares reading only, as on
// Windows: nobody writes, replaces, renames or deletes it until it is closed.
struct ReadHoldCase {
    const char* name;
    // One act on the disk, returning what the act returned, so the test can expect false while the
    // file is held and true once it is closed.
    std::function<bool(SimFileSystem&)> change;
};

class SimReadHold : public SimFiles, public ::testing::WithParamInterface<ReadHoldCase> {};

TEST_P(SimReadHold, RefusesEveryChangeUntilTheHandleCloses)
{
    // The second round is the control: the same change on the same content must succeed once the
    // handle is gone, which pins the refusal of the first round on the handle alone.
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "held" : "closed again");
        // A disk for each round, because the change in the round without a handle really alters
        // it.
        SimFileSystem disk;
        disk.AddFile(L"C:\\Dist\\data.rar", "genuine");
        disk.AddFile(L"C:\\Dist\\other", "other");
        auto file = disk.OpenHeld(L"C:\\Dist\\data.rar");
        ASSERT_NE(file, nullptr);
        if (!held) {
            file.reset();
        }
        EXPECT_EQ(GetParam().change(disk), !held);
        if (held) {
            EXPECT_EQ(disk.Contents(L"C:\\Dist\\data.rar"), "genuine");
            char bytes[16] = {};
            // "genuine" has 7 bytes, fewer than the buffer takes, so one read gets all of it.
            // After Rewind the same count comes again, where a stream still at its end would give
            // 0.
            EXPECT_EQ(file->Read(bytes, sizeof bytes), 7);
            EXPECT_TRUE(file->Rewind());
            EXPECT_EQ(file->Read(bytes, sizeof bytes), 7) << "read again from the start";
            EXPECT_EQ(file->Size(), 7u);
        }
    }
}

// The folder's rename is among the changes because an open file also keeps the folder above it in
// place. Moving over the file needs a source, which is why the test adds C:\Dist\other.
INSTANTIATE_TEST_SUITE_P(
    Changes, SimReadHold,
    ::testing::Values(
        ReadHoldCase{"intruder_writes", [](SimFileSystem& f) { return f.IntruderWrite(L"C:\\Dist\\data.rar", "x"); }},
        ReadHoldCase{"intruder_replaces",
                     [](SimFileSystem& f) { return f.IntruderReplace(L"C:\\Dist\\data.rar", "x"); }},
        ReadHoldCase{"intruder_renames_its_folder",
                     [](SimFileSystem& f) { return f.IntruderSwapForLink(L"C:\\Dist", L"C:\\"); }},
        ReadHoldCase{"program_deletes", [](SimFileSystem& f) { return f.Delete(L"C:\\Dist\\data.rar"); }},
        ReadHoldCase{"program_writes", [](SimFileSystem& f) { return f.WriteFile(L"C:\\Dist\\data.rar", "x"); }},
        ReadHoldCase{"program_moves_over_it",
                     [](SimFileSystem& f) { return f.MoveReplacing(L"C:\\Dist\\other", L"C:\\Dist\\data.rar"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimFiles, AStepAfterOpeningRunsOnceWithTheHandleClosedOrOpenAsTheReadLeftIt)
{
    files.AddFile(L"C:\\Dist\\version", "genuine");
    files.AddFile(L"C:\\Dist\\logo.bmp", "genuine");
    bool replaced = false;
    // The step runs after the bytes were fetched and the handle closed, so this read still returns
    // "genuine" while the replacement already succeeds.
    files.AfterOpened(L"C:\\Dist\\version", [&] { replaced = files.IntruderReplace(L"C:\\Dist\\version", "swapped"); });
    std::string bytes;
    ASSERT_TRUE(files.ReadFile(L"C:\\Dist\\version", bytes));
    EXPECT_EQ(bytes, "genuine");
    EXPECT_TRUE(replaced) << "a whole-file read has closed its handle";
    ASSERT_TRUE(files.ReadFile(L"C:\\Dist\\version", bytes));
    EXPECT_EQ(bytes, "swapped") << "the next opening by name meets the other file";

    // Preset to true, so the false expected below can only come from the step having run and been
    // refused. Left at false, it would look the same if the step never ran.
    replaced = true;
    files.AfterOpened(L"C:\\Dist\\logo.bmp", [&] { replaced = files.IntruderReplace(L"C:\\Dist\\logo.bmp", "x"); });
    const auto held = files.OpenHeld(L"C:\\Dist\\logo.bmp");
    EXPECT_FALSE(replaced) << "the held file is open while the step runs";
    ASSERT_TRUE(files.ReadFile(L"C:\\Dist\\logo.bmp", bytes)) << "others may still read it";
    EXPECT_EQ(bytes, "genuine");
}

// The entries under C:\dvr cover each kind an act can meet: a plain file, one in a subfolder, a
// read-only hidden one, one in use, and links to a folder and to a file. Their contents tell them
// apart: "new" is the source, "old" a target, and "the user's" must never change.
class SimFilesBelow : public SimFiles {
protected:
    SimFilesBelow()
    {
        files.AddFile(L"C:\\src.bin", "new");
        files.AddFile(L"C:\\dvr\\plain.bin", "old");
        files.AddFile(L"C:\\dvr\\sub\\deep.bin", "old");
        files.AddFile(L"C:\\dvr\\ro.bin", "old");
        files.SetAttributes(L"C:\\dvr\\ro.bin", kAttributeReadOnly | platform::kAttributeHidden);
        files.AddFile(L"C:\\dvr\\busy.bin", "old");
        files.MakeInUse(L"C:\\dvr\\busy.bin");
        files.AddFile(L"D:\\Photos\\deep.bin", "the user's");
        files.AddFolderLink(L"C:\\dvr\\photos", L"D:\\Photos");
        files.AddFile(L"D:\\notes.bin", "the user's");
        files.AddFileLink(L"C:\\dvr\\notes.bin", L"D:\\notes.bin");
    }
};

struct BelowCase {
    const char* name;
    // Given relative to C:\dvr and passed on exactly as written, since some rows are about the
    // spelling itself.
    const wchar_t* relative;
    bool copied;  // CopyBelow writes it
    bool deleted; // DeleteBelow removes the entry itself
};

class ActsBelow : public SimFilesBelow, public ::testing::WithParamInterface<BelowCase> {};

// Copies to the entry and then deletes it, looking at the user's files on D: after each act. The
// copy comes first so that the row new_file has something to delete.
TEST_P(ActsBelow, GoThroughNoLink)
{
    const std::wstring path = std::wstring(L"C:\\dvr\\") + GetParam().relative;
    EXPECT_EQ(files.CopyBelow(L"C:\\src.bin", L"C:\\dvr", GetParam().relative), GetParam().copied);
    if (GetParam().copied) {
        EXPECT_EQ(files.Contents(path), "new");
        // This holds for ro.bin too, which was read-only and hidden before: the attributes of the
        // file that was overwritten do not carry over.
        EXPECT_EQ(files.GetAttributes(path), kAttributeNormal);
    }
    EXPECT_EQ(files.Contents(L"D:\\Photos\\deep.bin"), "the user's");
    EXPECT_EQ(files.Contents(L"D:\\notes.bin"), "the user's");
    EXPECT_FALSE(files.Exists(L"D:\\Photos\\new.bin"));

    // Looked up after the copy, which may just have made the entry, and before the deletion. A
    // refused deletion must leave this answer as it is: "plain.bin." is refused, yet Exists reads
    // it as plain.bin and finds that file before and after.
    const bool there = files.Exists(path);
    EXPECT_EQ(files.DeleteBelow(L"C:\\dvr\\", GetParam().relative), GetParam().deleted);
    EXPECT_EQ(files.Exists(path), there && !GetParam().deleted);
    EXPECT_EQ(files.Contents(L"D:\\Photos\\deep.bin"), "the user's");
    EXPECT_EQ(files.Contents(L"D:\\notes.bin"), "the user's");
    EXPECT_TRUE(files.Exists(L"C:\\src.bin"));
}

// Links at the end of the path split the two acts: copying to notes.bin would write to the user's
// file and is refused, while deleting it removes just the link. A link on the way, as in
// photos\deep.bin, stops both. A real folder is neither overwritten nor deleted.
INSTANTIATE_TEST_SUITE_P(Entries, ActsBelow,
                         ::testing::Values(BelowCase{"plain_file", L"plain.bin", true, true},
                                           BelowCase{"new_file", L"new.bin", true, true},
                                           BelowCase{"below_a_real_folder", L"sub\\deep.bin", true, true},
                                           BelowCase{"read_only_hidden", L"ro.bin", true, true},
                                           BelowCase{"in_use", L"busy.bin", false, false},
                                           BelowCase{"behind_a_folder_link", L"photos\\deep.bin", false, false},
                                           BelowCase{"new_behind_a_folder_link", L"photos\\new.bin", false, false},
                                           BelowCase{"a_file_link", L"notes.bin", false, true},
                                           BelowCase{"a_folder_link", L"photos", false, true},
                                           BelowCase{"a_real_folder", L"sub", false, false},
                                           BelowCase{"missing_folder", L"none\\x.bin", false, false},
                                           // A name Windows would read as another is no plain name.
                                           BelowCase{"a_step_back", L"sub\\..\\plain.bin", false, false},
                                           BelowCase{"a_dot_level", L".\\plain.bin", false, false},
                                           BelowCase{"an_empty_level", L"sub\\\\deep.bin", false, false},
                                           BelowCase{"a_trailing_dot", L"plain.bin.", false, false},
                                           BelowCase{"a_trailing_blank", L"new.bin ", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimFilesBelow, ALinkedFileLinkGoesAsALink)
{
    ASSERT_TRUE(files.DeleteBelow(L"C:\\dvr", L"notes.bin"));
    EXPECT_FALSE(files.Exists(L"C:\\dvr\\notes.bin"));
    EXPECT_EQ(files.Contents(L"D:\\notes.bin"), "the user's");
    // The same call refuses the real folder sub, so it is the link as an entry that is removed
    // here, and nothing behind it is touched.
    ASSERT_TRUE(files.DeleteBelow(L"C:\\dvr", L"photos"));
    EXPECT_FALSE(files.Exists(L"C:\\dvr\\photos"));
    EXPECT_EQ(files.Contents(L"D:\\Photos\\deep.bin"), "the user's");
}

// ---------------------------------------------------------------------------
// The program's acts on the disk written down as it asked for them, while the
// disk reads each path as Windows reads it.

using platform::sim::FileChange;
using Change = FileChange::Kind;

// The recorder stands in front of the fixture's own disk. What a test does through `view` is
// passed on and written down, what it does on `files` directly is set-up and appears in no list.
class SimFileRecorder : public SimFiles {
protected:
    SimFileRecorder() { files.AddFolder(L"C:\\W\\sub"); }
    platform::sim::FileRecorder view{files};
};

TEST_F(SimFileRecorder, WritesDownEveryChangeAsAskedAndActsWhereWindowsWould)
{
    files.AddFile(L"C:\\Src\\a.txt", "source");
    // The list keeps this spelling with its step back and its trailing dot and blank, while the
    // disk makes C:\W\b.txt, the name the move further down finds it by.
    EXPECT_TRUE(view.WriteFile(L"C:\\W\\sub\\..\\b.txt. ", "written"));
    EXPECT_TRUE(view.CreateFolder(L"C:/W/new"));
    EXPECT_TRUE(view.Copy(L"C:\\Src\\.\\a.txt", L"C:\\W\\c.txt", false));
    EXPECT_TRUE(view.SetAttributes(L"C:\\W\\c.txt", kAttributeReadOnly));
    EXPECT_TRUE(view.CopyBelow(L"C:\\Src\\a.txt", L"C:\\W", L"sub\\d.txt"));
    // The file was made read-only two lines earlier, and the expected list shows the deletion as
    // two changes, SetAttributes and then Delete, both under the folder and name joined.
    EXPECT_TRUE(view.DeleteBelow(L"C:\\W", L"c.txt"));
    EXPECT_TRUE(view.MoveReplacing(L"C:\\W\\b.txt", L"C:\\W\\e.txt"));
    EXPECT_TRUE(view.Delete(L"C:\\W\\sub\\d.txt"));
    EXPECT_TRUE(view.RemoveFolder(L"C:\\W\\new\\"));
    std::string bytes;
    EXPECT_TRUE(view.ReadFile(L"C:\\W\\e.txt", bytes));
    EXPECT_NE(view.OpenForReading(L"C:\\W\\sub\\..\\e.txt"), nullptr);
    EXPECT_TRUE(view.FileExists(L"C:\\W\\e.txt")) << "a question changes nothing";

    // The comparison covers the order as well. A copy counts as a Write of its target, with its
    // source in the list of reads, and a move gives two entries, MoveFrom and then MoveTo.
    const std::vector<FileChange> expected{
        {Change::Write, L"C:\\W\\sub\\..\\b.txt. "},
        {Change::CreateFolder, L"C:/W/new"},
        {Change::Write, L"C:\\W\\c.txt"},
        {Change::SetAttributes, L"C:\\W\\c.txt"},
        {Change::Write, L"C:\\W\\sub\\d.txt"},
        {Change::SetAttributes, L"C:\\W\\c.txt"},
        {Change::Delete, L"C:\\W\\c.txt"},
        {Change::MoveFrom, L"C:\\W\\b.txt"},
        {Change::MoveTo, L"C:\\W\\e.txt"},
        {Change::Delete, L"C:\\W\\sub\\d.txt"},
        {Change::RemoveFolder, L"C:\\W\\new\\"},
    };
    EXPECT_EQ(view.changes, expected);
    // The first two are the sources of Copy and CopyBelow, the others the whole read and the
    // opened stream. The FileExists question is in neither list.
    const std::vector<std::wstring> reads{L"C:\\Src\\.\\a.txt", L"C:\\Src\\a.txt", L"C:\\W\\e.txt",
                                          L"C:\\W\\sub\\..\\e.txt"};
    EXPECT_EQ(view.reads, reads);
    // What is left besides the source is e.txt and the folder sub: b.txt was moved, c.txt and
    // d.txt were deleted and the folder new was removed.
    EXPECT_EQ(files.AllPaths(), (std::vector<std::wstring>{L"c:\\", L"c:\\src", L"c:\\src\\a.txt", L"c:\\w",
                                                           L"c:\\w\\e.txt", L"c:\\w\\sub"}))
        << "the write reached C:\\W\\b.txt, as on Windows, and the rest went";
    EXPECT_EQ(bytes, "written");
}

// A path held against a folder as Windows reads both.
struct PlaceCase {
    const char* name;
    std::wstring path;
    std::wstring folder;
    // Never true together with `below`: a folder does not lie below itself.
    bool same;  // names the folder itself
    bool below; // lies below it
};

class SimPathPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(SimPathPlace, IsTheFolderOrBelowItAsWindowsReadsBoth)
{
    const PlaceCase& c = GetParam();
    EXPECT_EQ(platform::sim::SamePath(c.path, c.folder), c.same);
    EXPECT_EQ(platform::sim::LiesBelow(c.path, c.folder), c.below);
    // Must agree with the two answers before it, being true exactly when one of them is.
    EXPECT_EQ(platform::sim::IsOrLiesBelow(c.path, c.folder), c.same || c.below);
}

// In a_longer_name_beside_it the text C:\Wx begins with C:\W, so a match has to end at a
// separator. In cut_by_a_nul the length 10 keeps the NUL and the two characters after it; read as
// Windows does, the path ends at C:\W\.. and so names C:\, which is outside. The row the_parent
// shows that the relation runs one way only.
INSTANTIATE_TEST_SUITE_P(
    Places, SimPathPlace,
    ::testing::Values(PlaceCase{"below", L"C:\\W\\a.txt", L"C:\\W", false, true},
                      PlaceCase{"below_a_folder_with_backslash", L"C:\\W\\a\\b", L"C:\\W\\", false, true},
                      PlaceCase{"other_letter_case", L"c:\\w\\A", L"C:\\W", false, true},
                      PlaceCase{"the_folder", L"C:\\W\\", L"c:\\w", true, false},
                      PlaceCase{"the_folder_by_a_step_back", L"C:\\W\\a\\..", L"C:\\W", true, false},
                      PlaceCase{"a_longer_name_beside_it", L"C:\\Wx\\a", L"C:\\W", false, false},
                      PlaceCase{"climbing_out", L"C:\\W\\..\\x", L"C:\\W", false, false},
                      PlaceCase{"trailing_dots_and_blanks_dropped", L"C:\\W\\a. .\\b", L"C:\\W\\a", false, true},
                      PlaceCase{"cut_by_a_nul", std::wstring(L"C:\\W\\..\0\\a", 10), L"C:\\W", false, false},
                      PlaceCase{"the_parent", L"C:\\", L"C:\\W", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// A running program holds its image as Windows maps it: it can be neither
// written nor deleted, but it can be renamed away; the Restart Manager names
// the program while it runs, and nothing holds the file once it ended.
TEST_F(SimFiles, ARunningProgramHoldsItsImageButLetsItBeRenamed)
{
    files.AddFile(L"C:\\dvr\\dvr.exe", "old");
    files.AddFile(L"C:\\dvr\\new.exe", "new");
    files.AddFile(L"C:\\dvr\\english.chm", "help");
    // From here the file is mapped as a running image, under the program name that FilesInUse
    // reports and EndProgram takes.
    files.RunProgram(L"C:\\dvr\\dvr.exe", L"DVR");

    EXPECT_FALSE(files.WriteFile(L"C:\\dvr\\dvr.exe", "x"));
    EXPECT_FALSE(files.CopyBelow(L"C:\\dvr\\new.exe", L"C:\\dvr", L"dvr.exe"));
    EXPECT_FALSE(files.Delete(L"C:\\dvr\\dvr.exe"));
    EXPECT_FALSE(files.DeleteBelow(L"C:\\dvr", L"dvr.exe"));
    EXPECT_FALSE(files.MoveReplacing(L"C:\\dvr\\new.exe", L"C:\\dvr\\dvr.exe")) << "nothing takes its place";
    EXPECT_EQ(files.Contents(L"C:\\dvr\\dvr.exe"), "old");

    // One file that nobody uses, the running image in another letter case, and one that does not
    // exist. Only the image may come back; a missing file is not in use.
    const std::vector<std::wstring> asked{L"C:\\dvr\\english.chm", L"C:\\DVR\\DVR.EXE", L"C:\\dvr\\missing.dll"};
    const auto inUse = files.FilesInUse(asked);
    ASSERT_EQ(inUse.size(), 1u);
    EXPECT_EQ(inUse[0].path, L"C:\\DVR\\DVR.EXE") << "named as asked";
    EXPECT_EQ(inUse[0].programs, std::vector<std::wstring>{L"DVR"});

    files.restartManager = false; // an older Windows, or the manager failed: found, not named
    ASSERT_EQ(files.FilesInUse(asked).size(), 1u);
    EXPECT_TRUE(files.FilesInUse(asked)[0].programs.empty());

    // The image is the source of this move, and the name old.exe is free. Above it was the target,
    // and that was refused. This order, old file aside first, is what lets a program be replaced
    // while it runs.
    EXPECT_TRUE(files.MoveReplacing(L"C:\\dvr\\dvr.exe", L"C:\\dvr\\old.exe")) << "a running image may be renamed";
    EXPECT_FALSE(files.Delete(L"C:\\dvr\\old.exe")) << "and still holds under its new name";
    // The hold moved with the file to its new name, and ending the program releases it there: the
    // deletion refused just above now succeeds.
    files.EndProgram(L"DVR");
    EXPECT_TRUE(files.FilesInUse({L"C:\\dvr\\old.exe"}).empty());
    EXPECT_TRUE(files.Delete(L"C:\\dvr\\old.exe"));
}

TEST_F(SimFiles, AFileHeldOpenIsInUseWithoutAProgramName)
{
    files.AddFile(L"C:\\dvr\\busy.bin", "x");
    files.MakeInUse(L"C:\\dvr\\busy.bin");
    const auto inUse = files.FilesInUse({L"C:\\dvr\\busy.bin"});
    ASSERT_EQ(inUse.size(), 1u);
    EXPECT_TRUE(inUse[0].programs.empty());
    // Here lies the difference between the two kinds of hold: MakeInUse stops a rename as well,
    // RunProgram does not.
    EXPECT_FALSE(files.MoveReplacing(L"C:\\dvr\\busy.bin", L"C:\\dvr\\moved.bin")) << "held open, not mapped";
}

TEST_F(SimFiles, DeletionsAtRestartHappenInOrderWhenWindowsStartsAgain)
{
    files.AddFile(L"C:\\dvr\\bmp\\record.bmp", "x");
    files.AddFile(L"C:\\dvr\\bmp\\kept.bmp", "y");
    files.AddFile(L"C:\\dvr\\help\\a.htm", "z");
    files.RunProgram(L"C:\\dvr\\bmp\\record.bmp", L"Viewer");
    // The file is listed before its folder on purpose. The deletions run in the order given, and
    // the folder can go only if it is empty when its turn comes.
    EXPECT_TRUE(files.DeleteAtRestart(L"C:\\dvr\\help\\a.htm"));
    EXPECT_TRUE(files.DeleteAtRestart(L"C:\\dvr\\help"));
    EXPECT_TRUE(files.DeleteAtRestart(L"C:\\dvr\\bmp\\record.bmp"));
    // Accepted now, because whether the folder is empty is looked at only when the restart comes
    // to it. By then record.bmp is gone but kept.bmp still lies in it.
    EXPECT_TRUE(files.DeleteAtRestart(L"C:\\dvr\\bmp")) << "not empty at restart: it stays";
    EXPECT_FALSE(files.DeleteAtRestart(L"C:\\dvr\\missing.txt"));
    // Four of five requests are listed; the one for the missing file was refused and left no
    // entry.
    EXPECT_EQ(files.deletionsAtRestart.size(), 4u);
    EXPECT_TRUE(files.Exists(L"C:\\dvr\\help\\a.htm")) << "nothing goes before the restart";

    files.Restart();
    EXPECT_FALSE(files.Exists(L"C:\\dvr\\help"));
    EXPECT_FALSE(files.Exists(L"C:\\dvr\\bmp\\record.bmp"));
    EXPECT_TRUE(files.Exists(L"C:\\dvr\\bmp\\kept.bmp"));
    // The list is cleared even though the folder bmp could not be removed: a deletion that fails
    // at restart is not tried again at the next one.
    EXPECT_TRUE(files.deletionsAtRestart.empty());

    files.refuseDeletionsAtRestart = true; // a program that is not elevated
    EXPECT_FALSE(files.DeleteAtRestart(L"C:\\dvr\\bmp\\kept.bmp"));
}

// Another user's files take the space of the disk they are written to as the
// program's do: a write that does not fit keeps what fitted and fails, and a
// file the user empties or replaces gives its old bytes back. What they took
// is gone for the program too.
struct IntruderSpaceCase {
    const char* name;
    // What is free when the write starts, with the 6 bytes of fill.bin already on the disk and not
    // counted in it.
    std::uint64_t freeSpace;
    std::function<bool(SimFileSystem&)> write;
    bool written;
    std::string landed; // in C:\Mine\fill.bin afterwards
    // Bytes free once the write is over, any given back by the old file included.
    std::uint64_t left;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. It shows a failing row by its name instead of by the raw bytes of the struct.
void PrintTo(const IntruderSpaceCase& c, std::ostream* os) { *os << c.name; }

class SimIntruderSpace : public SimFiles, public ::testing::WithParamInterface<IntruderSpaceCase> {};

TEST_P(SimIntruderSpace, TakesAndGivesBackTheDisksSpace)
{
    const IntruderSpaceCase& c = GetParam();
    ASSERT_TRUE(files.IntruderCreateFolder(L"C:\\Mine"));
    files.AddFile(L"C:\\Mine\\fill.bin", "123456");
    // Set after the file was added, so the write under test starts from exactly the row's number.
    files.freeSpace[L'C'] = c.freeSpace;
    EXPECT_EQ(c.write(files), c.written);
    EXPECT_EQ(files.Contents(L"C:\\Mine\\fill.bin"), c.landed);
    EXPECT_EQ(files.FreeSpaceOn(L'C'), c.left);
    // One byte more than is left, so the write has to fail, but it keeps what fitted and uses up
    // the rest. With 6 left, 7 are offered and 6 land, which is why nothing is free afterwards.
    EXPECT_EQ(files.WriteFile(L"C:\\ours.bin", std::string(c.left + 1, 'o')), false) << "the program finds it taken";
    EXPECT_EQ(files.FreeSpaceOn(L'C'), 0u);
}

// Writing fill.bin anew first frees its 6 bytes: 1 + 6 = 7, less 4 for "abcd", leaves 3. Replacing
// it needs the room beforehand: 5 - 4 = 1, and then the old 6 come back for 7. A second name takes
// no space, so its 2 stay 2.
INSTANTIATE_TEST_SUITE_P(
    Writes, SimIntruderSpace,
    ::testing::Values(
        IntruderSpaceCase{"a_new_file", 10,
                          [](SimFileSystem& f) { return f.IntruderWrite(L"C:\\Mine\\new.bin", "abcd"); }, true,
                          "123456", 6},
        IntruderSpaceCase{"a_new_file_that_does_not_fit", 3,
                          [](SimFileSystem& f) {
                              // Kept in a variable so that the file can be checked after the write
                              // and before the row returns the result. The general test looks at
                              // fill.bin only.
                              const bool written = f.IntruderWrite(L"C:\\Mine\\new.bin", "abcd");
                              EXPECT_EQ(f.Contents(L"C:\\Mine\\new.bin"), "abc") << "what fitted stays";
                              return written;
                          },
                          false, "123456", 0},
        IntruderSpaceCase{"a_file_emptied_and_written_again", 1,
                          [](SimFileSystem& f) { return f.IntruderWrite(L"C:\\Mine\\fill.bin", "abcd"); }, true, "abcd",
                          3},
        IntruderSpaceCase{"a_file_written_again_longer_than_fits", 1,
                          [](SimFileSystem& f) { return f.IntruderWrite(L"C:\\Mine\\fill.bin", "abcdefghij"); }, false,
                          "abcdefg", 0},
        // The replacement needs its room before the file it replaces gives
        // its own back.
        IntruderSpaceCase{"a_file_replaced", 5,
                          [](SimFileSystem& f) { return f.IntruderReplace(L"C:\\Mine\\fill.bin", "abcd"); }, true,
                          "abcd", 7},
        // Its replacement is written beside it first: the part that fitted
        // is thrown away and the file stays as it was.
        IntruderSpaceCase{"a_replacement_that_does_not_fit", 3,
                          [](SimFileSystem& f) { return f.IntruderReplace(L"C:\\Mine\\fill.bin", "abcd"); }, false,
                          "123456", 3},
        IntruderSpaceCase{
            "a_second_name", 2,
            [](SimFileSystem& f) { return f.IntruderSecondName(L"C:\\Mine\\twin.bin", L"C:\\Mine\\fill.bin"); }, true,
            "123456", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Whatever another user's process puts in a place is theirs, as the maker of
// an entry owns it on Windows: a file written there or renamed into it, a
// folder, a second name, a link. A program that trusts only entries the
// administrators own must see each of them as changeable by others.
struct IntruderEntryCase {
    const char* name;
    // Returns whether every act of the row succeeded, so a row whose set-up was refused fails at
    // once and is not judged by its owner.
    std::function<bool(SimFileSystem&)> make; // at C:\Work\entry
};

void PrintTo(const IntruderEntryCase& c, std::ostream* os) { *os << c.name; }

class SimIntruderEntries : public SimFiles, public ::testing::WithParamInterface<IntruderEntryCase> {};

TEST_P(SimIntruderEntries, BelongToTheUser)
{
    files.AddFile(L"C:\\Work\\entry", "the program's");
    files.AddFile(L"C:\\Work\\other", "the program's");
    files.AddFolder(L"C:\\Elsewhere");
    // Files placed by AddFile belong to the administrators. Without this check the owner found at
    // the end might have been there from the beginning.
    ASSERT_EQ(files.OwnerOf(L"C:\\Work\\entry"), platform::sim::SimOwner::Administrators);
    ASSERT_TRUE(GetParam().make(files));
    EXPECT_EQ(files.OwnerOf(L"C:\\Work\\entry"), platform::sim::SimOwner::User);
    // Asked separately from the owner, since this is the answer a program needs when it decides
    // whether to trust an entry.
    EXPECT_TRUE(files.UserMayChange(L"C:\\Work\\entry"));
}

INSTANTIATE_TEST_SUITE_P(Acts, SimIntruderEntries,
                         ::testing::Values(IntruderEntryCase{"a_new_file",
                                                             [](SimFileSystem& f) {
                                                                 // The program's file has to go first, so that the
                                                                 // intruder makes a new entry and does not write into
                                                                 // one that has an owner already. If the deletion
                                                                 // fails, the row fails with it.
                                                                 return f.Delete(L"C:\\Work\\entry") &&
                                                                        f.IntruderWrite(L"C:\\Work\\entry", "theirs");
                                                             }},
                                           IntruderEntryCase{"a_file_renamed_over_it",
                                                             [](SimFileSystem& f) {
                                                                 // No deletion is needed here: the intruder's own
                                                                 // file is renamed over the program's, and the name
                                                                 // passes to the owner of the new file.
                                                                 return f.IntruderReplace(L"C:\\Work\\entry", "theirs");
                                                             }},
                                           IntruderEntryCase{"a_folder",
                                                             [](SimFileSystem& f) {
                                                                 return f.Delete(L"C:\\Work\\entry") &&
                                                                        f.IntruderCreateFolder(L"C:\\Work\\entry");
                                                             }},
                                           IntruderEntryCase{"a_second_name",
                                                             [](SimFileSystem& f) {
                                                                 // The file behind the second name, C:\Work\other,
                                                                 // was placed as the administrators', and still the
                                                                 // entry made by the user has to count as the user's.
                                                                 return f.Delete(L"C:\\Work\\entry") &&
                                                                        f.IntruderSecondName(L"C:\\Work\\entry",
                                                                                             L"C:\\Work\\other");
                                                             }},
                                           IntruderEntryCase{"a_link_in_its_place",
                                                             [](SimFileSystem& f) {
                                                                 // The swap takes an entry that exists, so nothing is
                                                                 // deleted first. Here it is a file that gives way to
                                                                 // the link, where the earlier tests swapped a
                                                                 // folder.
                                                                 return f.IntruderSwapForLink(L"C:\\Work\\entry",
                                                                                              L"C:\\Elsewhere");
                                                             }}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
