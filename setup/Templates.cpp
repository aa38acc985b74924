#include "setup/Templates.h"

#include "setup/resource.h"
#include "ui/AboutBoxTemplate.h"

using ui::ControlKind;
using ui::ControlTemplate;
using ui::DialogTemplate;
using ui::kNoId;

namespace {

constexpr auto kAboutControls = ui::AboutBoxControls(L"Setup Version 1.0", IDR_MAINFRAME);

// The side picture of the extraction and language dialogs and of every
// wizard page.
constexpr ControlTemplate kSidePictureControl{ControlKind::Bitmap, kNoId, L"", {9, 8, 64, 156}, 0, IDB_SIDE_PICTURE};

constexpr ControlTemplate kExtractControls[] = {
    {ControlKind::ProgressBar, IDC_EXTRACT_PROGRESS, L"", {99, 70, 133, 15}},
    kSidePictureControl,
    {ControlKind::GroupBox, kNoId, L"", {81, 4, 153, 140}},
    // The three buttons stay below the frame, clear of the picture (which ends
    // at 73): a little narrower than the pages' buttons, for a narrower dialog.
    {ControlKind::PushButton, IDC_WIZARD_BACK, L"< Back", {81, 150, 46, 14}, ui::kDisabled},
    {ControlKind::PushButton, IDC_WIZARD_NEXT, L"Next >", {127, 150, 46, 14}, ui::kDisabled},
    {ControlKind::PushButton, IDC_WIZARD_CANCEL, L"Cancel", {188, 150, 46, 14}, ui::kDisabled},
};

constexpr ControlTemplate kLanguageControls[] = {
    {ControlKind::GroupBox, IDC_LANGUAGE_GROUP, L"Please select the language of setup wizard ", {81, 8, 153, 48}},
    {ControlKind::DefPushButton, IDC_NEXT, L"Next >", {176, 150, 58, 14}},
    {ControlKind::DropDownList, IDC_LANGUAGE, L"", {91, 26, 133, 80}},
    kSidePictureControl,
};

// The hidden controls at the end are never shown; the user cannot reach them.
constexpr ControlTemplate kSetupControls[] = {
    {ControlKind::PushButton, IDC_INSTALL_DRIVER, L"Install driver", {98, 10, 136, 35}},
    {ControlKind::DefPushButton, IDC_INSTALL_DVR, L"Install DVR", {98, 51, 136, 35}},
    {ControlKind::PushButton, IDC_INSTALL_CLIENT, L"Install Client", {98, 92, 136, 35}},
    {ControlKind::PushButton, IDC_INSTALL_IE_CONTROL, L"Install IE control", {98, 133, 136, 35}},
    {ControlKind::Bitmap, kNoId, L"", {9, 8, 82, 161}, 0, IDB_MENU},
    {ControlKind::PushButton, IDC_EXIT, L"Exit", {54, 125, 6, 35}, ui::kHidden | ui::kDisabled},
    {ControlKind::DefPushButton, 1, L"Next >", {30, 100, 43, 14}, ui::kHidden},
    {ControlKind::PushButton, 2, L"Cancel", {27, 117, 43, 14}, ui::kHidden},
    {ControlKind::GroupBox, kNoId, L"choose one ", {46, 143, 20, 10}, ui::kHidden},
    {ControlKind::AutoRadioButton, IDC_CHOICE_DVR, L" dvr", {19, 46, 63, 10}, ui::kHidden | ui::kGroup},
    {ControlKind::AutoRadioButton, IDC_CHOICE_CLIENT, L" Lumaris client", {41, 154, 13, 10}, ui::kHidden},
};

// The wizard pages are wider than the dialogs above (267 x 169) and keep the
// same side picture. Their content sits in the frame right of the picture;
// their buttons line up along its bottom edge, right of the picture too.
constexpr ui::Rect kPageFrame{81, 4, 177, 140};
constexpr ui::Rect kPageBack{94, 150, 50, 14};
constexpr ui::Rect kPageNext{144, 150, 50, 14};
constexpr ui::Rect kPageCancel{208, 150, 50, 14};
// "Next >" and "Cancel" of the pages the user may leave by them.
constexpr ControlTemplate kPageNextButton{ControlKind::DefPushButton, 1, L"Next >", kPageNext};
constexpr ControlTemplate kPageCancelButton{ControlKind::PushButton, 2, L"Cancel", kPageCancel};

constexpr ControlTemplate kDirControls[] = {
    {ControlKind::GroupBox, IDC_VIDEO_FORMAT_GROUP, L"Please select video format", {81, 4, 177, 44}},
    {ControlKind::AutoRadioButton, IDC_PAL, L" PAL", {97, 24, 60, 10}, ui::kGroup},
    {ControlKind::AutoRadioButton, IDC_NTSC, L" NTSC", {167, 24, 60, 10}},
    {ControlKind::GroupBox, IDC_DESTINATION_GROUP, L"Destination folder", {81, 56, 177, 60}, ui::kGroup},
    {ControlKind::Edit, IDC_DESTINATION, L"", {91, 72, 157, 13}, ui::kReadOnly},
    {ControlKind::PushButton, IDC_BROWSE, L"Browse", {198, 93, 50, 14}},
    {ControlKind::PushButton, IDC_DIR_BACK, L"< Back", kPageBack},
    kPageNextButton,
    kPageCancelButton,
    kSidePictureControl,
};

constexpr ControlTemplate kRecordControls[] = {
    {ControlKind::GroupBox, IDC_RECORD_GROUP, L"Please select the record driver", kPageFrame},
    // As wide as the frame allows: the three columns need 296 pixels.
    {ControlKind::ListView, IDC_DRIVE_LIST, L"", {84, 18, 172, 96}},
    {ControlKind::Text, IDC_RECORD_NOTE, L"Note: Must select one driver!", {86, 120, 168, 20}},
    {ControlKind::PushButton, IDC_PAGE_BACK, L"< Back", kPageBack},
    kPageNextButton,
    kPageCancelButton,
    kSidePictureControl,
};

// No button carries IDCANCEL: the close box is the only way to ask to leave.
constexpr ControlTemplate kCopyControls[] = {
    {ControlKind::ProgressBar, IDC_COPY_PROGRESS, L"", {100, 67, 155, 14}},
    kSidePictureControl,
    {ControlKind::GroupBox, kNoId, L"", kPageFrame},
    {ControlKind::PushButton, IDC_WIZARD_BACK, L"< Back", kPageBack, ui::kDisabled},
    {ControlKind::PushButton, IDC_WIZARD_NEXT, L"Next >", kPageNext, ui::kDisabled},
    {ControlKind::PushButton, IDC_WIZARD_CANCEL, L"Cancel", kPageCancel, ui::kDisabled},
};

constexpr ControlTemplate kFinishControls[] = {
    {ControlKind::GroupBox, IDC_FINISH_TITLE, L"Install DVR success", kPageFrame},
    {ControlKind::AutoCheckBox, IDC_RUN, L" Run DVR", {97, 40, 150, 10}},
    {ControlKind::AutoCheckBox, IDC_REGISTER, L" Register IE control", {97, 60, 150, 10}},
    {ControlKind::PushButton, IDC_PAGE_BACK, L"< Back", kPageBack, ui::kDisabled},
    {ControlKind::PushButton, 1, L"Next >", kPageNext, ui::kDisabled},
    {ControlKind::DefPushButton, 2, L"Finish", kPageCancel},
    kSidePictureControl,
};

} // namespace

const DialogTemplate kAboutTemplate = ui::AboutBoxTemplate(IDD_ABOUTBOX, L"About Setup", kAboutControls);

const DialogTemplate kExtractTemplate{
    IDD_EXTRACT, L"Extract file", {0, 0, 243, 172}, ui::kTitleBar | ui::kSystemMenu | ui::kCentered, kExtractControls};

// The language dialog has no caption of its own: it takes one from the catalog.
const DialogTemplate kLanguageTemplate{
    IDD_LANGUAGE, L"", {0, 0, 243, 172}, ui::kTitleBar | ui::kSystemMenu | ui::kCentered, kLanguageControls};

const DialogTemplate kSetupTemplate{IDD_SETUP_DIALOG,
                                    L"Setup",
                                    {0, 0, 243, 176},
                                    ui::kTitleBar | ui::kSystemMenu | ui::kMinimizeBox | ui::kCentered,
                                    kSetupControls};

// The destination page takes its caption from the catalog.
const DialogTemplate kDirTemplate{
    IDD_DIR, L"", {0, 0, 267, 169}, ui::kTitleBar | ui::kSystemMenu | ui::kCentered, kDirControls};

// The record page is the one page not centred: it opens at the top left of
// the (hidden) main menu.
const DialogTemplate kRecordTemplate{
    IDD_RECORD, L"Record driver", {0, 0, 267, 169}, ui::kTitleBar | ui::kSystemMenu, kRecordControls};

const DialogTemplate kCopyTemplate{
    IDD_COPY, L"Copy file", {0, 0, 267, 169}, ui::kTitleBar | ui::kSystemMenu | ui::kCentered, kCopyControls};

const DialogTemplate kFinishTemplate{
    IDD_FINISH, L"Finish", {0, 0, 267, 169}, ui::kTitleBar | ui::kSystemMenu | ui::kCentered, kFinishControls};

std::wstring_view LoadStringResource(int id)
{
    static constexpr ui::StringResource kStrings[] = {
        {IDS_ABOUTBOX, L"&About setup..."},
    };
    return ui::FindStringResource(kStrings, id);
}
