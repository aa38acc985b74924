#include "journeys/PayloadSteps.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>

#include "journeys/SetupSteps.h"
#include "robot/Files.h"
#include "robot/Screenshot.h"

namespace journeys::payload {

using robot::Quote;
using robot::Utf8;

namespace {

// The extraction dialog's colours: the bar, the empty part, and the text over
// the empty part (the text over the bar is the system window colour, white).
constexpr COLORREF kBarColour = RGB(0, 200, 0);
constexpr COLORREF kEmptyColour = RGB(255, 255, 255);

// One cycle is 200 ticks of 10 ms or more; a minute means the dialog never
// saw the worker finish.
constexpr robot::Duration kWatchTimeout = 60s;
// The failure message follows at the end of the dialog's current cycle.
constexpr robot::Duration kFailureMessageTimeout = 30s;

// The adapter forms its messages in a buffer of 260 characters.
constexpr size_t kMessageCapacity = 260;

std::string Colour(COLORREF colour)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    return text;
}

std::optional<ULONGLONG> FileSize(const std::wstring& path)
{
    // Attributes only: the robot never opens a file the program may be writing.
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return std::nullopt;
    return (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::wstring UnpackedInfoPath() { return WorkFolder() + L"data\\info"; }

// The bar's client area (the part the program paints) inside a picture of
// the dialog window taken at `dialogRect`.
RECT BarRectIn(const RECT& dialogRect, const Window& bar)
{
    RECT client{};
    if (!GetClientRect(bar.Handle(), &client))
        Fail("GetClientRect failed for " + bar.Describe());
    MapWindowPoints(bar.Handle(), nullptr, reinterpret_cast<POINT*>(&client), 2);
    OffsetRect(&client, -dialogRect.left, -dialogRect.top);
    if (client.right - client.left < 20 || client.bottom - client.top < 5)
        Fail("the extraction bar's client area is too small to look at: " + std::to_string(client.right - client.left) +
             "x" + std::to_string(client.bottom - client.top));
    return client;
}

// Text pixels on one side of the bar's edge: those that differ from that
// side's fill colour, in every row but the top and bottom ones.
struct TextPixels {
    int count = 0;
    int lightest = 0;    // the highest of min(R, G, B): how close to white the text gets
    int greenest = -255; // the highest of G - max(R, B): how green the text gets
};

// One look at the extraction dialog: the picture of its window and where the
// bar lies in it.
class BarLook {
public:
    BarLook(robot::ScreenImage image, const RECT& bar) : image_(std::move(image)), bar_(bar) {}

    int Width() const { return bar_.right - bar_.left; }
    const robot::ScreenImage& Image() const { return image_; }

    // The filled columns, read where no text reaches (the top and bottom rows)
    // and checked: the bar colour up to the edge, white after it, the same edge
    // in both rows.
    int Filled() const
    {
        int top = FilledOnRow(0);
        int bottom = FilledOnRow(Height() - 1);
        if (top != bottom)
            Fail("the extraction bar's top row is filled to column " + std::to_string(top) + ", its bottom row to " +
                 std::to_string(bottom));
        return top;
    }

    TextPixels TextBetween(int from, int to, COLORREF background) const
    {
        TextPixels text;
        for (int y = 1; y < Height() - 1; ++y) {
            for (int x = from; x < to; ++x) {
                COLORREF c = At(x, y);
                if (c == background)
                    continue;
                int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
                ++text.count;
                text.lightest = std::max(text.lightest, std::min({r, g, b}));
                text.greenest = std::max(text.greenest, g - std::max(r, b));
            }
        }
        return text;
    }

private:
    int Height() const { return bar_.bottom - bar_.top; }
    COLORREF At(int x, int y) const { return image_.At(bar_.left + x, bar_.top + y); }

    int FilledOnRow(int y) const
    {
        int x = 0;
        while (x < Width() && At(x, y) == kBarColour)
            ++x;
        const int filled = x;
        for (; x < Width(); ++x) {
            if (At(x, y) != kEmptyColour)
                Fail("row " + std::to_string(y) + " of the extraction bar: column " + std::to_string(x) + " is " +
                     Colour(At(x, y)) + ", expected the bar colour " + Colour(kBarColour) + " up to the edge (column " +
                     std::to_string(filled) + ") and white " + Colour(kEmptyColour) + " after it");
        }
        return filled;
    }

    robot::ScreenImage image_;
    RECT bar_;
};

std::string Percent(int filled, int width) { return std::to_string(100 * filled / width) + "%"; }

// A look worth the screenshot: the bar well on its way, and the edge running
// through the text, so both text colours show.
bool ShowsEdgeInText(const BarLook& look, int filled)
{
    const int width = look.Width();
    if (10 * filled < 4 * width || 10 * filled > 6 * width)
        return false;
    // Enough pixels for whole strokes of a glyph on either side, not just the
    // smoothed border of one.
    constexpr int kEnough = 30;
    return look.TextBetween(0, filled, kBarColour).count >= kEnough &&
           look.TextBetween(filled, width, kEmptyColour).count >= kEnough;
}

// Both halves of the text readable: light over the green bar, green over the
// white empty part.
void CheckTextColours(const BarLook& look, int filled)
{
    TextPixels overBar = look.TextBetween(0, filled, kBarColour);
    TextPixels overEmpty = look.TextBetween(filled, look.Width(), kEmptyColour);
    log::Info("bar " + Percent(filled, look.Width()) + " full (" + std::to_string(filled) + " of " +
              std::to_string(look.Width()) + " columns); text pixels over the bar " + std::to_string(overBar.count) +
              ", over the empty part " + std::to_string(overEmpty.count));
    ExpectTrue(overBar.lightest >= 0xc0, "the text over the filled part drawn in a light colour (white)",
               "no text pixel lighter than min(R,G,B) = " + std::to_string(overBar.lightest));
    ExpectTrue(overEmpty.greenest >= 100, "the text over the empty part drawn in green",
               "no text pixel greener than G - max(R,B) = " + std::to_string(overEmpty.greenest));
}

// Waits until the extraction dialog and a message box of the unpacking are
// both up; either may come first, since the worker starts before the dialog.
std::pair<Window, Window> WaitForExtractDialogAndMessage(const robot::Process& setup)
{
    log::Step("wait for the extraction dialog and the unpacking's message box");
    Window dialog;
    Window box;
    robot::WaitUntil(kStartTimeout, "the extraction dialog together with a message box", [&] {
        dialog = robot::FindDialog(setup.Id(), setup::kExtractProgress);
        box = robot::FindMessageBox(setup.Id());
        if (!setup.Running())
            Fail("setup.exe ended with exit code " + robot::Hex(*setup.ExitCode()) + " before showing both");
        return dialog && box;
    });
    log::Info("found the extraction dialog " + dialog.Describe() + " and the message box " + box.Describe());
    return {dialog, box};
}

// The first few files and folders below `folder`, for a failure message.
void ListContents(const std::wstring& folder, std::vector<std::wstring>& found, size_t limit)
{
    WIN32_FIND_DATAW entry{};
    HANDLE search = FindFirstFileW((folder + L"*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..")
            continue;
        found.push_back(folder + name);
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            ListContents(folder + name + L"\\", found, limit);
    } while (found.size() < limit && FindNextFileW(search, &entry));
    FindClose(search);
}

} // namespace

std::wstring WorkFolder()
{
    wchar_t temp[MAX_PATH + 1] = L"";
    if (!GetTempPathW(MAX_PATH + 1, temp))
        Fail("GetTempPathW failed with error " + std::to_string(GetLastError()));
    return std::wstring(temp) + L"SETUP\\";
}

void CheckWorkFolderAbsent(const std::string& when)
{
    std::wstring folder = WorkFolder();
    std::optional<DWORD> attributes = robot::FileAttributes(folder);
    if (!attributes) {
        log::Ok("no work folder " + Quote(folder) + " " + when);
        return;
    }
    std::vector<std::wstring> contents;
    ListContents(folder, contents, 5);
    std::string listed;
    for (const std::wstring& path : contents) {
        std::optional<DWORD> entry = robot::FileAttributes(path);
        listed.append("\n  ").append(Utf8(path));
        if (entry)
            listed.append(" ").append(robot::DescribeAttributes(*entry));
    }
    Fail("expected no work folder " + Quote(folder) + " " + when + ", found it, " +
         robot::DescribeAttributes(*attributes) + (listed.empty() ? ", empty" : ", holding" + listed));
}

void CheckWorkFolderPresent(const std::string& when)
{
    std::wstring folder = WorkFolder();
    ExpectTrue(robot::FolderExists(folder), "the work folder " + Quote(folder) + " still on disk " + when,
               "it does not exist");
}

void CheckWorkFolderEmpty(const std::string& when)
{
    std::wstring folder = WorkFolder();
    std::vector<std::wstring> contents;
    ListContents(folder, contents, 5);
    std::string listed;
    for (const std::wstring& path : contents)
        listed.append("\n  ").append(Utf8(path));
    ExpectTrue(contents.empty(), "nothing in the work folder " + Quote(folder) + " " + when, "it holds" + listed);
}

void CheckExtractDialogStaysUp(Context& context, const Window& dialog, int language)
{
    try {
        setup::CheckExtractDialog(context, dialog, language);
    } catch (const robot::Failure& failure) {
        if (dialog.Visible())
            throw;
        Fail("the extraction dialog closed while its texts were checked, long before the end of its first cycle (" +
             std::string(failure.what()) + ")");
    }
}

ExtractionWatch WatchExtraction(Context& context, const robot::Process& setup, const Window& dialog)
{
    log::Step("watch the extraction dialog's bar until the dialog closes");
    const RECT dialogRect = dialog.Rect();
    const RECT bar = BarRectIn(dialogRect, dialog.RequireItem(setup::kExtractProgress, "extraction dialog"));
    const std::wstring info = UnpackedInfoPath();
    ExtractionWatch watch;
    watch.barWidth = bar.right - bar.left;
    bool pictured = false;
    robot::Deadline deadline(kWatchTimeout);
    for (;;) {
        if (!setup.Running())
            Fail("setup.exe ended with exit code " + robot::Hex(*setup.ExitCode()) + " in the extraction");
        if (deadline.Passed())
            Fail("the extraction dialog still open after " + std::to_string(kWatchTimeout.count()) + " ms (" +
                 std::to_string(watch.samples.empty() ? 0 : watch.samples.back().cycle + 1) + " cycles seen)");
        // The size first: a stamp seen now was written before the bar was looked at.
        BarSample sample{.cycle = 0, .filled = 0, .infoSize = FileSize(info)};
        robot::ScreenImage image = robot::ScreenImage::Capture(dialogRect);
        // Gone meanwhile: the picture may show what came after it.
        if (!dialog.Visible())
            break;
        BarLook look(std::move(image), bar);
        sample.filled = look.Filled();

        if (!watch.samples.empty()) {
            const BarSample& previous = watch.samples.back();
            sample.cycle = previous.cycle;
            if (sample.filled < previous.filled) {
                // Only the start of a new cycle takes the bar back: from full to one step.
                if (2 * previous.filled < watch.barWidth || 2 * sample.filled >= watch.barWidth)
                    Fail("the extraction bar went back from " + Percent(previous.filled, watch.barWidth) + " to " +
                         Percent(sample.filled, watch.barWidth) + " within a cycle");
                ++sample.cycle;
                log::Info("cycle " + std::to_string(sample.cycle + 1) + " started");
            }
        }
        if (!pictured && ShowsEdgeInText(look, sample.filled)) {
            CheckTextColours(look, sample.filled);
            context.Shots().Save(look.Image(), "extract-mid-cycle");
            pictured = true;
        }
        watch.samples.push_back(sample);
        robot::Sleep(robot::kPollInterval);
    }

    // The stamp precedes the close: whatever the worker wrote is there now,
    // and the worker no longer writes, so the robot may open the file.
    watch.infoSizeAtClose = FileSize(info);
    const int stamp = static_cast<int>(GetPrivateProfileIntW(L"version", L"language", -1, info.c_str()));
    if (stamp >= 0)
        watch.stampAtClose = stamp;
    if (watch.samples.empty())
        Fail("the extraction dialog closed before the robot could look at its bar");
    const BarSample& last = watch.samples.back();
    log::Info(std::to_string(watch.samples.size()) +
              " looks at the bar; the last one before the dialog closed: cycle " + std::to_string(last.cycle + 1) +
              ", " + Percent(last.filled, watch.barWidth) + " full");
    ExpectTrue(pictured, "a look at the bar 40% to 60% full with its edge running through the text",
               "none in " + std::to_string(watch.samples.size()) + " looks");
    return watch;
}

void CheckClosedAtCycleEnd(const ExtractionWatch& watch, ULONGLONG finalInfoSize)
{
    log::Step("check the extraction dialog closed at the end of the right cycle");
    const int width = watch.barWidth;
    const BarSample& last = watch.samples.back();
    // The dialog closes on the tick after a full bar. The robot looks every few
    // milliseconds; three quarters leaves room for a look that came late.
    ExpectTrue(4 * last.filled >= 3 * width, "the bar nearly full at the last look before the dialog closed",
               Percent(last.filled, width) + " in cycle " + std::to_string(last.cycle + 1));

    ExpectTrue(watch.stampAtClose.has_value(),
               "the language stamp in \"info\" by the time the extraction dialog closed",
               "none: the dialog closed before the worker had finished");
    auto stamped = std::find_if(watch.samples.begin(), watch.samples.end(),
                                [&](const BarSample& sample) { return sample.infoSize == finalInfoSize; });
    if (stamped == watch.samples.end()) {
        ExpectTrue(watch.infoSizeAtClose == finalInfoSize,
                   "the language stamp in \"info\" (" + std::to_string(finalInfoSize) +
                       " bytes) written by the time the extraction dialog closed",
                   watch.infoSizeAtClose ? std::to_string(*watch.infoSizeAtClose) + " bytes: the dialog closed before "
                                                                                    "the worker had finished"
                                         : "no \"info\": the dialog closed before the worker had unpacked it");
        log::Info("the language stamp in \"info\" came after the last look, in cycle " +
                  std::to_string(last.cycle + 1) + ", at whose end the dialog closed");
    } else {
        log::Info("the worker had unpacked the payload and stamped \"info\" (" + std::to_string(finalInfoSize) +
                  " bytes) by the look at " + Percent(stamped->filled, width) + " of cycle " +
                  std::to_string(stamped->cycle + 1));
        // Close to a cycle's end, the flag (set just after the stamp) may miss it.
        if (10 * stamped->filled >= 9 * width) {
            ExpectTrue(last.cycle == stamped->cycle || last.cycle == stamped->cycle + 1,
                       "the dialog closed at the end of cycle " + std::to_string(stamped->cycle + 1) + " or the next",
                       "it closed at the end of cycle " + std::to_string(last.cycle + 1));
        } else {
            ExpectEq("cycle at whose end the extraction dialog closed", stamped->cycle + 1, last.cycle + 1);
        }
    }
}

ULONGLONG UnpackedInfoSize()
{
    std::optional<ULONGLONG> size = FileSize(UnpackedInfoPath());
    if (!size)
        Fail("no unpacked catalog " + Quote(UnpackedInfoPath()));
    return *size;
}

namespace {

// Files and folders below `folder` by their paths relative to it ("dvr\\"
// for a folder), sorted.
void ListTree(const std::wstring& folder, const std::wstring& relative, std::vector<std::wstring>& entries)
{
    WIN32_FIND_DATAW entry{};
    HANDLE search = FindFirstFileW((folder + relative + L"*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        Fail("cannot list " + Quote(folder + relative));
    do {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..")
            continue;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            entries.push_back(relative + name + L"\\");
            ListTree(folder, relative + name + L"\\", entries);
        } else {
            entries.push_back(relative + name);
        }
    } while (FindNextFileW(search, &entry));
    FindClose(search);
}

std::vector<std::wstring> Tree(const std::wstring& folder)
{
    std::vector<std::wstring> entries;
    ListTree(folder, L"", entries);
    std::sort(entries.begin(), entries.end());
    return entries;
}

// "key=value" lines of every section of a catalog, as "[section]key=value".
std::vector<std::wstring> CatalogLines(const std::wstring& path)
{
    std::vector<wchar_t> names(65536);
    const DWORD namesLength =
        GetPrivateProfileSectionNamesW(names.data(), static_cast<DWORD>(names.size()), path.c_str());
    std::vector<std::wstring> lines;
    for (const wchar_t* section = names.data(); section < names.data() + namesLength && *section;
         section += wcslen(section) + 1) {
        std::vector<wchar_t> keys(65536);
        const DWORD keysLength =
            GetPrivateProfileSectionW(section, keys.data(), static_cast<DWORD>(keys.size()), path.c_str());
        for (const wchar_t* line = keys.data(); line < keys.data() + keysLength && *line; line += wcslen(line) + 1)
            lines.push_back(L"[" + std::wstring(section) + L"]" + line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::string Differences(const std::vector<std::wstring>& expected, const std::vector<std::wstring>& found)
{
    std::vector<std::wstring> missing, extra;
    std::set_difference(expected.begin(), expected.end(), found.begin(), found.end(), std::back_inserter(missing));
    std::set_difference(found.begin(), found.end(), expected.begin(), expected.end(), std::back_inserter(extra));
    std::string text;
    for (const std::wstring& entry : missing)
        text += "\n  missing " + Quote(entry);
    for (const std::wstring& entry : extra)
        text += "\n  extra " + Quote(entry);
    return text;
}

} // namespace

void CheckUnpackedAsStaged(int language)
{
    const std::wstring staged = robot::StagedPayloadFolder();
    const std::wstring unpacked = robot::PayloadFolder();
    log::Step("compare the unpacked payload " + Quote(unpacked) + " with the staged one " + Quote(staged));
    const std::vector<std::wstring> expected = Tree(staged);
    const std::vector<std::wstring> found = Tree(unpacked);
    if (found != expected)
        Fail("the unpacked payload differs from the staged one in its entries:" + Differences(expected, found));
    for (const std::wstring& entry : expected) {
        if (entry.ends_with(L"\\") || entry == L"info")
            continue;
        ExpectTrue(robot::ReadBytes(unpacked + entry) == robot::ReadBytes(staged + entry),
                   "the unpacked " + Quote(entry) + " holding the staged bytes", "other bytes");
    }
    std::vector<std::wstring> catalog = CatalogLines(staged + L"info");
    ExpectTrue(!catalog.empty(), "keys in the staged catalog " + Quote(staged + L"info"), "none");
    catalog.push_back(L"[version]language=" + std::to_wstring(language));
    std::sort(catalog.begin(), catalog.end());
    const std::vector<std::wstring> stamped = CatalogLines(unpacked + L"info");
    if (stamped != catalog)
        Fail("the unpacked \"info\" is not the staged catalog with the language stamp:" +
             Differences(catalog, stamped));
    log::Ok(std::to_string(expected.size()) + " entries, each as staged; \"info\" as staged with the stamp " +
            std::to_string(language));
}

void MakeWorkFileReadOnly(const std::wstring& relativePath)
{
    const std::wstring path = WorkFolder() + relativePath;
    log::Step("make " + Utf8(path) + " read-only");
    std::optional<DWORD> attributes = robot::FileAttributes(path);
    ExpectTrue(attributes && !(*attributes & FILE_ATTRIBUTE_DIRECTORY), "the unpacked file " + Quote(path),
               attributes ? robot::DescribeAttributes(*attributes) : "missing");
    robot::SetFileAttributesOrFail(path, *attributes | FILE_ATTRIBUTE_READONLY);
    attributes = robot::FileAttributes(path);
    ExpectTrue(attributes && (*attributes & FILE_ATTRIBUTE_READONLY), "the file read-only now",
               attributes ? robot::DescribeAttributes(*attributes) : "missing");

    // Only a file that a plain delete leaves in place shows that the removal of
    // the work folder clears the attribute first.
    const bool deleted = DeleteFileW(path.c_str());
    const DWORD error = GetLastError();
    ExpectTrue(!deleted && robot::PathExists(path), "DeleteFileW refusing the read-only file",
               "it deleted it: this platform does not protect read-only files, so the check would prove nothing");
    log::Info("DeleteFileW failed with error " + std::to_string(error));
}

void RunToUnpackFailure(Context& context, const std::wstring& archiveMessage, const std::string& shotPrefix,
                        const std::function<void()>& whileLanguageDialogUp)
{
    const int language = setup::PreselectedLanguage(setup::SystemLanguage());
    CheckWorkFolderAbsent("before setup.exe starts (a fresh machine)");

    robot::Process& setup = setup::StartSetup(context);
    Window languageDialog = setup::WaitForLanguageDialog(setup);
    if (whileLanguageDialogUp)
        whileLanguageDialogUp();
    setup::PressNext(languageDialog);

    auto [extract, box] = WaitForExtractDialogAndMessage(setup);
    std::wstring expected = archiveMessage.substr(0, kMessageCapacity - 1);
    ExpectEq("text of the unpacking's message box", expected, robot::MessageBoxText(box));
    context.Shots().Take(box, shotPrefix + "-message");
    // The message is modal on the worker thread only: the dialog runs on.
    ExpectTrue(extract.Visible(), "the extraction dialog still shown behind the message", extract.Describe());
    setup::CheckExtractDialog(context, extract, language);
    log::Step("answer the message with OK");
    robot::AnswerMessageBox(box, IDOK);

    log::Step("wait for the failure message once the extraction dialog has closed");
    Window failure = robot::WaitForMessageBox(setup, kFailureMessageTimeout);
    Window stillExtracting = robot::FindDialog(setup.Id(), setup::kExtractProgress);
    ExpectTrue(!stillExtracting, "the extraction dialog closed before the failure message", stillExtracting.Describe());
    Window menu = robot::FindDialog(setup.Id(), setup::kInstallRecorder);
    ExpectTrue(!menu, "no main menu", menu.Describe());
    ExpectEq("text of the failure message", L"Extract setup files Failed!", robot::MessageBoxText(failure));
    context.Shots().Take(failure, shotPrefix + "-failed");
    robot::AnswerMessageBox(failure, IDOK);

    log::Step("setup.exe ends with exit status -1");
    DWORD code = setup.WaitForExit(kEndTimeout);
    log::Info("exit code " + robot::Hex(code));
    ExpectEq("exit code of setup.exe (ExitProcess(-1))", 0xFFFFFFFFLL, static_cast<long long>(code));
    // The main menu never came up, so nothing removed the work folder.
    CheckWorkFolderPresent("after the failed run");
}

} // namespace journeys::payload
