/*
 * Checks the payload against what the setup program will do with it, and puts every finding into
 * the Report. CheckEntryNames tests whether each entry can be unpacked under a work folder of
 * assumed length, CheckFileLists reads each product's list of files, and CheckLanguageFolders
 * looks for the files copied for the chosen language. The three do not depend on each other and
 * can run in any order. A list is decoded first, then judged line by line with a shared ListState,
 * and only then searched for the names it must hold. Names are compared through WindowsNameKey,
 * and path rules come from platform, so both are decided in one place.
 */
#include "tools/distbuild/PayloadChecks.h"

#include "platform/PathRules.h"
#include "platform/TextEncoding.h"
#include "platform/TextLines.h"
#include "setup/Languages.h"
#include "setup/Products.h"
#include "tools/distbuild/CodePages.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace distbuild {

namespace {

using platform::WideToUtf8;

// A short folder below which only the name itself can be at fault.
constexpr std::wstring_view kShortFolder = L"C:\\x";

// The help file the recorder's help shortcut opens for each language; the
// recorder's list must bring all four, since the user picks the language.
constexpr std::array<std::wstring_view, 4> kHelpFiles = {L"english.chm", L"portuguese.chm", L"sim_chinese.chm",
                                                         L"tra_chinese.chm"};

// What the install sequences copy from the folder of the chosen language.
struct LanguageFile {
    // The payload folder of the product; the language's own folder lies directly below it.
    std::wstring_view productFolder;
    std::wstring_view name;
    // Ends up in the error message, so it must read well after "missing: ".
    const char* why;
};
// CheckLanguageFolders looks for every row in every language, so a new row needs no other change
// than the array's size.
constexpr std::array<LanguageFile, 4> kLanguageFiles = {{
    {L"lumaris", L"Lumaris.exe", "the client program of this language"},
    {L"orvanta", kControlFile, "the browser control of this language"},
    {L"orvanta", L"orvanta.exe", "copied beside the recorder"},
    {L"orvanta", L"index.htm", "copied beside the recorder"},
}};

// Messages are UTF-8, while the names handled here are UTF-16.
std::string Quoted(std::wstring_view text) { return "'" + WideToUtf8(text) + "'"; }

// Why a level is no name Windows makes, or nothing when it is one.
std::optional<std::string> RefusedLevel(std::wstring_view level)
{
    // The platform's own rule decides; the code below only looks for the reason to show. A change
    // to the rule therefore needs a matching reason here.
    if (platform::SafeEntryPath(kShortFolder, level)) {
        return std::nullopt;
    }
    // Separators are not in this set, because callers pass a single level of a path.
    const bool character = std::any_of(level.begin(), level.end(), [](wchar_t c) {
        return c < 0x20 || std::wstring_view(L":<>\"|?*").find(c) != std::wstring_view::npos;
    });
    if (character) {
        return Quoted(level) + " holds a character Windows does not allow in names (< > : \" | ? * or a control "
                               "character)";
    }
    // Covers "." and ".." as well as names made only of dots and blanks, such as ". .".
    if (level.find_first_not_of(L". ") == std::wstring_view::npos) {
        return Quoted(level) + " names no file: Windows reads it as a step up or trims it away";
    }
    // What is left once the other reasons are ruled out, so this must stay the last case.
    return Quoted(level) + " is a device name on Windows (CON, PRN, AUX, NUL, COM1-9, LPT1-9, with any extension)";
}

// Why a relative path cannot be made below a folder, or nothing.
std::optional<std::string> RefusedPath(std::wstring_view path)
{
    // Must come first, since front() is undefined on an empty path.
    if (path.empty()) {
        return "an empty name";
    }
    if (path.front() == L'\\' || path.front() == L'/') {
        return Quoted(path) + " is absolute";
    }
    for (const std::wstring_view level : platform::PathLevels(path)) {
        // The first bad level gives the reason; later ones are not reported.
        if (auto refused = RefusedLevel(level)) {
            return refused;
        }
    }
    // Looks at the path as a whole, after each of its levels has passed alone.
    if (!platform::EntryStaysInside(path)) {
        return Quoted(path) + " does not stay inside its folder";
    }
    return std::nullopt;
}

// How a message names the payload's path `windowsPath` ('\\' between levels).
std::string Shown(const PayloadTree& tree, std::wstring windowsPath)
{
    std::replace(windowsPath.begin(), windowsPath.end(), L'\\', L'/');
    return tree.Shown(WideToUtf8(windowsPath));
}

// The level must not be empty, as back() is undefined then.
bool EndsInDotOrBlank(std::wstring_view level) { return level.back() == L'.' || level.back() == L' '; }

bool IsAscii(std::wstring_view text)
{
    return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c < 0x80; });
}

// The folders a listed file goes into below the install folder: "a\b\c.txt"
// makes "a\" and "a\b\".
std::vector<std::wstring> FoldersOf(std::wstring_view line)
{
    std::vector<std::wstring> folders;
    std::wstring folder;
    const auto levels = platform::PathLevels(line);
    // The last level is the file itself and is left out. Written as i + 1 < size so that nothing
    // wraps below zero when there are no levels; "readme.txt" gives no folders.
    for (std::size_t i = 0; i + 1 < levels.size(); ++i) {
        folder += std::wstring(levels[i]) + L"\\";
        folders.push_back(folder);
    }
    return folders;
}

// Whether the recorder's install makes `folder` ("help\") anyway.
bool IsRecorderFolder(const Product& product, const std::wstring& folder)
{
    // Products are told apart by their payload folder; only the recorder has such a set of
    // folders.
    if (product.payloadFolder != kProducts[kProductRecorder].payloadFolder) {
        return false;
    }
    return std::any_of(kRecorderFolders.begin(), kRecorderFolders.end(), [&folder](const RecorderFolder& made) {
        // `folder` ends in a backslash, as the names in kRecorderFolders must too for the keys to
        // match.
        return WindowsNameKey(folder) == WindowsNameKey(made.name);
    });
}

// What the lines of one list share. Each list starts with a fresh state, so a file named in both
// products' lists is no duplicate.
struct ListState {
    std::map<std::wstring, std::size_t> seen;    // Windows' key of each line -> its line number
    std::map<std::wstring, std::size_t> folders; // Windows' key of each sub-folder -> first line
};

// Judges one line of a list and returns at its first problem, so the order of the tests decides
// which message a line gets. `number` is 1-based. A line that passes the tests of its text is
// entered in state.seen, which CheckFileList searches afterwards.
void CheckListLine(const PayloadTree& tree, const Product& product, const std::string& listShown, std::size_t number,
                   const std::wstring& line, ListState& state, Report& report)
{
    if (line.empty()) {
        report.Warning(Warning::ListBlankLine, listShown, number,
                       "blank line: the setup program reads it as an entry that names no file");
        return;
    }
    // Tested before the path rules, so that a line that failed to decode is reported as an
    // encoding fault and not as a missing file.
    if (line.find(kReplacementCharacter) != std::wstring::npos) {
        report.Error(listShown, number,
                     Quoted(line) + " holds bytes that are no text in the list's encoding: no file of that name "
                                    "installs");
        return;
    }
    if (const auto refused = RefusedPath(line)) {
        report.Error(listShown, number, *refused + ": the setup program skips this line");
        return;
    }
    // Entered before the payload is searched: a listed file that is missing there gets its own
    // error below, and is not also reported as absent from the list. emplace leaves an earlier
    // entry alone, so first->second is the line where the name first stood.
    const auto [first, added] = state.seen.emplace(WindowsNameKey(line), number);
    if (!added) {
        report.Warning(Warning::ListDuplicate, listShown, number,
                       Quoted(line) + " is listed twice (first on line " + std::to_string(first->second) + ")");
        return;
    }
    const std::wstring inPayload = std::wstring(product.payloadFolder) + L"\\" + line;
    const PayloadItem* item = tree.Find(inPayload);
    if (item == nullptr) {
        report.Error(listShown, number, Quoted(line) + " is not in the payload (no " + Shown(tree, inPayload) + ")");
        return;
    }
    if (item->folder) {
        report.Error(listShown, number, Quoted(line) + " names a folder: the setup program copies files only");
        return;
    }
    // Its folders fit below the install folder when it fits below the work
    // folder, which the name check holds to the same budget.
    for (const std::wstring& folder : FoldersOf(line)) {
        if (!state.folders.emplace(WindowsNameKey(folder), number).second) {
            continue;
        }
        if (IsRecorderFolder(product, folder)) {
            continue;
        }
        report.Note(listShown, number,
                    Quoted(line) + " installs into the sub-folder " + Quoted(folder) +
                        ", which setup creates when the install folder lacks it");
    }
    // The copy's target path is the install folder, a backslash and the line.
    const std::size_t longestFolder = platform::kLongestFilePath - 1 - line.size();
    // The first test also guards the unsigned subtraction above, which wraps for a line longer
    // than the limit; the message then shows 0. With a limit of 259, say, a line of 100 characters
    // leaves 158 for the install folder.
    if (line.size() + 1 >= platform::kLongestFilePath || longestFolder < kAssumedInstallFolderLength) {
        report.Warning(Warning::LongPath, listShown, number,
                       Quoted(line) + " is long: it fits only install folders of at most " +
                           std::to_string(line.size() + 1 >= platform::kLongestFilePath ? 0 : longestFolder) +
                           " characters (the destination page refuses longer ones; assumed budget " +
                           std::to_string(kAssumedInstallFolderLength) + ")");
    }
}

bool IsAsciiBytes(std::string_view bytes)
{
    // Works whether char is signed or not, since only the top bit is looked at.
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
}

// Bytes that are not UTF-8 do not survive the way to UTF-16 and back unchanged. Plain ASCII passes
// too, so callers rule that out first.
bool IsUtf8(std::string_view bytes) { return WideToUtf8(platform::Utf8ToWide(bytes)) == bytes; }

// The list's lines as setup reads them, or nothing when its encoding is
// wrong for every Windows (reported).
std::optional<std::vector<std::wstring>> DecodeList(const std::string& bytes, unsigned codePage,
                                                    const std::string& listShown, Report& report)
{
    const platform::ByteOrderMark mark = platform::FindByteOrderMark(bytes);
    // UTF-16 comes in units of two bytes and the mark is one unit itself, so the whole file must
    // have an even size.
    if (mark == platform::ByteOrderMark::Utf16Le && bytes.size() % 2 != 0) {
        report.Error(listShown, 0, "UTF-16 text of an odd number of bytes: the last byte is lost");
        return std::nullopt;
    }
    if (mark == platform::ByteOrderMark::None && !IsAsciiBytes(bytes)) {
        // Asked before any code page is tried, because a code page decodes UTF-8 bytes without
        // complaint into wrong names: C3 A9, an e with acute accent, becomes two characters in
        // code page 1252.
        if (IsUtf8(bytes)) {
            report.Error(listShown, 0,
                         "UTF-8 text without a byte-order mark: setup reads a list without one in the code page of "
                         "the user's Windows, so its non-ASCII names never match; begin it with the UTF-8 "
                         "byte-order mark EF BB BF");
            return std::nullopt;
        }
        const auto lines = platform::DecodeTextLines(
            bytes, [codePage](std::string_view text) { return DecodeCodePage(codePage, text); });
        // Finds the first line with a non-ASCII character, so that the note points at an example.
        std::size_t first = 0;
        while (first < lines.size() && IsAscii(lines[first])) {
            ++first;
        }
        report.Note(listShown, first + 1,
                    "8-bit text that is not ASCII, read in code page " + std::to_string(codePage) +
                        " (--list-code-page): setup reads it in the code page of the user's Windows, so these "
                        "names install right only where that is " +
                        std::to_string(codePage) +
                        "; a UTF-8 byte-order mark (EF BB BF) at the start makes them the same on every Windows");
        return lines;
    }
    // The text has a byte-order mark or is pure ASCII here, so no note about the code page is due.
    return platform::DecodeTextLines(bytes,
                                     [codePage](std::string_view text) { return DecodeCodePage(codePage, text); });
}

// The names the setup program and the uninstaller take from a product's
// installed files, each with why.
std::vector<std::pair<std::wstring, std::string>> NamesTheListNeeds(const Product& product)
{
    // The recorder needs seven names and any other product the last two. They have no folder part,
    // so only a line at the top level of the list satisfies them.
    std::vector<std::pair<std::wstring, std::string>> names;
    const bool recorder = product.payloadFolder == kProducts[kProductRecorder].payloadFolder;
    if (recorder) {
        names.emplace_back(product.program, "the desktop and Start-menu shortcuts and the finish page start it");
        for (const std::wstring_view help : kHelpFiles) {
            names.emplace_back(help, "the help shortcut of one language opens it");
        }
    }
    names.emplace_back(kUninstaller, "the Start-menu shortcut 'uninstall' starts it");
    names.emplace_back(L"file", "the uninstaller reads the installed list to know what to remove");
    return names;
}

void CheckFileList(const PayloadTree& tree, const Product& product, unsigned codePage, Report& report)
{
    // The tree is searched with backslashes between levels, while messages show forward slashes;
    // hence the two forms of one path.
    const std::wstring listName = std::wstring(product.payloadFolder) + L"\\file";
    const std::string listShown = tree.Shown(WideToUtf8(product.payloadFolder) + "/file");
    const auto bytes =
        tree.ReadFile(listName, listShown,
                      "the file list of this product (its install button shows \"setup files init failed!\")", report);
    // Without the bytes there are no lines to judge. ReadFile was given the report and the reason
    // the list matters, so nothing is added here.
    if (!bytes) {
        return;
    }
    const auto lines = DecodeList(*bytes, codePage, listShown, report);
    if (!lines) {
        return;
    }
    ListState state;
    for (std::size_t i = 0; i < lines->size(); ++i) {
        CheckListLine(tree, product, listShown, i + 1, (*lines)[i], state, report);
    }
    for (const auto& [name, why] : NamesTheListNeeds(product)) {
        if (state.seen.find(WindowsNameKey(name)) == state.seen.end()) {
            report.Warning(Warning::ListIncomplete, listShown, 0, "does not name " + Quoted(name) + ": " + why);
        }
    }
}

} // namespace

std::wstring AssumedWorkFolder()
{
    // 55 characters in all: 9 for "C:\Users\", 20 for the user name, which is the limit for a
    // classic Windows account name, and 26 for the rest. A longer folder here makes the length
    // checks stricter.
    return L"C:\\Users\\" + std::wstring(20, L'u') + L"\\AppData\\Local\\Temp\\SETUP\\";
}

// Tests each entry as setup will unpack it. An entry gets at most one finding: a refused name,
// then a path that is too long, then a folder that is too long, and last the warning about its
// ending.
void CheckEntryNames(const PayloadTree& tree, Report& report)
{
    const std::wstring workFolder = AssumedWorkFolder();
    for (const PayloadItem& item : tree.Items()) {
        const std::string shown = tree.Shown(item.relative);
        // The name rules look at the entry's own level only; the length tests below take the whole
        // path.
        const std::wstring level(platform::PathLevels(item.name).back());
        if (const auto refused = RefusedLevel(level)) {
            report.Error(shown, 0, *refused + ": the setup program refuses to unpack it");
            continue;
        }
        // The archive stores each entry below its top folder "data".
        const std::wstring entry = L"data\\" + item.name;
        // The level has already passed the name rules, so a refusal here is put down to length. A
        // name of 100 characters comes to 55 + 5 + 100 = 160, the 5 being "data\".
        if (!platform::SafeEntryPath(workFolder, entry)) {
            report.Error(shown, 0,
                         "too long: unpacked it is " + std::to_string(workFolder.size() + entry.size()) +
                             " characters, Windows makes no path of " + std::to_string(platform::kLongestFilePath + 1) +
                             " or more (assumed work folder of " + std::to_string(workFolder.size()) +
                             " characters, C:\\Users\\<20 characters>\\AppData\\Local\\Temp\\SETUP\\)");
            continue;
        }
        // CreateDirectoryW keeps room for an 8.3 name below every folder it makes.
        if (item.folder && workFolder.size() + entry.size() > platform::kLongestFolderPath) {
            // Folders have a lower limit than files, so one can pass the test above and still fail
            // here.
            report.Error(shown, 0,
                         "too long for a folder: unpacked it is " + std::to_string(workFolder.size() + entry.size()) +
                             " characters, Windows makes no folder path of " +
                             std::to_string(platform::kLongestFolderPath + 1) + " or more (assumed work folder of " +
                             std::to_string(workFolder.size()) + " characters)");
            continue;
        }
        if (EndsInDotOrBlank(level)) {
            // The message shows the name that will really appear on disk: for "notes. " the last
            // other character is at index 4, so the first 5 characters remain, "notes".
            report.Warning(Warning::TrailingDot, shown, 0,
                           "ends in a dot or blank, which Windows drops from names: it is unpacked as " +
                               Quoted(std::wstring_view(level).substr(0, level.find_last_not_of(L". ") + 1)));
        }
    }
}

// Both lists are read with the same code page, which matters only for a list without a byte-order
// mark that is not ASCII.
void CheckFileLists(const PayloadTree& tree, unsigned codePage, Report& report)
{
    CheckFileList(tree, kProducts[kProductRecorder], codePage, report);
    CheckFileList(tree, kProducts[kProductClient], codePage, report);
}

// The user may pick any language, so every file of kLanguageFiles must be there for each one; each
// absent file is an error of its own.
void CheckLanguageFolders(const PayloadTree& tree, Report& report)
{
    for (int index = 0; index < kLanguageCount; ++index) {
        // The display name is also the name of the language's folder in the payload, so changing
        // one means renaming the other.
        const std::wstring language = LanguageByIndex(index).displayName;
        for (const LanguageFile& file : kLanguageFiles) {
            const std::wstring folder = std::wstring(file.productFolder) + L"\\" + language;
            const std::wstring path = folder + L"\\" + std::wstring(file.name);
            const PayloadItem* item = tree.Find(path);
            // A folder with the file's name does not count, because the install copies a file.
            if (item != nullptr && !item->folder) {
                continue;
            }
            const std::string what = item != nullptr ? "a folder, not a file" : "missing";
            report.Error(Shown(tree, path), 0,
                         what + ": " + file.why + " (an install in " + WideToUtf8(language) + " would copy nothing)");
        }
    }
}

} // namespace distbuild
