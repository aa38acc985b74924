/*
 * Runs modal dialogs and message boxes as window models that take queued test steps until one of
 * them ends the window. RunModal and ShowMessageBox put a model on the stack and enter RunLoop; a
 * step may open a further window, so these loops nest and draw from one queue. A box from another
 * thread bypasses the stack and blocks that thread until a step answers it or ReleaseWorkers lets
 * it go. The mutex covers the worker state and the message-box records, so steps, stack and clock
 * have to stay on the thread that built the object.
 */
#include "ui/headless/HeadlessUi.h"

#include "ui/headless/HeadlessWindow.h"

#include <chrono>

#include <string>

namespace ui::headless {

namespace {

// Keeps the stack of open windows and the dialog's window pointer right even
// when a step fails and the modal loops unwind.
class OpenWindow {
public:
    OpenWindow(std::vector<HeadlessWindow*>& stack, HeadlessWindow& window) : m_stack(stack)
    {
        m_stack.push_back(&window);
        if (window.Dialog() != nullptr) {
            window.Dialog()->Attach(&window);
        }
    }
    ~OpenWindow()
    {
        HeadlessWindow* window = m_stack.back();
        m_stack.pop_back();
        if (window->Dialog() != nullptr) {
            window->Dialog()->Attach(nullptr);
        }
    }
    OpenWindow(const OpenWindow&) = delete;
    OpenWindow& operator=(const OpenWindow&) = delete;

private:
    std::vector<HeadlessWindow*>& m_stack;
};

// While a box is up its owner is disabled.
class OwnedBox {
public:
    explicit OwnedBox(HeadlessWindow* owner) : m_owner(owner)
    {
        if (m_owner != nullptr) {
            m_owner->OwnedBoxShown();
        }
    }
    ~OwnedBox()
    {
        if (m_owner != nullptr) {
            m_owner->OwnedBoxGone();
        }
    }
    OwnedBox(const OwnedBox&) = delete;
    OwnedBox& operator=(const OwnedBox&) = delete;

private:
    HeadlessWindow* m_owner;
};

} // namespace

HeadlessUi::HeadlessUi() = default;
HeadlessUi::~HeadlessUi() = default;

void HeadlessUi::Then(int templateId, Step step) { m_steps.emplace_back(templateId, std::move(step)); }

int HeadlessUi::RunModal(CDialog& dialog, const DialogTemplate& tmpl, CDialog*)
{
    HeadlessWindow window(*this, tmpl, &dialog);
    // Declared after the window, so it is destroyed first: the dialog lets go of its pointer and
    // the stack of its entry while the window still exists.
    OpenWindow open(m_stack, window);
    dialog.HandleInitDialog();
    // The init handler may have called EndModal already. Then the dialog is neither shown nor
    // recorded, and RunLoop returns its result without taking a step.
    if (!window.Ended()) {
        window.Show(true);
        m_dialogsShown.push_back(tmpl.resourceId);
    }
    const int result = RunLoop(window);
    dialog.HandleDestroy();
    return result;
}

HeadlessWindow* HeadlessUi::BoxOwner(CDialog* owner)
{
    for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it) {
        if (owner == nullptr || (*it)->Dialog() == owner) {
            return *it;
        }
    }
    return nullptr;
}

int HeadlessUi::ShowMessageBox(CDialog* owner, std::wstring_view text, std::wstring_view caption, unsigned type)
{
    // As the Win32 backend does: another thread's box has no owner (it would
    // disable a dialog of this thread) and stays on top so the user sees it.
    if (std::this_thread::get_id() != m_uiThread) {
        return ShowWorkerMessageBox({std::wstring(text), std::wstring(caption), type | kMbTopmost, -1});
    }
    // Looked up before the box goes on the stack; afterwards a null owner would match the new box
    // itself.
    HeadlessWindow* const ownerWindow = BoxOwner(owner);
    const MessageBoxRecord record{std::wstring(text), std::wstring(caption), type,
                                  ownerWindow != nullptr ? ownerWindow->Template().resourceId : -1};
    const OwnedBox owned(ownerWindow);
    {
        // Held only for the append: the steps run by RunLoop below may take this mutex themselves,
        // and it is not recursive.
        const std::lock_guard<std::mutex> lock(m_workerMutex);
        m_messageBoxes.push_back(record);
    }
    const std::vector<ControlTemplate> controls = HeadlessWindow::MessageBoxControls(text, type);
    // The window keeps a reference to its template, so the template must be a local that outlives
    // it.
    const DialogTemplate tmpl{kMessageBox, caption, {}, kTitleBar | kSystemMenu, controls};
    HeadlessWindow window(*this, tmpl, nullptr);
    OpenWindow open(m_stack, window);
    window.Show(true);
    return RunLoop(window);
}

int HeadlessUi::ShowWorkerMessageBox(const MessageBoxRecord& record)
{
    std::unique_lock<std::mutex> lock(m_workerMutex);
    m_messageBoxes.push_back(record);
    // After a release a late box is still recorded, but gets OK without waiting for a step.
    if (m_releaseWorkers) {
        return kIdOk;
    }
    // Lives on the worker's own stack. The queue holds a bare pointer, which is taken out under
    // the same lock that sets the answer, before this thread can wake and return.
    WorkerBox box{record.text};
    m_workerBoxes.push_back(&box);
    m_workerChanged.notify_all();
    m_workerChanged.wait(lock, [&box] { return box.answered; });
    return box.answer;
}

std::wstring HeadlessUi::WaitForWorkerMessageBox()
{
    std::unique_lock<std::mutex> lock(m_workerMutex);
    // Real time, not virtual: the worker really runs. The bound only keeps a
    // broken test from hanging.
    if (!m_workerChanged.wait_for(lock, std::chrono::seconds(20), [this] { return !m_workerBoxes.empty(); })) {
        // ReleaseWorkers locks the same mutex, so it has to be free first.
        lock.unlock();
        ReleaseWorkers();
        throw ScriptError("no message box from another thread came up");
    }
    return m_workerBoxes.front()->text;
}

void HeadlessUi::AnswerWorkerMessageBox(int buttonId)
{
    const std::lock_guard<std::mutex> lock(m_workerMutex);
    if (m_workerBoxes.empty()) {
        throw ScriptError("no message box from another thread is up to be answered");
    }
    m_workerBoxes.front()->answer = buttonId;
    m_workerBoxes.front()->answered = true;
    m_workerBoxes.pop_front();
    m_workerChanged.notify_all();
}

void HeadlessUi::ReleaseWorkers()
{
    const std::lock_guard<std::mutex> lock(m_workerMutex);
    m_releaseWorkers = true;
    for (WorkerBox* box : m_workerBoxes) {
        box->answer = kIdOk;
        box->answered = true;
    }
    m_workerBoxes.clear();
    m_workerChanged.notify_all();
}

int HeadlessUi::RunLoop(HeadlessWindow& window)
{
    while (!window.Ended()) {
        if (m_steps.empty()) {
            ReleaseWorkers();
            throw ScriptError(window.Describe() + " waits for the user, but the test has no step left");
        }
        // Taken off the queue before it runs, because it may open a dialog whose nested loop reads
        // the front of the same queue. With steps for 100, 101, 100, the first can open 101, which
        // takes the second; the third waits until 101 has ended.
        auto [templateId, step] = std::move(m_steps.front());
        m_steps.pop_front();
        if (templateId != window.Template().resourceId) {
            ReleaseWorkers();
            throw ScriptError(
                "a step for " +
                (templateId == kMessageBox ? std::string("a message box") : "dialog " + std::to_string(templateId)) +
                " met " + window.Describe());
        }
        Screen screen(*this, window);
        try {
            step(screen);
        } catch (...) {
            ReleaseWorkers();
            throw;
        }
    }
    return window.Result();
}

IconHandle HeadlessUi::LoadIconResource(int resourceId, bool small)
{
    // Distinct, recognisable handles: the resource id, with bit 16 for the small size.
    return IconHandle{static_cast<std::uintptr_t>(resourceId) | (small ? 0x10000u : 0u)};
}

void HeadlessUi::Advance(unsigned milliseconds)
{
    const unsigned long long end = m_now + milliseconds;
    // Looks through the stack anew for each tick, since a handler can set or kill timers or end a
    // dialog. From time 0, timers of 100 and 250 ms and Advance(300) tick at 100, 200, 250 and
    // 300.
    for (;;) {
        HeadlessWindow* next = nullptr;
        unsigned nextId = 0;
        unsigned long long nextDue = 0;
        for (HeadlessWindow* window : m_stack) {
            unsigned long long due = 0;
            const unsigned id = window->Ended() ? 0 : window->DueTimer(end, due);
            if (id != 0 && (next == nullptr || due < nextDue)) {
                next = window;
                nextId = id;
                nextDue = due;
            }
        }
        if (next == nullptr) {
            break;
        }
        m_now = nextDue;
        // Rearmed before the handler runs, so a KillTimer or SetTimer made there has the last
        // word.
        next->Rearm(nextId);
        next->Dialog()->HandleTimer(nextId);
    }
    m_now = end;
}

ColorRef HeadlessUi::GetSysColor(int index)
{
    const auto it = m_sysColors.find(index);
    return it != m_sysColors.end() ? it->second : Rgb(0, 0, 0);
}

} // namespace ui::headless
