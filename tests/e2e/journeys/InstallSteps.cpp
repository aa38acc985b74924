/*
 * Walks setup.exe through its install wizard the way a user would and compares each page with the
 * texts of the staged catalog. StartToMainMenu starts the program and hands back the process and
 * its windows; RunInstall then goes through the pages in the program's order and returns the main
 * menu that reappears. Journeys that need to stop, look or leave in between call the steps for
 * single pages instead. For each page the wait must come first, because it yields the window that
 * the checks and presses work on. PageTexts supplies the expected texts, cut to the buffer size of
 * the page in question.
 */
#include "journeys/InstallSteps.h"

#include <commctrl.h>

#include <array>
#include <cstdio>

#include "journeys/PayloadSteps.h"
#include "journeys/SetupSteps.h"
#include "robot/Files.h"
#include "robot/ListView.h"

namespace journeys::install {

namespace {

// A page comes up right after the previous one closed; the first one after
// the menu's button press. The copy page runs 200 ticks of at least 10 ms.
constexpr robot::Duration kPageTimeout = 20s;
// The ticks alone take at least 200 times 10 ms, that is 2 seconds, so this limit must stay well
// above that.
constexpr robot::Duration kCopyTimeout = 30s;
// How long the main menu must stand alone after Finish: a message box the
// program shows after the page closes comes up within this.
constexpr robot::Duration kAloneSettle = 1500ms;

// Buffer capacities of the pages' catalog texts.
constexpr size_t kDirTextCapacity = 256;
// A capacity counts the terminating null, so a text on this page is at most 127 characters long.
// If a number here differs from the page's own, long texts compare unequal.
constexpr size_t kRecordTextCapacity = 128;
// The list's column headings have a smaller buffer than the other texts of the same page and are
// cut to 31 characters.
constexpr size_t kRecordHeadingCapacity = 32;
// Also applies to the words before the percentage in the progress bar, so it decides the prefix
// that CheckCopyPage looks for.
constexpr size_t kCopyTextCapacity = 64;
// Used for every text of the finish page, its buttons and check boxes included.
constexpr size_t kFinishTextCapacity = 128;

// The copy page is seen counting when its bar shows this many different
// percentages, each higher than the one before.
constexpr size_t kCountingValues = 4;

// Serves check boxes and radio buttons alike; any state other than BST_CHECKED counts as not
// ticked.
bool Ticked(const Window& page, int id) { return page.RequireItem(id, "page").Send(BM_GETCHECK) == BST_CHECKED; }

// The comparison is exact, so letter case and blanks count. The control's number goes into the
// report because its text may be the very thing that is wrong.
void ExpectItemText(const Window& page, int id, const std::wstring& expected)
{
    ExpectEq("control " + std::to_string(id), expected, page.RequireItem(id, "page").Text());
}

// The wizard's buttons in the language: "< Back" (`backId`), "Next >", and
// IDCANCEL labelled by `cancelKey` ("Cancel", or "Finish" on the finish page).
void ExpectWizardButtons(const Window& page, int backId, const PageTexts& texts, size_t capacity,
                         const wchar_t* cancelKey)
{
    // The capacity is passed in because each page reads the same button texts into buffers of its
    // own size.
    ExpectItemText(page, backId, texts.Text(L"Back", capacity));
    ExpectItemText(page, IDOK, texts.Text(L"Next", capacity));
    ExpectItemText(page, IDCANCEL, texts.Text(cancelKey, capacity));
}

void ExpectShown(const Window& page, int id, bool shown)
{
    Window item = page.RequireItem(id, "page");
    // Tests the control's own style bit, which stays set while the page around it is hidden.
    ExpectTrue(item.HasStyle(WS_VISIBLE) == shown, "control " + std::to_string(id) + (shown ? " shown" : " hidden"),
               item.Describe());
}

void ExpectEnabled(const Window& page, int id, bool enabled)
{
    Window item = page.RequireItem(id, "page");
    ExpectTrue(item.Enabled() == enabled, "control " + std::to_string(id) + (enabled ? " enabled" : " disabled"),
               item.Describe());
}

void ExpectTicked(const Window& page, int id, bool ticked)
{
    // Hidden controls can be asked as well: the pages' checks also require that a hidden box is
    // not ticked.
    ExpectTrue(Ticked(page, id) == ticked, "control " + std::to_string(id) + (ticked ? " ticked" : " unticked"),
               page.RequireItem(id, "page").Describe());
}

// The page's space rule: whole mebibytes as a 32-bit number, times 1/1024 in
// single precision, "%.2f".
std::wstring Gibibytes(ULONGLONG bytes)
{
    // The shift drops any part of a mebibyte. The number fits an int as long as the disk is
    // smaller than 2 pebibytes.
    const int mebibytes = static_cast<int>(bytes >> 20);
    // 0.0009765625 is exactly 1/1024. A disk of 1,610,612,736 bytes has 1536 mebibytes and is
    // shown as "1.50". Computing in double precision could round the last decimal of a large disk
    // differently from the page.
    const float gibibytes = static_cast<float>(mebibytes) * 0.0009765625f;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(gibibytes));
    return robot::Wide(text);
}

} // namespace

SetupOnMenu StartToMainMenu(Context& context, int language)
{
    SetupOnMenu running;
    // Only the address of the process is kept, so the process object must outlive the returned
    // SetupOnMenu.
    running.setup = &setup::StartSetup(context);
    running.languageDialog = setup::WaitForLanguageDialog(*running.setup);
    setup::SelectLanguage(context, running.languageDialog, language);
    setup::PressNext(running.languageDialog);
    Window extract = setup::WaitForExtractDialog(*running.setup);
    // The extraction dialog is checked between Next and the wait for the main menu, the only
    // stretch in which this sequence meets it.
    setup::CheckExtractDialog(context, extract, language);
    running.menu = setup::WaitForMainMenu(*running.setup, running.languageDialog);
    // The menu's expected state comes from the context and the language, so a journey with another
    // setup environment needs no change here.
    setup::CheckMainMenu(running.menu, setup::ExpectedMainMenu(context, language));
    context.Shots().Take(running.menu, "main-menu");
    // Done before any product is installed, so a payload that was unpacked wrongly is reported
    // here and not as a faulty installation later.
    payload::CheckUnpackedAsStaged(language);
    return running;
}

PageTexts::PageTexts(int language)
    : info_(setup::StagedInfo()), section_(setup::InfoSection(language)), language_(language)
{
}

// The section was fixed when the object was made, so one PageTexts serves one language. Callers
// pass the capacity of the buffer the page reads this key into, not that of the longest text they
// expect.
std::wstring PageTexts::Text(const wchar_t* key, size_t capacity) const { return info_.Text(section_, key, capacity); }

void PressInstall(const SetupOnMenu& running, Product product)
{
    // Any product other than the recorder and the client falls through to the browser control's
    // button.
    const int button = product == Product::Recorder ? setup::kInstallRecorder
                       : product == Product::Client ? setup::kInstallClient
                                                    : setup::kInstallBrowserControl;
    log::Step("press " + robot::Utf8(running.menu.RequireItem(button, "main menu").Text()));
    // The click is posted rather than sent, so the robot does not sit inside it while the program
    // runs the page that the button opens.
    robot::ClickPosted(running.menu, button);
}

void Press(const Window& page, int id, const std::string& name)
{
    // The button's text is read before the click, since the page may already be closing
    // afterwards.
    log::Step("press " + name + " (" + robot::Utf8(page.RequireItem(id, "page").Text()) + ")");
    robot::ClickPosted(page, id);
}

// --- destination page --------------------------------------------------------

Window WaitForDirPage(const robot::Process& setup)
{
    // The page is recognised by a control it holds and not by its caption, which changes with the
    // language.
    return robot::WaitForDialog(setup, kDirFolder, kPageTimeout, "destination page");
}

std::wstring DefaultFolder(Product product)
{
    // The spelling matters: the destination page is compared with these paths letter for letter.
    // The empty text after the switch is reached only by a value outside the enumeration.
    switch (product) {
    case Product::Recorder:
        return L"c:\\dvr";
    case Product::Client:
        return L"c:\\lumaris";
    case Product::BrowserControl:
        return L"c:\\orvanta";
    }
    return L"";
}

void CheckDirPage(const Window& page, const PageTexts& texts, Product product, bool pal, const Window& menu)
{
    log::Step("check the destination page");
    // The menu window is still there during the install and only hidden, which is why its old
    // handle can be asked here.
    ExpectTrue(!menu.Visible(), "the main menu hidden during the install", menu.Describe());
    auto text = [&](const wchar_t* key) { return texts.Text(key, kDirTextCapacity); };
    const std::wstring caption = product == Product::Recorder         ? text(L"DVR_install_directory")
                                 : product == Product::BrowserControl ? text(L"IE_ininstall_directory")
                                                                      : text(L"Client_install_directory");
    ExpectEq("caption", caption, page.Text());
    ExpectItemText(page, kDirFolderGroup, text(L"Destination_folder"));
    ExpectItemText(page, kDirBrowse, text(L"Browse"));
    ExpectWizardButtons(page, kDirBack, texts, kDirTextCapacity, L"Cancel");
    ExpectItemText(page, kDirFolder, DefaultFolder(product));

    const bool recorder = product == Product::Recorder;
    // The controls must exist on the page for all three products; for the client and the browser
    // control they are merely hidden.
    for (int id : {kDirVideoGroup, kDirPal, kDirNtsc})
        ExpectShown(page, id, recorder);
    if (recorder) {
        ExpectItemText(page, kDirVideoGroup, text(L"Select_video_format"));
        ExpectItemText(page, kDirPal, text(L"PAL"));
        ExpectItemText(page, kDirNtsc, text(L"NTSL"));
    }
    // Exactly one of the two is ticked for the recorder, and neither for the other products,
    // whatever `pal` says.
    ExpectTicked(page, kDirPal, recorder && pal);
    ExpectTicked(page, kDirNtsc, recorder && !pal);
}

void ChooseVideoFormat(const Window& page, bool pal)
{
    log::Step(std::string("choose ") + (pal ? "PAL" : "NTSC"));
    // This click is sent, so the program has dealt with it before the ticks are read on the next
    // lines.
    robot::ClickSent(page, pal ? kDirPal : kDirNtsc);
    // Both buttons are checked, because choosing one format must also clear the other.
    ExpectTicked(page, kDirPal, pal);
    ExpectTicked(page, kDirNtsc, !pal);
}

// --- record drive page -------------------------------------------------------

Window WaitForRecordPage(const robot::Process& setup)
{
    return robot::WaitForDialog(setup, kRecordList, kPageTimeout, "record drive page");
}

void CheckRecordPage(const Window& page, const PageTexts& texts, const std::wstring& letters)
{
    log::Step("check the record drive page");
    auto text = [&](const wchar_t* key) { return texts.Text(key, kRecordTextCapacity); };
    ExpectEq("caption", text(L"Record_driver"), page.Text());
    ExpectItemText(page, kRecordGroup, text(L"Select_record_driver"));
    ExpectItemText(page, kRecordNote, text(L"Record_note_prompt"));
    ExpectWizardButtons(page, kRecordBack, texts, kRecordTextCapacity, L"Cancel");

    Window list = page.RequireItem(kRecordList, "record drive page");
    // The headings are read with their own capacity and not through `text`, which cuts to the
    // capacity of the rest of the page.
    const std::array<std::wstring, 3> headings = {texts.Text(L"Driver_for_record", kRecordHeadingCapacity),
                                                  texts.Text(L"Total_space", kRecordHeadingCapacity),
                                                  texts.Text(L"Free_space", kRecordHeadingCapacity)};
    for (int column = 0; column < 3; ++column)
        ExpectEq("heading of column " + std::to_string(column), headings[static_cast<size_t>(column)],
                 robot::ListViewColumnHeading(list, column));

    ExpectEq("rows of the drive list", static_cast<long long>(letters.size()), robot::ListViewCount(list));
    for (size_t row = 0; row < letters.size(); ++row) {
        const int item = static_cast<int>(row);
        const std::wstring root = std::wstring(1, letters[row]) + L":\\";
        ExpectEq("row " + std::to_string(row), root, robot::ListViewText(list, item, 0));
        // Each listed drive must start out ticked, so this check has to run before SetDriveTicked
        // changes anything.
        ExpectTrue(robot::ListViewChecked(list, item), "row " + std::to_string(row) + " ticked");
        ULARGE_INTEGER available{}, total{}, free{};
        if (!GetDiskFreeSpaceExW(root.c_str(), &available, &total, &free))
            Fail("no disk space for " + robot::Utf8(root));
        // The total does not move between the page's reading and this one, so it can be compared
        // exactly, unlike the free space below.
        ExpectEq("total space of " + robot::Utf8(root), Gibibytes(total.QuadPart), robot::ListViewText(list, item, 1));
        // The free space moves while other programs write; it must be a number
        // in the page's format that does not exceed the total.
        const std::wstring shown = robot::ListViewText(list, item, 2);
        // The scan returns 1 only if a number was read and nothing follows it; a trailing
        // character would land in `rest` and make it 2. The point must be third from the end, as
        // in "12.34", where it is at index 2 of 5. An empty text fails the scan first, so the
        // subtraction from its size is not reached. The extra 0.01 allows for rounding to two
        // decimals.
        double freeShown = -1;
        wchar_t rest = 0;
        ExpectTrue(swscanf(shown.c_str(), L"%lf%lc", &freeShown, &rest) == 1 && freeShown >= 0 &&
                       freeShown <= static_cast<double>(total.QuadPart) / (1u << 30) + 0.01 &&
                       shown.find(L'.') == shown.size() - 3,
                   "free space of " + robot::Utf8(root) + " a number with two decimals no greater than the total",
                   robot::Quote(shown));
    }
}

void SetDriveTicked(const Window& page, wchar_t letter, bool ticked)
{
    Window list = page.RequireItem(kRecordList, "record drive page");
    const std::wstring root = std::wstring(1, letter) + L":\\";
    for (int item = 0; item < robot::ListViewCount(list); ++item) {
        // The row is found by its root path, such as D:\, so the caller need not know the order of
        // the drives.
        if (robot::ListViewText(list, item, 0) != root)
            continue;
        log::Step((ticked ? "tick " : "untick ") + robot::Utf8(root));
        robot::ListViewSetChecked(list, item, ticked);
        return;
    }
    // Reached when no row matched. A letter missing from the list is a failure, even when it was
    // only to be unticked.
    Fail("the drive list has no row " + robot::Quote(root));
}

// --- copy page -------------------------------------------------------------------

Window WaitForCopyPage(const robot::Process& setup)
{
    // The extraction dialog has the same bar and buttons; it is long gone here.
    return robot::WaitForDialog(setup, kCopyBack, kPageTimeout, "copy page");
}

void CheckCopyPage(const Window& page, const PageTexts& texts)
{
    log::Step("check the copy page");
    ExpectEq("caption", texts.Text(L"COPY_FILE", kCopyTextCapacity), page.Text());
    // All three buttons stay disabled while the copy runs, so the page can be left early only by
    // its close box.
    for (int id : {kCopyBack, kCopyNext, kCopyCancel})
        ExpectEnabled(page, id, false);
    // The blank belongs to the prefix, so the number starts right behind it.
    const std::wstring prefix = texts.Text(L"Processing_completed", kCopyTextCapacity) + L" ";
    Window bar = page.RequireItem(kCopyProgress, "copy page");
    // Counting means several percentages, each higher than the last: a bar
    // that shows one value and stays, or goes back, does not count.
    std::vector<int> seen;
    // Lists the percentages seen so far, as in " 1% 2% 5%", or " none"; used both in the failure
    // and in the final log line.
    auto describeSeen = [&] {
        std::string values = seen.empty() ? " none" : "";
        for (int percent : seen)
            values.append(" ").append(std::to_string(percent)).append("%");
        return values;
    };
    robot::WaitUntil(5s, "the bar to count", [&] {
        std::wstring shown;
        // The page closes by itself, so its bar can vanish between two looks. An error while the
        // bar still exists is a real one and is passed on; otherwise the report says how far the
        // count had come.
        try {
            shown = bar.Text();
        } catch (const robot::Failure&) {
            if (bar.Exists())
                throw;
            Fail("the copy page closed before the robot saw its bar count to " + std::to_string(kCountingValues) +
                 " different values; it showed" + describeSeen());
        }
        // No text yet means that the bar has not counted, so the wait continues.
        if (shown.empty())
            return false;
        // For "37%" the scan reads one value and returns 1. It would also return 1 for a bare
        // "37", which is why the closing percent sign is tested separately; text behind the sign
        // makes it return 2.
        int percent = -1;
        wchar_t rest = 0;
        ExpectTrue(shown.starts_with(prefix) &&
                       swscanf(shown.c_str() + prefix.size(), L"%d%%%lc", &percent, &rest) == 1 &&
                       shown.ends_with(L"%") && percent >= 0 && percent <= 100,
                   "the bar text " + robot::Quote(prefix) + " followed by a percentage", robot::Quote(shown));
        // A repeated value is ignored and only a higher one is added, so `seen` always rises. The
        // readings 0, 1, 1, 2, 3 fill it with four values, and the wait ends at 3.
        if (seen.empty() || percent > seen.back())
            seen.push_back(percent);
        // After the step above the last entry is at least `percent`, unless the bar went back.
        if (percent < seen.back())
            Fail("the copy page's bar went back from " + std::to_string(seen.back()) + "% to " +
                 std::to_string(percent) + "%");
        return seen.size() >= kCountingValues;
    });
    log::Ok("the bar counts:" + describeSeen());
}

void WaitForCopyPageToClose(const Window& page)
{
    log::Step("wait for the copy page to run its 200 ticks and close");
    // Nothing is pressed here: the page must disappear on its own once its ticks are over.
    robot::WaitUntil(kCopyTimeout, "the copy page to close by itself", [&] { return !page.Visible(); });
}

void LeaveOnCopyPage(Context& context, const robot::Process& setup, const Window& page, const std::string& shotName)
{
    log::Step("press the copy page's close box");
    // The close command is posted because the program answers it with a message box, which the
    // robot must be free to find and answer.
    robot::PostCloseCommand(page);
    Window box = robot::WaitForMessageBox(setup, kPageTimeout);
    // The question and its caption are compared with fixed English texts and not with the catalog,
    // so they are expected to be the same in every language.
    ExpectEq("question", L"Setup isn't complete,are you sure exit setup program?", robot::MessageBoxText(box));
    ExpectEq("question caption", L"Warning", box.Text());
    // Cancel must be offered although this step does not use it, for without it the user could not
    // stay in setup.
    ExpectTrue(static_cast<bool>(box.Item(IDCANCEL)), "the question has a Cancel button", box.Describe());
    context.Shots().Take(box, shotName);
    log::Step("answer OK: leave setup");
    // Returns once the box is answered and does not wait for the process to end; a caller that
    // relies on the end must wait for it.
    robot::AnswerMessageBox(box, IDOK);
}

// --- finish page -------------------------------------------------------------------

Window WaitForFinishPage(const robot::Process& setup)
{
    return robot::WaitForDialog(setup, kFinishRun, kPageTimeout, "finish page");
}

namespace {

// The finish page's two check boxes per product: "Run" (the program to start
// after Finish) and "Register" (the browser control's registration), each
// shown and ticked with its catalog text, or hidden and unticked. "Register"
// is never the user's to untick.
struct FinishBoxes {
    // Catalog key of the text on the page's group box, which differs for each product.
    const wchar_t* successKey;
    const wchar_t* runKey; // nullptr: no program to run
    // True when the "Register" box is shown; it is then ticked and disabled as well.
    bool registers;
};

FinishBoxes FinishBoxesOf(Product product)
{
    switch (product) {
    case Product::Recorder:
        return {L"Install_DVR_success", L"Run_DVR", true};
    case Product::Client:
        return {L"Install_client_success", L"Run_client", false};
    case Product::BrowserControl:
        return {L"Install_IE_success", nullptr, true};
    }
    // Nothing is returned after this line, so Fail has to leave the function by throwing.
    Fail("no such product");
}

// A finish page check box: shown, enabled as given and ticked; or hidden and
// unticked.
void ExpectFinishBox(const Window& page, int id, bool shown, bool enabled)
{
    ExpectShown(page, id, shown);
    if (shown)
        ExpectEnabled(page, id, enabled);
    // The tick follows `shown`: a visible box starts ticked and a hidden one must not be.
    ExpectTicked(page, id, shown);
}

} // namespace

void CheckFinishPage(const Window& page, const PageTexts& texts, Product product)
{
    log::Step("check the finish page");
    auto text = [&](const wchar_t* key) { return texts.Text(key, kFinishTextCapacity); };
    ExpectEq("caption", text(L"Setup_finish"), page.Text());
    ExpectWizardButtons(page, kFinishBack, texts, kFinishTextCapacity, L"Finish");
    // With Back and Next disabled, the button with the id IDCANCEL, labelled "Finish" here, is the
    // one wizard button left to press.
    ExpectEnabled(page, kFinishBack, false);
    ExpectEnabled(page, IDOK, false);
    const FinishBoxes boxes = FinishBoxesOf(product);
    ExpectItemText(page, kFinishGroup, text(boxes.successKey));
    // The text of a box is checked only where the product uses it; a hidden box may hold anything.
    if (boxes.runKey)
        ExpectItemText(page, kFinishRun, text(boxes.runKey));
    if (boxes.registers)
        ExpectItemText(page, kFinishRegister, text(L"Register_IE"));
    // The "Run" box can be unticked by the user, the "Register" box cannot, hence the different
    // last arguments.
    ExpectFinishBox(page, kFinishRun, boxes.runKey != nullptr, true);
    ExpectFinishBox(page, kFinishRegister, boxes.registers, false);
}

Window PressFinish(const robot::Process& setup, const Window& page)
{
    // Finish carries the id IDCANCEL, so on this page it completes the installation and does not
    // abandon it.
    Press(page, IDCANCEL, "Finish");
    robot::WaitUntil(kPageTimeout, "the finish page to close", [&] { return !page.Visible(); });
    // The menu is looked up again, by its recorder button, whichever product was installed.
    // Waiting for the finish page to close first keeps the two windows from being mixed up.
    Window menu = robot::WaitForDialog(setup, setup::kInstallRecorder, kPageTimeout, "main menu after the install");
    ExpectTrue(menu.Visible(), "the main menu shown again", menu.Describe());
    // A message box after Finish, such as a list of files that were not installed, would come up
    // beside the menu; the settling time gives it the chance to appear and fail the step.
    robot::ExpectStandsAlone(setup, menu, kAloneSettle, "the main menu after Finish");
    return menu;
}

// --- a whole install ---------------------------------------------------------

Window RunInstall(Context& context, const SetupOnMenu& running, const PageTexts& texts, Product product,
                  const InstallChoices& choices)
{
    PressInstall(running, product);

    Window dir = WaitForDirPage(*running.setup);
    // `choices.pal` is the format expected to be preselected. RunInstall does not click it; a
    // journey that wants the other one has to use the single steps and ChooseVideoFormat.
    CheckDirPage(dir, texts, product, choices.pal, running.menu);
    context.Shots().Take(dir, "destination-page");
    Press(dir, IDOK, "Next");

    // Only the recorder has a page for the record drives; the others go straight on to the copy.
    if (product == Product::Recorder) {
        Window record = WaitForRecordPage(*running.setup);
        CheckRecordPage(record, texts, choices.listedDrives);
        for (wchar_t letter : choices.untickedDrives)
            SetDriveTicked(record, letter, false);
        context.Shots().Take(record, "record-page");
        Press(record, IDOK, "Next");
    }

    Window copy = WaitForCopyPage(*running.setup);
    // Must follow the wait at once: the page lives for little more than its ticks, and the check
    // needs several different percentages from it. The picture is taken after the count for the
    // same reason.
    CheckCopyPage(copy, texts);
    context.Shots().Take(copy, "copy-page");
    WaitForCopyPageToClose(copy);

    Window finish = WaitForFinishPage(*running.setup);
    CheckFinishPage(finish, texts, product);
    context.Shots().Take(finish, "finish-page");
    return PressFinish(*running.setup, finish);
}

// Goes through the recorder's pages with the drives left as preselected and returns when the copy
// page has closed. The copy page's contents are not checked, and whatever comes up next, the
// finish page or a message, is left to the caller.
void RecorderPagesToTheCopy(const SetupOnMenu& running, const PageTexts& texts, bool pal)
{
    PressInstall(running, Product::Recorder);
    Window dir = WaitForDirPage(*running.setup);
    CheckDirPage(dir, texts, Product::Recorder, pal, running.menu);
    Press(dir, IDOK, "Next");
    Window record = WaitForRecordPage(*running.setup);
    Press(record, IDOK, "Next");
    Window copy = WaitForCopyPage(*running.setup);
    WaitForCopyPageToClose(copy);
}

std::wstring NotInstalledText(const PageTexts& texts, const std::vector<std::wstring>& files)
{
    constexpr size_t kLineCapacity = 256;
    constexpr size_t kNamed = 10;
    // Builds the whole message: the opening text and a blank line, one file per line, then a blank
    // line and the closing text.
    std::wstring text = texts.Text(L"Files_not_installed", kLineCapacity) + L"\n\n";
    for (size_t i = 0; i < files.size() && i < kNamed; ++i)
        text += files[i] + L"\n";
    // Twelve files give ten names and a line with the number 2; exactly ten give ten names and no
    // such line.
    if (files.size() > kNamed) {
        // This line has a smaller buffer than the opening and closing texts, and it is cut before
        // the number goes in.
        std::wstring more = texts.Text(L"Files_more", 64);
        const size_t at = more.find(L"%d");
        // Only the first "%d" is replaced. A text without one, for instance because it was cut
        // off, is used unchanged.
        if (at != std::wstring::npos)
            more.replace(at, 2, std::to_wstring(files.size() - kNamed));
        text += more + L"\n";
    }
    return text + L"\n" + texts.Text(L"Files_not_installed_end", kLineCapacity);
}

} // namespace journeys::install
