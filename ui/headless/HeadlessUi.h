#pragma once
// The headless window system of the native world. Dialogs run their real code on
// a model of their windows; the test plays the user with a queue of steps, each
// meant for the dialog that is then on top and waiting. Time is virtual: timers
// fire only when a step advances the clock.

#include "ui/Backend.h"
#include "ui/Dialog.h"
#include "ui/headless/Recording.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace ui::headless {

// The template id under which message boxes appear to steps.
inline constexpr int kMessageBox = 0;

// Thrown when the program waits for the user and the test has nothing left to
// do, or when a step meets another dialog than it was written for.
class ScriptError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

struct MessageBoxRecord {
    std::wstring text;
    std::wstring caption;
    unsigned type = 0;
    // Template id of the owning dialog, -1 without owner. Like Windows, a box
    // shown without an owner is owned by the active dialog; the owner is
    // disabled while the box is up.
    int ownerTemplate = -1;
};

class HeadlessUi;
struct ListColumnModel;

// The top dialog as the user sees it, and what the user can do to it.
class Screen {
public:
    Screen(HeadlessUi& ui, class HeadlessWindow& window) : m_ui(ui), m_window(window) {}

    int TemplateId() const;
    std::wstring Caption() const;
    bool Visible() const;
    bool Ended() const; // the dialog has asked to end
    std::wstring Text(int id) const;
    bool ItemVisible(int id) const;
    bool ItemEnabled(int id) const;
    int Checked(int id) const;
    int ComboSelection(int id) const;
    std::vector<std::wstring> ComboItems(int id) const;
    // A list view's columns, and its rows as texts (column 0 first).
    std::vector<ListColumnModel> ListColumns(int id) const;
    std::vector<std::vector<std::wstring>> ListRows(int id) const;
    unsigned ListExtendedStyle(int id) const;
    bool ListRowChecked(int id, int row) const;
    IconHandle Icon(bool big) const;
    std::vector<std::wstring> SystemMenuItems() const;

    void Click(int id); // a visible, enabled button
    void Select(int comboId, int index);
    // Clicks the check box of a list view's row, which flips its tick.
    void TickListRow(int listId, int row);
    void PressKey(unsigned virtualKey);
    void CloseBox();
    void SysCommand(unsigned id);
    void Advance(unsigned milliseconds);
    // The dialog paints its window now.
    PaintRecord Paint();

    // Controls as the window system sees them. A control bound to a control
    // object (subclassed) gets its messages through the object's handlers.
    // The system paints the whole control now, its background erased first;
    // a control nobody subclassed reports systemPainted.
    PaintRecord PaintItem(int id);
    // What the control's latest paint drew (a PaintItem or a repaint the
    // program asked for).
    PaintRecord LastItemPaint(int id) const;
    // Paints the program forced before its RedrawWindow(kRdwUpdateNow) returned.
    int ItemRepaintCount(int id) const;
    // Invalidations the program asked for (Invalidate, RedrawWindow(kRdwInvalidate)).
    int ItemInvalidationCount(int id) const;
    // An invalidated part waits for the next paint.
    bool ItemNeedsPaint(int id) const;
    Size ItemSize(int id) const;
    // The control gets a new client size in pixels (and its size message).
    void ResizeItem(int id, int cx, int cy);
    // The window-text messages as another program sends them; `text` may be null.
    long long SendSetText(int id, const wchar_t* text);
    struct GetTextReply {
        long long result = 0;
        std::vector<wchar_t> buffer; // `capacity` characters, L'#' where nothing was written
    };
    GetTextReply SendGetText(int id, std::size_t capacity);

    // A message box that another thread (the unpacking worker) shows is modal on
    // that thread: the user sees it beside the dialog on top. Waits, within a few
    // seconds, until one is up and returns its text.
    std::wstring WaitForWorkerMessageBox();
    void AnswerWorkerMessageBox(int buttonId);

private:
    void RequireEnabled() const;

    HeadlessUi& m_ui;
    HeadlessWindow& m_window;
};

using Step = std::function<void(Screen&)>;

class HeadlessUi : public IUiBackend {
public:
    HeadlessUi();
    ~HeadlessUi() override;

    // Queues what the user does when dialog `templateId` waits on top.
    void Then(int templateId, Step step);
    bool AllStepsTaken() const { return m_steps.empty(); }

    // Every message box shown so far, from any thread; read it once the threads are done.
    const std::vector<MessageBoxRecord>& MessageBoxes() const { return m_messageBoxes; }
    // Every template id shown, in order of showing.
    const std::vector<int>& DialogsShown() const { return m_dialogsShown; }
    bool CommonControlsInitialised() const { return m_commonControls; }
    // The dialog windows open now, bottom first.
    const std::vector<HeadlessWindow*>& OpenWindows() const { return m_stack; }

    void InitCommonControls() override { m_commonControls = true; }
    int RunModal(CDialog& dialog, const DialogTemplate& tmpl, CDialog* owner) override;
    int ShowMessageBox(CDialog* owner, std::wstring_view text, std::wstring_view caption, unsigned type) override;
    IconHandle LoadIconResource(int resourceId, bool small) override;
    Size IconSize() override { return {32, 32}; }
    // The colours of a default Windows 10 scheme: window RGB(255, 255, 255),
    // highlight RGB(0, 120, 215); any other index is black until a test sets it.
    ColorRef GetSysColor(int index) override;
    void SetSysColor(int index, ColorRef color) { m_sysColors[index] = color; }

    // Virtual time, shared by every window's timers.
    unsigned long long Now() const { return m_now; }
    void Advance(unsigned milliseconds);

    std::wstring WaitForWorkerMessageBox();
    void AnswerWorkerMessageBox(int buttonId);

private:
    friend class HeadlessWindow;
    struct WorkerBox {
        std::wstring text;
        int answer = 0;
        bool answered = false;
    };

    int RunLoop(HeadlessWindow& window);
    // The window that owns a box shown for `owner`, as Windows picks it: the
    // owner's window, or without one the active (top) dialog.
    HeadlessWindow* BoxOwner(CDialog* owner);
    int ShowWorkerMessageBox(const MessageBoxRecord& record);
    // A failing test lets waiting workers go, so the program can unwind.
    void ReleaseWorkers();

    std::deque<std::pair<int, Step>> m_steps;
    std::vector<HeadlessWindow*> m_stack;
    std::vector<MessageBoxRecord> m_messageBoxes;
    std::vector<int> m_dialogsShown;
    unsigned long long m_now = 0;
    bool m_commonControls = false;

    const std::thread::id m_uiThread = std::this_thread::get_id();
    std::mutex m_workerMutex; // guards the worker boxes and the message-box records
    std::condition_variable m_workerChanged;
    std::deque<WorkerBox*> m_workerBoxes;
    bool m_releaseWorkers = false;
    std::map<int, ColorRef> m_sysColors{{kColorWindow, Rgb(255, 255, 255)}, {kColorHighlight, Rgb(0, 120, 215)}};
};

} // namespace ui::headless
