// Windows of the program under test, seen from outside its process.
//
// Dialogs are found by what they contain (a control id) and by the process
// that owns them, never by their caption: captions are translated. Texts are
// read with WM_GETTEXT and CB_GETLBTEXT, which Windows (and Wine) marshal
// across processes. Every message sent to another process goes through
// SendMessageTimeout, so a hung program fails the journey instead of hanging it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "Process.h"
#include "Wait.h"

namespace robot {

// The class of dialog boxes, message boxes included.
inline constexpr wchar_t kDialogClass[] = L"#32770";
// The static control that holds a message box's text, and its icon.
inline constexpr int kMessageBoxTextId = 65535;
inline constexpr int kMessageBoxIconIdWine = 1088;
inline constexpr int kMessageBoxIconIdWindows = 20;

class Window {
public:
    Window() = default;
    explicit Window(HWND handle) : handle_(handle) {}

    HWND Handle() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }

    bool Exists() const;
    bool Visible() const; // the window and all its parents are shown
    bool Enabled() const;
    std::wstring ClassName() const;
    std::wstring Text() const; // WM_GETTEXT
    DWORD ProcessId() const;
    RECT Rect() const;            // screen coordinates, frame included
    std::string Describe() const; // class, id and text, for messages

    // Child control by id; an empty Window when there is none.
    Window Item(int id) const;
    // Child control by id; throws Failure naming `dialogName` when missing.
    Window RequireItem(int id, const std::string& dialogName) const;
    int ControlId() const;
    bool HasStyle(LONG style) const; // e.g. WS_VISIBLE: the control's own flag

    // Sends a message and returns its result; throws Failure when the target
    // does not answer within a few seconds.
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    void Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

private:
    HWND handle_ = nullptr;
};

// --- finding windows -------------------------------------------------------

// Visible top-level windows of a process (dialogs, message boxes, anything).
std::vector<Window> VisibleTopLevelWindows(DWORD processId);
// The first of them that is not `known`; empty when there is none.
Window OtherVisibleWindow(DWORD processId, const Window& known);
// Every control of a window, at every depth.
std::vector<Window> ChildWindows(const Window& window);

// A visible top-level dialog (#32770) of the process that has control
// `controlId`; empty when there is none right now.
Window FindDialog(DWORD processId, int controlId);
// Waits for such a dialog; fails at once when the process ends or shows a
// message box instead (its text goes into the failure message).
Window WaitForDialog(const Process& process, int controlId, Duration timeout, const std::string& what);
// Watches for `settle` that `window` stays shown as the only visible top-level
// window of the process: a message box (or any window) that comes up after it
// fails the check, as does the end of the process.
void ExpectStandsAlone(const Process& process, const Window& window, Duration settle, const std::string& what);

// Message boxes: dialogs with the text in static 65535, an icon control and
// standard buttons (IDOK, IDYES...). Buttons are found by id, never by their
// text, which is translated.
bool IsMessageBox(const Window& window);
Window FindMessageBox(DWORD processId); // visible; empty when there is none
Window WaitForMessageBox(const Process& process, Duration timeout);
std::wstring MessageBoxText(const Window& box);

// --- controls ---------------------------------------------------------------

int ComboCount(const Window& combo);
int ComboSelection(const Window& combo); // CB_ERR (-1) when nothing is selected
std::wstring ComboItemText(const Window& combo, int index);

// Selects an item as a user would see it: CB_SETCURSEL sends no notification,
// so the robot sends the parent the CBN_SELCHANGE that a mouse choice sends.
void ComboSelect(const Window& dialog, int comboId, int index);

// Clicks a button. Post when the click opens a modal window (SendMessage
// would only return once that window has closed); send otherwise.
void ClickPosted(const Window& dialog, int buttonId);
void ClickSent(const Window& dialog, int buttonId);

// The control of the dialog's thread that has the keyboard focus (the dialog
// itself when the thread reports none).
Window FocusedControl(const Window& dialog);

// Posts WM_KEYDOWN then WM_KEYUP of a virtual key to the focused control of
// the dialog, so that the key travels through the program's own message loop
// (and its PreTranslateMessage) as a typed key would.
void PostKey(const Window& dialog, UINT virtualKey);

// The title-bar close button: WM_SYSCOMMAND SC_CLOSE.
void PostCloseCommand(const Window& window);

// Answers a message box by pressing the button with `buttonId` (IDOK, IDYES...).
void AnswerMessageBox(const Window& box, int buttonId);

// Waits until every message posted so far to the thread of the combo box
// `combo` has been taken off its queue. Posts CB_SETITEMDATA with a marker
// value to the first item (same thread, same queue, handled in order), waits
// until the combo box reports the marker (or is gone), then puts the item's
// data back. Nothing the user sees changes: item data is invisible.
void WaitForPostedMessages(const Window& combo, Duration timeout);

// One line per visible top-level window of the process and per child control:
// class, id, visibility and text. Used to explain failures.
std::vector<std::string> DescribeWindows(DWORD processId);

} // namespace robot
