/*
 * Takes setup.exe from its start through the language dialog and the extraction dialog to the main
 * menu, and closes it there. A language index from 0 to 3 ties the steps together: it selects the
 * list entry, the catalog section and the screenshot name. Expected texts are read from the
 * catalogs "version" and "info" at run time, not written down here. The order matters, because the
 * main menu's expectations can only be built once the payload is unpacked; NextToMainMenu keeps
 * that order.
 */
#include "journeys/SetupSteps.h"

#include <array>

#include "journeys/PayloadSteps.h"
#include "robot/Files.h"

namespace journeys::setup {

namespace {

// The language dialog reads each text into a buffer of 64 characters.
constexpr size_t kLanguageTextCapacity = 64;

// Unpacking the payload: at least one 200-tick cycle of the extraction
// dialog (2 to 3 s), plus the archive itself.
constexpr robot::Duration kUnpackTimeout = 60s;

// The extraction dialog's caption and bar text capacities.
constexpr size_t kExtractCaptionCapacity = 32;
constexpr size_t kExtractInfoCapacity = 64;
// The main menu's texts, version texts and assembled button labels.
constexpr size_t kMenuTextCapacity = 64;
constexpr size_t kVersionCapacity = 16;
constexpr size_t kMenuLabelCapacity = 64;

// In the order of the dialog's list. Each name serves twice: as a section of the "version" catalog
// and as the key of that language's list entry inside every section.
const std::array<const wchar_t*, kLanguageCount> kNames = {L"English", L"Portuguese", L"Simplified Chinese",
                                                           L"Traditional Chinese"};
const std::array<const char*, kLanguageCount> kSlugs = {"english", "portuguese", "simplified-chinese",
                                                        "traditional-chinese"};
// Sections of the payload catalog "info", by language index.
const std::array<const wchar_t*, kLanguageCount> kInfoSections = {L"english", L"portuguese", L"simplified",
                                                                  L"traditional"};

// Opened from the distributed file on each call, so the checks follow the texts that are shipped
// with setup.exe.
robot::Catalog VersionCatalog(Context& context) { return robot::Catalog(context.DistFile(L"version")); }

} // namespace

// An index outside the table throws std::out_of_range; a negative one does too, as the cast turns
// it into a huge number.
std::wstring LanguageName(int index) { return kNames.at(static_cast<size_t>(index)); }
std::string LanguageSlug(int index) { return kSlugs.at(static_cast<size_t>(index)); }

// Maps a system language id to the list index expected to be preselected: 2070 gives 1,
// Portuguese, while 3076 falls through to 0, English.
int PreselectedLanguage(LANGID systemLanguage)
{
    switch (systemLanguage) {
    case 1028: // Chinese (Taiwan)
        return 3;
    case 1046: // Portuguese (Brazil)
    case 2070: // Portuguese (Portugal)
        return 1;
    case 2052: // Chinese (PRC)
    case 4100: // Chinese (Singapore)
        return 2;
    default: // Chinese (Hong Kong) 3076 included
        return 0;
    }
}

// The language of the system, not that of the user, which may differ.
LANGID SystemLanguage() { return GetSystemDefaultLangID(); }

// Meant to run before setup.exe is started: in a session with another language the preselection
// checks would fail for a reason that has nothing to do with the program.
void RequireSystemLanguage(LANGID expected, const std::string& why)
{
    LANGID actual = SystemLanguage();
    if (actual != expected)
        Fail("this journey needs system default language " + std::to_string(expected) + " (" + why +
             "), the session has " + std::to_string(actual) + ": run it with the matching LC_ALL");
    log::Info("system default language id " + std::to_string(actual));
}

// --- language dialog ---------------------------------------------------------

robot::Process& StartSetup(Context& context)
{
    log::Step("start setup.exe");
    return context.Start(context.DistFile(L"setup.exe"));
}

Window WaitForLanguageDialog(const robot::Process& setup)
{
    log::Step("wait for the language dialog");
    // The dialog is recognised by its Next button, the control id passed here.
    return robot::WaitForDialog(setup, kLanguageNext, kStartTimeout, "language dialog");
}

void CheckLanguageDialog(Context& context, const Window& dialog, int expectedIndex)
{
    std::wstring section = LanguageName(expectedIndex);
    log::Step("check the language dialog in " + robot::Utf8(section));
    robot::Catalog catalog = VersionCatalog(context);
    // Reads with the dialog's own buffer size, so that a long text is expected within the same
    // limit as the one shown.
    auto expected = [&](const wchar_t* key) { return catalog.Text(section, key, kLanguageTextCapacity); };

    ExpectTrue(dialog.Visible(), "the language dialog shown", dialog.Describe());
    Window combo = dialog.RequireItem(kLanguageList, "language dialog");
    ExpectEq("language list entries", kLanguageCount, robot::ComboCount(combo));
    ExpectEq("language list selection", expectedIndex, robot::ComboSelection(combo));
    ExpectEq("caption", expected(L"Setup"), dialog.Text());
    ExpectEq("group box 1056", expected(L"Select_language"),
             dialog.RequireItem(kLanguageGroup, "language dialog").Text());
    ExpectEq("button 1055", expected(L"Next"), dialog.RequireItem(kLanguageNext, "language dialog").Text());
    // The entries are translated too: with Portuguese selected, entry 2 is the text of the key
    // "Simplified Chinese" in the section "Portuguese".
    for (int i = 0; i < kLanguageCount; ++i)
        ExpectEq("list entry " + std::to_string(i), expected(kNames[static_cast<size_t>(i)]),
                 robot::ComboItemText(combo, i));
}

void SelectLanguage(Context& context, const Window& dialog, int index)
{
    log::Step("choose " + robot::Utf8(LanguageName(index)));
    robot::ComboSelect(dialog, kLanguageList, index);
    // A selection must re-label the whole dialog, so everything is checked again, not just the
    // list.
    CheckLanguageDialog(context, dialog, index);
}

void CheckEnterAndEscapeIgnored(const robot::Process& setup, const Window& dialog)
{
    log::Step("type Enter and Escape into the language dialog");
    Window combo = dialog.RequireItem(kLanguageList, "language dialog");
    // Selection and caption are noted before the keys are posted, to be compared once they have
    // been handled.
    int selection = robot::ComboSelection(combo);
    std::wstring caption = dialog.Text();

    // The keys go to the dialog and the marker to its list; both windows share one thread's
    // message queue, so the marker comes out last.
    robot::PostKey(dialog, VK_RETURN);
    robot::PostKey(dialog, VK_ESCAPE);
    // Only a key the program has taken off its queue proves anything: wait for
    // a marker posted behind the keys, then give whatever the keys might have
    // set off (a dialog ending, another one opening) time to show.
    robot::WaitForPostedMessages(combo, 10s);
    robot::Sleep(500ms);

    ExpectTrue(setup.Running(), "setup.exe still running after Enter and Escape", "it ended");
    ExpectTrue(dialog.Exists(), "the language dialog still existing after Enter and Escape", "it was destroyed");
    ExpectTrue(dialog.Visible(), "the language dialog still shown after Enter and Escape", dialog.Describe());
    // Enter could have acted as Next, so the main menu is looked for by one of its own buttons; an
    // empty result is the good case.
    Window menu = robot::FindDialog(setup.Id(), kInstallRecorder);
    ExpectTrue(!menu, "no main menu after Enter and Escape", menu.Describe());
    ExpectEq("language list selection", selection, robot::ComboSelection(combo));
    ExpectEq("caption", caption, dialog.Text());
}

void PressNext(const Window& languageDialog)
{
    log::Step("press Next");
    robot::ClickPosted(languageDialog, kLanguageNext);
}

// --- payload -------------------------------------------------------------------

Window WaitForExtractDialog(const robot::Process& setup)
{
    return robot::WaitForDialog(setup, kExtractProgress, kStartTimeout, "extraction dialog");
}

void CheckExtractDialog(Context& context, const Window& dialog, int language)
{
    std::wstring section = LanguageName(language);
    log::Step("check the extraction dialog in " + robot::Utf8(section));
    robot::Catalog catalog = VersionCatalog(context);
    ExpectEq("caption", catalog.Text(section, L"Extract_file", kExtractCaptionCapacity), dialog.Text());
    // The buttons must be present but disabled: a missing one fails in RequireItem, an enabled one
    // in the check after it.
    for (int id : {kExtractBack, kExtractNext, kExtractCancel}) {
        Window button = dialog.RequireItem(id, "extraction dialog");
        ExpectTrue(!button.Enabled(), "button " + std::to_string(id) + " disabled", button.Describe());
    }
    // The bar gets its text on the first timer tick.
    Window bar = dialog.RequireItem(kExtractProgress, "extraction dialog");
    std::wstring info = catalog.Text(section, L"Extract_info", kExtractInfoCapacity);
    // The wait also ends when the bar is gone, so a dialog that closes early is judged by the
    // comparison below at once instead of after 5 s.
    robot::WaitUntil(5s, "the progress bar to show " + robot::Quote(info),
                     [&] { return !bar.Exists() || bar.Text() == info; });
    ExpectEq("progress bar text", info, bar.Text());
}

// --- main menu ---------------------------------------------------------------

std::wstring InfoSection(int language) { return kInfoSections.at(static_cast<size_t>(language)); }

// The folder's path has to end in a backslash, as the file name is simply appended.
robot::Catalog StagedInfo() { return robot::Catalog(robot::StagedPayloadFolder() + L"info"); }

// Call it only after unpacking, since it first reads the language stamp in the unpacked "info".
// The texts themselves come from the staged catalog, so a badly unpacked file cannot supply its
// own expected values.
MainMenuTexts ExpectedMainMenu(Context&, int language)
{
    robot::Catalog unpacked(robot::PayloadFolder() + L"info");
    // A missing stamp reads as -1, which is no language index and therefore fails.
    ExpectEq("language stamped into the unpacked catalog", language, unpacked.Number(L"version", L"language", -1));

    const robot::Catalog info = StagedInfo();
    const std::wstring section = InfoSection(language);
    log::Info("main menu texts from section " + robot::Quote(section) + " of " + robot::Quote(info.Path()));
    auto text = [&](const wchar_t* key) { return info.Text(section, key, kMenuTextCapacity); };
    // May exceed the label buffer; CheckMainMenu knows.
    auto label = [&](const wchar_t* key, const wchar_t* versionKey) {
        return text(key) + L" " + info.Text(L"version", versionKey, kVersionCapacity);
    };
    // Filled by position: all five are strings, so swapping two would still compile and only show
    // up as wrong button texts.
    return {text(L"Setup"), text(L"DRIVER_APP"), label(L"Install_dvr", L"dvr version"),
            label(L"Install_client", L"client version"), label(L"Install_IE_Control", L"IEControl version")};
}

Window WaitForMainMenu(const robot::Process& setup, const Window& languageDialog)
{
    // This timeout is longer than for the other dialogs because the whole unpacking lies within
    // it.
    Window menu = robot::WaitForDialog(setup, kInstallRecorder, kUnpackTimeout, "main menu");
    // The language dialog must be hidden but not destroyed, hence one check for existence and
    // another for visibility.
    ExpectTrue(languageDialog.Exists(), "the language dialog still existing behind the main menu", "it was destroyed");
    ExpectTrue(!languageDialog.Visible(), "the language dialog hidden", languageDialog.Describe());
    return menu;
}

void CheckMainMenu(const Window& menu, const MainMenuTexts& texts)
{
    log::Step("check the main menu");
    ExpectTrue(menu.Visible(), "the main menu shown", menu.Describe());
    ExpectEq("main menu caption", texts.caption, menu.Text());

    struct Shown {
        int id;
        const std::wstring& text;
    };
    for (const Shown& button :
         {Shown{kInstallDriver, texts.installDriver}, Shown{kInstallRecorder, texts.installRecorder},
          Shown{kInstallClient, texts.installClient}, Shown{kInstallBrowserControl, texts.installBrowserControl}}) {
        Window item = menu.RequireItem(button.id, "main menu");
        std::string name = "button " + std::to_string(button.id);
        ExpectTrue(item.Visible(), name + " shown", item.Describe());
        ExpectTrue(item.Enabled(), name + " enabled", item.Describe());
        std::wstring shown = item.Text();
        // One place of the buffer is for the terminating null: a label of 63 characters must
        // appear whole, while one of 64 may show at most its first 63.
        if (button.text.size() < kMenuLabelCapacity) {
            ExpectEq(name, button.text, shown);
        } else {
            // A label longer than its buffer may be cut in any way; it must still
            // be the start of the text.
            ExpectTrue(shown.size() < kMenuLabelCapacity && button.text.starts_with(shown),
                       name + " a beginning of " + robot::Quote(button.text), robot::Quote(shown));
        }
    }
    for (int id : {kMenuExit, kMenuOk, kMenuCancel, kChoiceRecorder, kChoiceClient}) {
        Window item = menu.RequireItem(id, "main menu");
        // Reads the control's own style bit, which does not depend on whether the menu around it
        // is visible.
        ExpectTrue(!item.HasStyle(WS_VISIBLE), "control " + std::to_string(id) + " present and hidden",
                   item.Describe());
    }
    Window exitButton = menu.RequireItem(kMenuExit, "main menu");
    ExpectTrue(!exitButton.Enabled(), "control 1016 disabled", exitButton.Describe());
}

void CloseMainMenu(const robot::Process& setup, const Window& menu)
{
    log::Step("close the main menu with the title-bar close button");
    robot::PostCloseCommand(menu);
    // Waits for the process and not just the window, so clean-up done before exit is over when
    // this returns.
    DWORD code = setup.WaitForExit(kEndTimeout);
    ExpectEq("exit code of setup.exe", 0, static_cast<long>(code));
}

Window NextToMainMenu(Context& context, const robot::Process& setup, const Window& languageDialog, int language)
{
    PressNext(languageDialog);
    // The extraction dialog closes by itself, so its check and screenshot follow immediately, with
    // nothing slow in between.
    Window extract = WaitForExtractDialog(setup);
    CheckExtractDialog(context, extract, language);
    context.Shots().Take(extract, "extract");
    Window menu = WaitForMainMenu(setup, languageDialog);
    CheckMainMenu(menu, ExpectedMainMenu(context, language));
    context.Shots().Take(menu, "main-menu");
    // Compared while the menu is still open, because setup.exe removes the unpacked payload when
    // it ends.
    payload::CheckUnpackedAsStaged(language);
    return menu;
}

} // namespace journeys::setup
