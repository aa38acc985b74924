#include "uninstall/Templates.h"

#include "uninstall/resource.h"
#include "ui/AboutBoxTemplate.h"

namespace uninstall {

using ui::ControlKind;
using ui::ControlTemplate;
using ui::DialogTemplate;
using ui::kNoId;

namespace {

constexpr auto kAboutControls = ui::AboutBoxControls(L"uninstall Version 1.0", IDR_MAINFRAME);

// The side picture and the frame beside it, shared by the main and the finish
// dialog so that the finish dialog takes the main dialog's place seamlessly.
// The picture is 140 x 271 pixels: its place at 96 DPI with Tahoma 9.
constexpr ui::Rect kSidePicture{7, 7, 80, 155};
constexpr ui::Rect kFrame{95, 3, 156, 138};

// "Cancel" carries the OK command: the program's only way out that is not the
// removal ends the dialog through OnOK.
constexpr ControlTemplate kUninstallControls[] = {
    {ControlKind::CenteredText, IDC_UNINSTALL_TITLE, L"Uninstall DVR", {103, 67, 140, 10}},
    {ControlKind::PushButton, IDC_UNINSTALL, L"Uninstall", {143, 148, 52, 14}},
    {ControlKind::PushButton, 1, L"Cancel", {199, 148, 52, 14}},
    {ControlKind::Bitmap, kNoId, L"", kSidePicture, 0, IDB_SIDE_PICTURE},
    {ControlKind::GroupBox, kNoId, L"", kFrame},
};

constexpr ControlTemplate kProgressControls[] = {
    {ControlKind::ProgressBar, IDC_PROGRESS, L"", {9, 18, 173, 15}},
    {ControlKind::Text, IDC_DELETING, L"Deleting DVR files ...", {9, 4, 173, 8}},
};

// The check box is never shown: nothing in the program offers to delete the
// installation folder.
constexpr ControlTemplate kFinishControls[] = {
    {ControlKind::DefPushButton, 1, L"Finish", {200, 148, 52, 14}},
    {ControlKind::Bitmap, kNoId, L"", kSidePicture, 0, IDB_SIDE_PICTURE},
    {ControlKind::GroupBox, IDC_FINISH_FRAME, L"", {95, 3, 157, 138}},
    {ControlKind::AutoCheckBox, IDC_DELETE_FOLDER, L" Delete quillon floder", {107, 120, 137, 10}, ui::kHidden},
    {ControlKind::Text, IDC_RESULT, L"Static", {107, 67, 137, 10}},
};

} // namespace

const DialogTemplate kAboutTemplate = ui::AboutBoxTemplate(IDD_ABOUTBOX, L"About uninstall", kAboutControls);

const DialogTemplate kUninstallTemplate{IDD_UNINSTALL_DIALOG,
                                        L"Uninstall",
                                        {0, 0, 258, 169},
                                        ui::kTitleBar | ui::kSystemMenu | ui::kMinimizeBox | ui::kCentered,
                                        kUninstallControls};

// No caption: the bar and its line of text are all there is, and nothing to press.
const DialogTemplate kProgressTemplate{IDD_PROGRESS, L"", {0, 0, 191, 45}, ui::kCentered, kProgressControls};

const DialogTemplate kFinishTemplate{
    IDD_FINISH, L"Finish", {0, 0, 259, 169}, ui::kTitleBar | ui::kSystemMenu | ui::kCentered, kFinishControls};

std::wstring_view LoadStringResource(int id)
{
    static constexpr ui::StringResource kStrings[] = {
        {IDS_ABOUTBOX, L"&About uninstall..."},
    };
    return ui::FindStringResource(kStrings, id);
}

} // namespace uninstall
