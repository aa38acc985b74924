// The extraction adapter against a scripted archive facility: every result code
// of opening and of extracting a file, the walk through the headers, the fixed
// English messages, and the archive closed on every path once it was open.

#include "setup/ExtractArchive.h"

#include "platform/Archive.h"
#include "support/ArchiveWorld.h"
#include "support/SetupWorld.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

using testing_support::kArchive;
using testing_support::Screen;
using testing_support::SetupWorld;
using ui::headless::kMessageBox;

// Drives ExtractArchive and ExtractOpenedArchive against an archive facility that answers from
// lists of result codes, then checks the return value, the message boxes and the calls the
// facility received. A test loads its codes into the fixture's facility first, because opening
// copies the lists into the new archive. Run then queues the OK clicks, calls one of the two entry
// points and compares the boxes. The archive reports back through the facility's Calls, which the
// test reads after Run returns. The open and walk tables are each run twice, once by path and once
// over a stream the caller opened.
const std::wstring kDestination = L"C:\\Users\\Ana\\AppData\\Local\\Temp\\SETUP\\";

// What the scripted facility saw.
struct Calls {
    // One entry per attempt to open, failed attempts included, since it is recorded before the
    // result is decided.
    std::vector<std::wstring> opened;
    // Counts the header that ends the walk too, so the codes 0, 0, 0, 10 give 4.
    int headersRead = 0;
    std::vector<std::wstring> extractedInto;
    int closed = 0;
    // A second Close counts here as well, because Close calls Note before doing anything else.
    int callsAfterClose = 0;
};

// Answers ReadHeader and ExtractCurrent from two lists (then 10 and 0). An entry
// whose extraction succeeds leaves the file "entry<n>" in the destination, as a
// real facility would, so that what stays behind can be seen.
class ScriptedArchive : public platform::IArchive {
public:
    // The counts are held by reference so that they can still be read once the adapter has
    // destroyed the archive.
    ScriptedArchive(Calls& calls, std::vector<int> headers, std::vector<int> extractions)
        : m_calls(calls), m_headers(std::move(headers)), m_extractions(std::move(extractions))
    {
    }

    int ReadHeader() override
    {
        Note();
        ++m_calls.headersRead;
        // A used-up list keeps answering with the end code, so a walk that runs past its script
        // stops instead of looping.
        return m_nextHeader < m_headers.size() ? m_headers[m_nextHeader++] : platform::kRarEndArchive;
    }

    int ExtractCurrent(const std::wstring& destinationFolder) override
    {
        Note();
        // Recorded before the result is known, so a failed extraction counts: a failure on the
        // fifth file gives five entries.
        m_calls.extractedInto.push_back(destinationFolder);
        const int result = m_nextExtraction < m_extractions.size() ? m_extractions[m_nextExtraction] : 0;
        // Moves on before the file is named, so numbering starts at 1, and also past the end of
        // the list, so later files keep distinct names.
        ++m_nextExtraction;
        if (result == platform::kRarSuccess) {
            platform::Files().WriteFile(destinationFolder + L"entry" + std::to_wstring(m_nextExtraction), "data");
        }
        return result;
    }

    void Close() override
    {
        // Must come before m_closed is set; otherwise the first, legitimate Close would be counted
        // as a late call.
        Note();
        m_closed = true;
        ++m_calls.closed;
    }

private:
    void Note()
    {
        if (m_closed) {
            ++m_calls.callsAfterClose;
        }
    }

    Calls& m_calls;
    std::vector<int> m_headers;
    std::vector<int> m_extractions;
    std::size_t m_nextHeader = 0;
    std::size_t m_nextExtraction = 0;
    bool m_closed = false;
};

class ScriptedFacility : public platform::IArchiveFacility {
public:
    std::unique_ptr<platform::IArchive> OpenForExtraction(const std::wstring& path, int& openResult) override
    {
        calls.opened.push_back(path);
        return Open(openResult);
    }
    std::unique_ptr<platform::IArchive> OpenStreamForExtraction(std::unique_ptr<platform::IReadStream> source,
                                                                int& openResult) override
    {
        // A missing stream is recorded as something other than kStream, so the tests' comparison
        // fails if the adapter passes none on. The stream itself is never read and is destroyed
        // when this call ends.
        calls.opened.push_back(source != nullptr ? kStream : L"");
        return Open(openResult);
    }

    // What `opened` holds for an archive given as an open file.
    static constexpr const wchar_t* kStream = L"(open file)";

    int openCode = platform::kRarSuccess;
    std::vector<int> headers;
    std::vector<int> extractions;
    Calls calls;

private:
    // Shared by both ways of opening, so they differ just in what is recorded. The archive gets
    // copies of the lists but a reference to calls, so the facility must outlive it.
    std::unique_ptr<platform::IArchive> Open(int& openResult)
    {
        openResult = openCode;
        if (openCode != platform::kRarSuccess) {
            return nullptr;
        }
        return std::make_unique<ScriptedArchive>(calls, headers, extractions);
    }
};

// One row for both the open and the walk tables. WalkCases fills it by position, so reordering or
// inserting fields changes the meaning of its rows.
struct Case {
    std::string name;
    int openCode = platform::kRarSuccess;
    std::vector<int> headers;
    std::vector<int> extractions;
    int expectedResult = 1;
    std::vector<std::wstring> expectedMessages;
    int expectedHeadersRead = 0;
    int expectedExtractions = 0;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in a failure instead
// of the raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Adapter : public SetupWorld {
protected:
    Adapter()
    {
        machine.system.modulePath = L"C:\\Setup Disk\\setup.exe";
        machine.files.AddFolder(kDestination);
        machine.archives = &facility;
    }

    // Runs the adapter, pressing OK on as many message boxes as `expected` holds,
    // and checks that exactly those texts were shown, each with an OK button.
    int Run(const std::wstring& archive, const std::vector<std::wstring>& expected)
    {
        // The clicks have to be queued before the call, because the boxes are answered while the
        // adapter is still running.
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ui.Then(kMessageBox, [](Screen& s) { s.Click(ui::kIdOk); });
        }
        // Both calls get the path; with an opened archive it serves the message texts, while the
        // data would come from the stream.
        const int result = openedByCaller ? ExtractOpenedArchive(OpenedArchive(), archive, kDestination)
                                          : ExtractArchive(archive.c_str(), kDestination.c_str());
        EXPECT_TRUE(ui.AllStepsTaken());
        std::vector<std::wstring> shown;
        for (const auto& box : ui.MessageBoxes()) {
            shown.push_back(box.text);
            EXPECT_EQ(box.type, ui::kMbOk);
            // The expected caption equals the file name in modulePath without its extension.
            EXPECT_EQ(box.caption, L"setup");
        }
        // Compares text, number and order at once, so an extra box or two swapped ones fail here.
        EXPECT_EQ(shown, expected);
        return result;
    }

    // A file the caller opened, which the scripted facility never reads.
    std::unique_ptr<platform::IReadStream> OpenedArchive()
    {
        machine.files.AddFile(L"C:\\Setup Disk\\opened.rar", "checked bytes");
        return machine.files.OpenHeld(L"C:\\Setup Disk\\opened.rar");
    }

    ScriptedFacility facility;
    // Run takes the walk over an archive the caller opened (ExtractOpenedArchive).
    bool openedByCaller = false;
};

// Counts from 1, matching the names ScriptedArchive gives: Entry(1) is the first file extracted.
std::wstring Entry(int n) { return kDestination + L"entry" + std::to_wstring(n); }

// ---------------------------------------------------------------------------
// Opening

std::vector<Case> OpenCases()
{
    struct Row {
        int code;
        std::wstring message; // empty: no message
    };
    // Codes without a text must still end with 0, just without a box. The texts for 12, 13 and 15
    // contain the path; those for 11 and 21 do not.
    const Row rows[] = {
        {11, L"Not enough memory"},
        {12, kArchive + L": archive header broken."},
        {13, kArchive + L" is not RAR archive."},
        {14, L""},
        {15, L"Cannot open " + kArchive + L"."},
        {16, L""},
        {17, L""},
        {18, L""},
        {19, L""},
        {20, L""},
        {21, L"Unknown error"},
        {22, L""},
        {23, L""},
        {-1, L""},
    };
    std::vector<Case> cases;
    for (const Row& row : rows) {
        Case c;
        // GoogleTest allows no minus sign in a test name, so -1 becomes "OpenNegative" while 11
        // becomes "Open11".
        c.name = "Open" + (row.code < 0 ? std::string("Negative") : std::to_string(row.code));
        c.openCode = row.code;
        c.expectedResult = 0;
        // The list stays empty for a silent code; a blank entry would make Run expect a box with
        // no text.
        if (!row.message.empty()) {
            c.expectedMessages = {row.message};
        }
        cases.push_back(c);
    }
    return cases;
}

class OpenFailure : public Adapter, public ::testing::WithParamInterface<Case> {};

TEST_P(OpenFailure, EndsWithZeroBeforeAnyHeaderIsRead)
{
    const Case& c = GetParam();
    facility.openCode = c.openCode;
    EXPECT_EQ(Run(kArchive, c.expectedMessages), 0);
    EXPECT_EQ(facility.calls.opened, std::vector<std::wstring>{kArchive});
    EXPECT_EQ(facility.calls.headersRead, 0);
}

TEST_P(OpenFailure, EndsTheSameForAnArchiveTheCallerOpened)
{
    const Case& c = GetParam();
    facility.openCode = c.openCode;
    openedByCaller = true;
    EXPECT_EQ(Run(kArchive, c.expectedMessages), 0) << "the messages name the archive by its path";
    // Holding nothing but kStream also proves that the path was not opened a second time behind
    // the caller's stream.
    EXPECT_EQ(facility.calls.opened, std::vector<std::wstring>{ScriptedFacility::kStream});
    EXPECT_EQ(facility.calls.headersRead, 0);
}

// GoogleTest evaluates OpenCases while registering tests in InitGoogleTest, not during static
// initialisation, so the global strings it uses are already constructed.
INSTANTIATE_TEST_SUITE_P(AllCodes, OpenFailure, ::testing::ValuesIn(OpenCases()),
                         [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Walking the headers and extracting

std::vector<Case> WalkCases()
{
    std::vector<Case> cases;
    // The values after the name are: open code, header codes, extraction codes, result, messages,
    // headers read, files extracted.
    cases.push_back({"EmptyArchiveIsASuccess", 0, {10}, {}, 1, {}, 1, 0});
    cases.push_back({"EveryEntryIsExtracted", 0, {0, 0, 0, 10}, {}, 1, {}, 4, 3});
    // Code 12 is the one header code that shows a message and turns the result to 0. Files before
    // it are still extracted: 0, 0, 12 reads three headers and extracts two files.
    cases.push_back({"BrokenFirstHeader", 0, {12}, {}, 0, {L"File header broken"}, 1, 0});
    cases.push_back({"BrokenHeaderAfterSomeEntries", 0, {0, 0, 12}, {}, 0, {L"File header broken"}, 3, 2});
    // Any other code of the header walk ends it quietly, as the end does.
    for (const int code : {11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23}) {
        cases.push_back({"FirstHeader" + std::to_string(code) + "IsAQuietEnd", 0, {code}, {}, 1, {}, 1, 0});
        cases.push_back(
            {"Header" + std::to_string(code) + "AfterTwoEntriesIsAQuietEnd", 0, {0, 0, code}, {}, 1, {}, 3, 2});
    }
    // A failed file ends the walk, with its message or none, and the result stays 1.
    struct Row {
        int code;
        std::wstring message;
    };
    // The same code reads differently by stage: 12 is "CRC error" here, "File header broken" from
    // a header and "archive header broken" on opening. Code 30 checks that a number outside the 11
    // to 23 run stays silent.
    const Row rows[] = {
        {11, L""},
        {12, L"CRC error"},
        {13, L"Bad volume"},
        {14, L"Unknown archive format"},
        {15, L"Volume open error"},
        {16, L"File create error"},
        {17, L"File close error"},
        {18, L"Read error"},
        {19, L"Write error"},
        {20, L""},
        {21, L"Unknown error"},
        {22, L"Password for encrypted file is not specified"},
        {23, L""},
        {30, L""},
    };
    for (const Row& row : rows) {
        Case c;
        c.name = "FifthFileFailsWith" + std::to_string(row.code);
        // Two more entries follow the failing fifth, so a walk that wrongly went on would show: it
        // would read eight headers, the end included, and extract seven files instead of five and
        // five.
        c.headers = {0, 0, 0, 0, 0, 0, 0};
        c.extractions = {0, 0, 0, 0, row.code};
        c.expectedResult = 1;
        if (!row.message.empty()) {
            c.expectedMessages = {row.message};
        }
        c.expectedHeadersRead = 5;
        c.expectedExtractions = 5;
        cases.push_back(c);
    }
    cases.push_back(
        {"FirstFileNeedsAPassword", 0, {0, 0, 0}, {22}, 1, {L"Password for encrypted file is not specified"}, 1, 1});
    return cases;
}

class Walk : public Adapter, public ::testing::WithParamInterface<Case> {};

TEST_P(Walk, ExtractsUntilTheFirstFailureAndClosesOnce)
{
    const Case& c = GetParam();
    facility.headers = c.headers;
    facility.extractions = c.extractions;
    EXPECT_EQ(Run(kArchive, c.expectedMessages), c.expectedResult);
    EXPECT_EQ(facility.calls.headersRead, c.expectedHeadersRead);
    // Builds the expected list as that many copies of the destination, which checks the number of
    // extractions and the folder of each in one comparison.
    EXPECT_EQ(facility.calls.extractedInto, std::vector<std::wstring>(c.expectedExtractions, kDestination));
    // Holds for every row, whether the walk ended at the end code, a broken header or a failed
    // file.
    EXPECT_EQ(facility.calls.closed, 1);
    EXPECT_EQ(facility.calls.callsAfterClose, 0);
}

TEST_P(Walk, TakesTheSameWalkOverAnArchiveTheCallerOpened)
{
    const Case& c = GetParam();
    facility.headers = c.headers;
    facility.extractions = c.extractions;
    openedByCaller = true;
    EXPECT_EQ(Run(kArchive, c.expectedMessages), c.expectedResult);
    EXPECT_EQ(facility.calls.opened, std::vector<std::wstring>{ScriptedFacility::kStream});
    EXPECT_EQ(facility.calls.headersRead, c.expectedHeadersRead);
    EXPECT_EQ(facility.calls.extractedInto, std::vector<std::wstring>(c.expectedExtractions, kDestination));
    EXPECT_EQ(facility.calls.closed, 1);
}

INSTANTIATE_TEST_SUITE_P(AllCodes, Walk, ::testing::ValuesIn(WalkCases()),
                         [](const auto& info) { return info.param.name; });

TEST_F(Adapter, ACrcErrorOnTheFifthEntryLeavesTheFourBeforeIt)
{
    facility.headers = {0, 0, 0, 0, 0, 0, 0, 10};
    facility.extractions = {0, 0, 0, 0, platform::kRarBadData};
    EXPECT_EQ(Run(kArchive, {L"CRC error"}), 1);
    for (int n = 1; n <= 4; ++n) {
        EXPECT_TRUE(machine.files.FileExists(Entry(n))) << n;
    }
    // Entry 5 failed, so the script wrote no file for it; 6 and 7 have headers waiting but must
    // never be reached.
    for (int n = 5; n <= 7; ++n) {
        EXPECT_FALSE(machine.files.Exists(Entry(n))) << n;
    }
}

// ---------------------------------------------------------------------------
// Arguments and the message buffer

TEST_F(Adapter, ANullArgumentEndsWithZeroAndOpensNothing)
{
    // Called directly because Run takes strings, whose c_str() is never null.
    EXPECT_EQ(ExtractArchive(nullptr, kDestination.c_str()), 0);
    EXPECT_EQ(ExtractArchive(kArchive.c_str(), nullptr), 0);
    EXPECT_EQ(ExtractArchive(nullptr, nullptr), 0);
    EXPECT_TRUE(facility.calls.opened.empty());
    EXPECT_TRUE(ui.MessageBoxes().empty());
}

// The message is a function because the path it contains is built inside the test, from
// pathLength.
struct LongPathCase {
    std::string name;
    int openCode;
    std::size_t pathLength;
    std::wstring (*message)(const std::wstring& path);
};

void PrintTo(const LongPathCase& c, std::ostream* os) { *os << c.name; }

class LongPathCut : public Adapter, public ::testing::WithParamInterface<LongPathCase> {};

// A path of exactly `length` characters, made of ten distinct digits so a cut at
// the wrong place shows.
std::wstring PathOfLength(std::size_t length)
{
    // The prefix takes positions 0 to 2, so the digits start at 3 and each equals its position
    // modulo 10. A length below 3 still gives the three-character prefix.
    std::wstring path = L"C:\\";
    while (path.size() < length) {
        path.push_back(static_cast<wchar_t>(L'0' + path.size() % 10));
    }
    return path;
}

TEST_P(LongPathCut, TheMessageKeepsItsFirst259Characters)
{
    const LongPathCase& c = GetParam();
    facility.openCode = c.openCode;
    const std::wstring path = PathOfLength(c.pathLength);
    // A text shorter than 259 characters passes through substr whole, so the same line serves the
    // cases that fit and those that are cut.
    EXPECT_EQ(Run(path, {c.message(path).substr(0, 259)}), 0);
}

// These three must stay in step with the texts OpenCases expects for codes 15, 13 and 12.
std::wstring CannotOpen(const std::wstring& path) { return L"Cannot open " + path + L"."; }
std::wstring NotRar(const std::wstring& path) { return path + L" is not RAR archive."; }
std::wstring HeaderBroken(const std::wstring& path) { return path + L": archive header broken."; }

// At 247 the path ends on character 259 and the full stop is lost; at 300 just 247 characters of
// the path remain. The 250 path leaves room for nine characters, " is not R", and the 259 path
// fills the message alone, so nothing of the explanation is shown.
INSTANTIATE_TEST_SUITE_P(Messages, LongPathCut,
                         ::testing::Values(
                             // "Cannot open " is 12 characters and "." one: 246 fills 259 exactly.
                             LongPathCase{"CannotOpenFitsExactly", 15, 246, CannotOpen},
                             LongPathCase{"CannotOpenLosesItsFullStop", 15, 247, CannotOpen},
                             LongPathCase{"CannotOpenLongPath", 15, 300, CannotOpen},
                             LongPathCase{"NotRarLongPath", 13, 250, NotRar},
                             LongPathCase{"HeaderBrokenLongPath", 12, 259, HeaderBroken}),
                         [](const auto& info) { return info.param.name; });

} // namespace
