/*
 * Finds, reads and drives another process's windows through their handles. The finders list the
 * top-level windows afresh at each call and narrow them by process, class and control id; the
 * waiting functions repeat those finders until a deadline and give up early when the process ends.
 * Most messages go through Window::Send, which throws when no answer comes. Code that must survive
 * a vanishing window calls SendMessageTimeoutW or PostMessageW itself. A Window is only a handle,
 * so what it names can disappear between any two calls.
 */
#include "Window.h"

namespace robot {
namespace {

// Long enough for a busy program, short enough to fail a hung one quickly.
constexpr UINT kSendTimeoutMs = 5000;

// Serves both EnumWindows and EnumChildWindows. `param` points to the caller's vector, which stays
// alive because both calls return only after the last callback; returning TRUE keeps the
// enumeration going.
BOOL CALLBACK CollectWindow(HWND handle, LPARAM param)
{
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(handle);
    return TRUE;
}

// The result is a snapshot: a window on it may be gone by the time a caller asks about it.
std::vector<HWND> AllTopLevel()
{
    std::vector<HWND> windows;
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

} // namespace

// --- Window -----------------------------------------------------------------

bool Window::Exists() const { return handle_ && IsWindow(handle_); }
// The handle is tested first, so an empty or destroyed window counts as not visible rather than as
// an error. Waits for a window to go away rely on that.
bool Window::Visible() const { return Exists() && IsWindowVisible(handle_); }
bool Window::Enabled() const { return Exists() && IsWindowEnabled(handle_); }

std::wstring Window::ClassName() const
{
    wchar_t name[256] = L"";
    if (handle_)
        GetClassNameW(handle_, name, 256);
    return name;
}

std::wstring Window::Text() const
{
    if (!Exists())
        Fail("cannot read the text of a window that no longer exists");
    LRESULT length = Send(WM_GETTEXTLENGTH);
    // WM_GETTEXTLENGTH leaves out the terminating null, but WM_GETTEXT needs room for it. For "OK"
    // the length is 2, the buffer 3 and the copied count 2, so the resize drops the null. It also
    // drops the rest of the buffer if the text became shorter between the two messages.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    LRESULT copied = Send(WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(copied));
    return text;
}

DWORD Window::ProcessId() const
{
    DWORD pid = 0;
    if (handle_)
        GetWindowThreadProcessId(handle_, &pid);
    return pid;
}

RECT Window::Rect() const
{
    RECT rect{};
    if (!handle_ || !GetWindowRect(handle_, &rect))
        Fail("GetWindowRect failed for " + Describe());
    return rect;
}

std::string Window::Describe() const
{
    if (!handle_)
        return "(no window)";
    if (!IsWindow(handle_))
        return "(destroyed window)";
    // Send must not be used here: on failure it calls Describe for its own message, so the two
    // would call each other for a window that does not answer. When either message fails, the text
    // is just left out.
    std::string text;
    DWORD_PTR length = 0;
    // Describe is used while reporting failures: never throw from here.
    if (SendMessageTimeoutW(handle_, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs, &length)) {
        std::wstring buffer(length + 1, L'\0');
        DWORD_PTR copied = 0;
        if (SendMessageTimeoutW(handle_, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()),
                                SMTO_ABORTIFHUNG, kSendTimeoutMs, &copied)) {
            buffer.resize(copied);
            text = Quote(buffer);
        }
    }
    // A greyed OK button gives "Button id 1 visible disabled" and then its text.
    return Utf8(ClassName()) + " id " + std::to_string(ControlId()) +
           (IsWindowVisible(handle_) ? " visible" : " hidden") + (IsWindowEnabled(handle_) ? "" : " disabled") +
           (text.empty() ? "" : " " + text);
}

Window Window::Item(int id) const { return Window(handle_ ? GetDlgItem(handle_, id) : nullptr); }

Window Window::RequireItem(int id, const std::string& dialogName) const
{
    Window item = Item(id);
    if (!item)
        Fail(dialogName + " has no control " + std::to_string(id));
    return item;
}

int Window::ControlId() const { return handle_ ? GetDlgCtrlID(handle_) : 0; }

// All bits of `style` must be set, not just one of them.
bool Window::HasStyle(LONG style) const { return handle_ && (GetWindowLongW(handle_, GWL_STYLE) & style) == style; }

LRESULT Window::Send(UINT message, WPARAM wParam, LPARAM lParam) const
{
    // The answer comes back apart from the call's success, so a window that answers 0 is not taken
    // for one that did not answer.
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(handle_, message, wParam, lParam, SMTO_ABORTIFHUNG, kSendTimeoutMs, &result)) {
        // Read before Describe runs, since the calls it makes can overwrite the thread's last
        // error.
        DWORD error = GetLastError();
        Fail("message " + Hex(message) + " to " + Describe() + " was not answered (error " + std::to_string(error) +
             ")");
    }
    return static_cast<LRESULT>(result);
}

void Window::Post(UINT message, WPARAM wParam, LPARAM lParam) const
{
    // Success means only that the message is in the queue, not that the program has handled it.
    if (!PostMessageW(handle_, message, wParam, lParam))
        Fail("PostMessage to " + Describe() + " failed with error " + std::to_string(GetLastError()));
}

// --- finding windows --------------------------------------------------------

std::vector<Window> VisibleTopLevelWindows(DWORD processId)
{
    std::vector<Window> result;
    for (HWND handle : AllTopLevel()) {
        Window window(handle);
        if (window.ProcessId() == processId && IsWindowVisible(handle))
            result.push_back(window);
    }
    return result;
}

Window OtherVisibleWindow(DWORD processId, const Window& known)
{
    // An empty `known` matches no window, so the first visible one is returned.
    for (const Window& window : VisibleTopLevelWindows(processId))
        if (window.Handle() != known.Handle())
            return window;
    return Window();
}

std::vector<Window> ChildWindows(const Window& window)
{
    std::vector<HWND> handles;
    EnumChildWindows(window.Handle(), CollectWindow, reinterpret_cast<LPARAM>(&handles));
    // The range constructor builds each Window from its HWND, which works although that
    // constructor is explicit.
    return std::vector<Window>(handles.begin(), handles.end());
}

Window FindDialog(DWORD processId, int controlId)
{
    for (const Window& window : VisibleTopLevelWindows(processId)) {
        // Message boxes have the same class, so only the control id tells the wanted dialog from
        // them.
        if (window.ClassName() == kDialogClass && window.Item(controlId))
            return window;
    }
    return Window();
}

Window WaitForDialog(const Process& process, int controlId, Duration timeout, const std::string& what)
{
    Window found;
    // Fail throws out of the condition and so ends the wait at once, without using up the timeout.
    // The message box is looked for first, which also keeps a box that happens to have a control
    // `controlId` from being taken for the dialog.
    WaitUntil(timeout,
              what + " (a visible dialog of pid " + std::to_string(process.Id()) + " with control " +
                  std::to_string(controlId) + ")",
              [&] {
                  // A message box fails the wait even when the dialog is up
                  // beside it: the user would have to answer it first.
                  if (Window box = FindMessageBox(process.Id()))
                      Fail(what + ": a message box came up, " + Quote(box.Text()) + " saying " +
                           Quote(MessageBoxText(box)));
                  found = FindDialog(process.Id(), controlId);
                  if (found)
                      return true;
                  // Looked at only after the search, so a dialog that was found is returned
                  // without asking about the process.
                  if (!process.Running())
                      Fail(what + ": " + process.HowItEnded() + " before showing it");
                  return false;
              });
    log::Info("found " + what + ": " + found.Describe());
    return found;
}

void ExpectStandsAlone(const Process& process, const Window& window, Duration settle, const std::string& what)
{
    Deadline deadline(settle);
    for (;;) {
        // The process is checked before the window, so that a program that ended is reported as
        // such and not as a window that went missing.
        if (!process.Running())
            Fail(what + ": " + process.HowItEnded());
        if (!window.Visible())
            Fail(what + ": the window is no longer shown, " + window.Describe());
        for (const Window& other : VisibleTopLevelWindows(process.Id())) {
            if (other.Handle() == window.Handle())
                continue;
            std::string detail = other.Describe();
            if (IsMessageBox(other))
                detail += " saying " + Quote(MessageBoxText(other));
            Fail(what + ": another window of " + Utf8(process.Name()) + " came up beside it, " + detail);
        }
        // Tested after the checks, so they run at least once even when `settle` is zero.
        if (deadline.Passed())
            break;
        Sleep(kPollInterval);
    }
    log::Ok(what + ": no other window of " + Utf8(process.Name()) + " within " + std::to_string(settle.count()) +
            " ms");
}

bool IsMessageBox(const Window& window)
{
    // Ordinary dialogs may have a static 65535 too (an id-less control in a
    // classic template gets 0xFFFF), so also ask for the message box's icon
    // control (1088 under Wine, 20 under Windows) and one of its buttons.
    if (window.ClassName() != kDialogClass)
        return false;
    Window text = window.Item(kMessageBoxTextId);
    if (!text || text.ClassName() != L"Static")
        return false;
    if (!window.Item(kMessageBoxIconIdWine) && !window.Item(kMessageBoxIconIdWindows))
        return false;
    // One of these is enough, since which buttons a box has depends on how it was opened.
    for (int id : {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO}) {
        if (window.Item(id))
            return true;
    }
    return false;
}

Window FindMessageBox(DWORD processId)
{
    for (const Window& window : VisibleTopLevelWindows(processId)) {
        if (IsMessageBox(window))
            return window;
    }
    return Window();
}

Window WaitForMessageBox(const Process& process, Duration timeout)
{
    Window found;
    WaitUntil(timeout, "a message box of pid " + std::to_string(process.Id()), [&] {
        found = FindMessageBox(process.Id());
        // A box that is found ends the wait before the process is asked about; only a round
        // without one can fail because the program ended.
        if (found)
            return true;
        if (!process.Running())
            Fail("waiting for a message box: " + process.HowItEnded());
        return false;
    });
    log::Info("found message box: " + found.Describe() + " saying " + Quote(MessageBoxText(found)));
    return found;
}

std::wstring MessageBoxText(const Window& box) { return box.RequireItem(kMessageBoxTextId, "message box").Text(); }

// --- controls -----------------------------------------------------------------

int ComboCount(const Window& combo) { return static_cast<int>(combo.Send(CB_GETCOUNT)); }

int ComboSelection(const Window& combo) { return static_cast<int>(combo.Send(CB_GETCURSEL)); }

std::wstring ComboItemText(const Window& combo, int index)
{
    LRESULT length = combo.Send(CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
    // Must come before the buffer is made: CB_ERR is -1, so length + 1 would be 0 and the text
    // would be copied into a buffer with no room.
    if (length == CB_ERR)
        Fail("combo box " + combo.Describe() + " has no item " + std::to_string(index));
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    LRESULT copied = combo.Send(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    if (copied == CB_ERR)
        Fail("CB_GETLBTEXT " + std::to_string(index) + " failed on " + combo.Describe());
    text.resize(static_cast<size_t>(copied));
    return text;
}

void ComboSelect(const Window& dialog, int comboId, int index)
{
    Window combo = dialog.RequireItem(comboId, "dialog");
    // CB_SETCURSEL also returns CB_ERR when index -1 clears the selection as asked, so that case
    // is not a failure.
    if (combo.Send(CB_SETCURSEL, static_cast<WPARAM>(index)) == CB_ERR && index != -1)
        Fail("combo box " + std::to_string(comboId) + " refused selection " + std::to_string(index));
    // Sent, not posted: the dialog has handled the new selection by the time this returns.
    dialog.Send(WM_COMMAND, MAKEWPARAM(comboId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo.Handle()));
}

void ClickPosted(const Window& dialog, int buttonId) { dialog.RequireItem(buttonId, "dialog").Post(BM_CLICK); }

// Goes through Send, so a click handler that takes longer than kSendTimeoutMs makes this throw.
void ClickSent(const Window& dialog, int buttonId) { dialog.RequireItem(buttonId, "dialog").Send(BM_CLICK); }

Window FocusedControl(const Window& dialog)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    DWORD thread = GetWindowThreadProcessId(dialog.Handle(), nullptr);
    // GetFocus would only see the robot's own thread. A focus in some other window of the
    // program's thread is not accepted, and the dialog itself is returned instead.
    if (GetGUIThreadInfo(thread, &info) && info.hwndFocus &&
        (info.hwndFocus == dialog.Handle() || IsChild(dialog.Handle(), info.hwndFocus)))
        return Window(info.hwndFocus);
    return dialog;
}

void PostKey(const Window& dialog, UINT virtualKey)
{
    Window target = FocusedControl(dialog);
    UINT scanCode = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
    // The low word is the repeat count and bits 16 to 23 the scan code. The key-up adds bit 30
    // (the key was down before) and bit 31 (it is being released). With Enter's usual scan code
    // 0x1C, down is 0x001C0001 and up is 0xC01C0001.
    LPARAM down = 1 | (static_cast<LPARAM>(scanCode) << 16);
    LPARAM up = down | (1LL << 30) | (1LL << 31);
    // Taken before the key is posted, because afterwards the window may no longer be there to
    // describe.
    const std::string targetName = target.Describe();
    target.Post(WM_KEYDOWN, virtualKey, down);
    // The key-down may already have closed the window (the program runs on
    // while we post): then there is nobody left to release the key to.
    bool released = PostMessageW(target.Handle(), WM_KEYUP, virtualKey, up);
    log::Info("posted key " + Hex(virtualKey) + (released ? " down and up" : " down (the window was gone for the up)") +
              " to " + targetName);
}

void PostCloseCommand(const Window& window) { window.Post(WM_SYSCOMMAND, SC_CLOSE); }

void AnswerMessageBox(const Window& box, int buttonId)
{
    Window button = box.RequireItem(buttonId, "message box");
    // Posted, so that the robot does not wait inside the click for whatever the program does next.
    // The wait below ends when the box is hidden or destroyed, as Visible is false for both.
    button.Post(BM_CLICK);
    WaitUntil(5000ms, "the message box to close after button " + std::to_string(buttonId),
              [&] { return !box.Visible(); });
}

void WaitForPostedMessages(const Window& combo, Duration timeout)
{
    // The keys before the marker may end the dialog at any moment, so nothing
    // here throws when the combo box goes away: a window that is gone took its
    // queue with it, and the caller's checks say what happened.
    auto itemData = [&](LRESULT& value) {
        // False means that no answer came, and `value` is then left alone.
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutW(combo.Handle(), CB_GETITEMDATA, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs, &result))
            return false;
        value = static_cast<LRESULT>(result);
        return true;
    };
    LRESULT original = 0;
    if (!itemData(original))
        return;
    // The marker needs a first item, so an empty combo box cannot be used here.
    if (original == CB_ERR)
        Fail("combo box " + combo.Describe() + " has no item to carry a marker");
    // The marker must differ from the item's own data, or the wait would end before the posted
    // message was handled. An item that already holds 0x5eed gets 0x5eee.
    const LRESULT marker = original == 0x5eed ? 0x5eee : 0x5eed;
    if (!PostMessageW(combo.Handle(), CB_SETITEMDATA, 0, marker))
        return;
    WaitUntil(timeout, "the program to take its posted messages off the queue", [&] {
        LRESULT value = 0;
        // Sent messages are answered ahead of posted ones, so this query can see the old value
        // while the marker still waits in the queue. Seeing the marker means that the messages
        // posted before it have been taken off.
        return !itemData(value) || value == marker;
    });
    DWORD_PTR ignored = 0;
    // The result is ignored because the combo box may be gone by now, and its item data with it.
    SendMessageTimeoutW(combo.Handle(), CB_SETITEMDATA, 0, original, SMTO_ABORTIFHUNG, kSendTimeoutMs, &ignored);
}

std::vector<std::string> DescribeWindows(DWORD processId)
{
    std::vector<std::string> lines;
    for (const Window& window : VisibleTopLevelWindows(processId)) {
        RECT rect{};
        // Called directly because Window::Rect throws. A window that has just gone is listed with
        // a position and size of zero.
        GetWindowRect(window.Handle(), &rect);
        lines.push_back(window.Describe() + " at " + std::to_string(rect.left) + "," + std::to_string(rect.top) + " " +
                        std::to_string(rect.right - rect.left) + "x" + std::to_string(rect.bottom - rect.top));
        // Children of every depth get the same indent, so the lines do not show which control lies
        // inside which.
        for (const Window& child : ChildWindows(window))
            lines.push_back("    " + child.Describe());
    }
    return lines;
}

} // namespace robot
