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

std::string DescribeTop(const HeadlessWindow& window)
{
    std::string text =
        window.Dialog() == nullptr ? "message box" : "dialog " + std::to_string(window.Template().resourceId);
    return text;
}

} // namespace

HeadlessUi::HeadlessUi() = default;
HeadlessUi::~HeadlessUi() = default;

void HeadlessUi::Then(int templateId, Step step) { m_steps.emplace_back(templateId, std::move(step)); }

int HeadlessUi::RunModal(CDialog& dialog, const DialogTemplate& tmpl, CDialog*)
{
    HeadlessWindow window(*this, tmpl, &dialog);
    OpenWindow open(m_stack, window);
    dialog.HandleInitDialog();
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
    HeadlessWindow* const ownerWindow = BoxOwner(owner);
    const MessageBoxRecord record{std::wstring(text), std::wstring(caption), type,
                                  ownerWindow != nullptr ? ownerWindow->Template().resourceId : -1};
    const OwnedBox owned(ownerWindow);
    {
        const std::lock_guard<std::mutex> lock(m_workerMutex);
        m_messageBoxes.push_back(record);
    }
    const std::vector<ControlTemplate> controls = HeadlessWindow::MessageBoxControls(text, type);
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
    if (m_releaseWorkers) {
        return kIdOk;
    }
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
            throw ScriptError(DescribeTop(window) + " waits for the user, but the test has no step left");
        }
        auto [templateId, step] = std::move(m_steps.front());
        m_steps.pop_front();
        if (templateId != window.Template().resourceId) {
            ReleaseWorkers();
            throw ScriptError(
                "a step for " +
                (templateId == kMessageBox ? std::string("a message box") : "dialog " + std::to_string(templateId)) +
                " met " + DescribeTop(window));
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
        next->Rearm(nextId);
        next->Dialog()->HandleTimer(nextId);
    }
    m_now = end;
}

int Screen::TemplateId() const { return m_window.Template().resourceId; }
std::wstring Screen::Caption() const { return m_window.Caption(); }
bool Screen::Visible() const { return m_window.IsVisible(); }
bool Screen::Ended() const { return m_window.Ended(); }
std::wstring Screen::Text(int id) const { return m_window.ItemText(id); }
bool Screen::ItemVisible(int id) const { return m_window.Control(id).visible; }
bool Screen::ItemEnabled(int id) const { return m_window.Control(id).enabled; }
int Screen::Checked(int id) const { return m_window.Check(id); }
int Screen::ComboSelection(int id) const { return m_window.ComboSelection(id); }
std::vector<std::wstring> Screen::ComboItems(int id) const { return m_window.Control(id).items; }
std::vector<ListColumnModel> Screen::ListColumns(int id) const { return m_window.Control(id).columns; }
unsigned Screen::ListExtendedStyle(int id) const { return m_window.Control(id).listExStyle; }
bool Screen::ListRowChecked(int id, int row) const { return m_window.ListCheck(id, row); }

std::vector<std::vector<std::wstring>> Screen::ListRows(int id) const
{
    const ControlModel& list = m_window.Control(id);
    std::vector<std::vector<std::wstring>> rows;
    for (int row = 0; row < static_cast<int>(list.rows.size()); ++row) {
        std::vector<std::wstring> texts;
        for (int column = 0; column < static_cast<int>(list.columns.size()); ++column) {
            texts.push_back(m_window.ListItemText(id, row, column));
        }
        rows.push_back(std::move(texts));
    }
    return rows;
}

void Screen::TickListRow(int listId, int row)
{
    RequireEnabled();
    const ControlModel& list = m_window.Control(listId);
    if (!list.visible || !list.enabled || !m_window.IsVisible()) {
        throw ScriptError("list " + std::to_string(listId) + " cannot be clicked: it is hidden or disabled");
    }
    if (!m_window.ListSetCheck(listId, row, !m_window.ListCheck(listId, row))) {
        throw ScriptError("list " + std::to_string(listId) + " has no check box in row " + std::to_string(row));
    }
}
IconHandle Screen::Icon(bool big) const { return m_window.Icon(big); }
std::vector<std::wstring> Screen::SystemMenuItems() const { return m_window.SystemMenuItems(); }

// What the user cannot do to a window that a message box it owns disables.
void Screen::RequireEnabled() const
{
    if (m_window.DisabledByOwnedBox()) {
        throw ScriptError(DescribeTop(m_window) + " is disabled: a message box it owns is up");
    }
}

void Screen::Click(int id)
{
    RequireEnabled();
    ControlModel& control = m_window.Control(id);
    if (!control.visible || !control.enabled || !m_window.IsVisible()) {
        throw ScriptError("control " + std::to_string(id) + " of dialog " + std::to_string(TemplateId()) +
                          " cannot be clicked: it is hidden or disabled");
    }
    if (m_window.Dialog() == nullptr) {
        m_window.EndModal(id); // a message box answers with the button's id
        return;
    }
    if (control.tmpl.kind == ControlKind::AutoCheckBox) {
        control.check = control.check == 0 ? 1 : 0;
    }
    if (control.tmpl.kind == ControlKind::AutoRadioButton) {
        m_window.CheckRadioInGroup(id);
    }
    m_window.Dialog()->HandleCommand(id, kBnClicked);
}

void Screen::Select(int comboId, int index)
{
    RequireEnabled();
    m_window.ComboSelect(comboId, index);
    m_window.Dialog()->HandleCommand(comboId, kCbnSelChange);
}

void Screen::PressKey(unsigned virtualKey)
{
    RequireEnabled();
    CDialog* dialog = m_window.Dialog();
    if (dialog == nullptr) {
        // A message box: Enter answers with its default button, Escape cancels if it can.
        if (virtualKey == kVkReturn) {
            m_window.EndModal(m_window.DefaultButtonId());
        } else if (virtualKey == kVkEscape && m_window.HasControl(kIdCancel)) {
            m_window.EndModal(kIdCancel);
        }
        return;
    }
    if (dialog->HandlePreTranslate(Message{kWmKeyDown, virtualKey, 0})) {
        return;
    }
    // What the system's dialog manager does with the keys it sees.
    if (virtualKey == kVkReturn) {
        dialog->HandleCommand(m_window.DefaultButtonId(), kBnClicked);
    } else if (virtualKey == kVkEscape) {
        dialog->HandleCommand(kIdCancel, kBnClicked);
    }
}

void Screen::CloseBox() { SysCommand(kScClose); }

void Screen::SysCommand(unsigned id)
{
    RequireEnabled();
    CDialog* dialog = m_window.Dialog();
    if (dialog == nullptr) {
        if (id == kScClose && m_window.HasControl(kIdCancel)) {
            m_window.EndModal(kIdCancel);
        } else if (id == kScClose && !m_window.HasControl(kIdNo)) {
            m_window.EndModal(kIdOk); // an OK-only box closes with OK
        }
        return;
    }
    if (dialog->HandleSysCommand(id)) {
        return;
    }
    switch (id & 0xFFF0) {
    case kScClose:
        // The close box of a dialog is its cancel command, unless a disabled Cancel
        // button forbids it.
        if (!m_window.HasControl(kIdCancel) || m_window.Control(kIdCancel).enabled) {
            dialog->HandleCommand(kIdCancel, kBnClicked);
        }
        break;
    case kScMinimize:
        m_window.SetMinimized(true);
        break;
    case kScRestore:
        m_window.SetMinimized(false);
        break;
    default:
        break;
    }
}

void Screen::Advance(unsigned milliseconds) { m_ui.Advance(milliseconds); }
std::wstring Screen::WaitForWorkerMessageBox() { return m_ui.WaitForWorkerMessageBox(); }
void Screen::AnswerWorkerMessageBox(int buttonId) { m_ui.AnswerWorkerMessageBox(buttonId); }

PaintRecord Screen::Paint()
{
    PaintRecord record;
    const Size client = m_window.ClientSize();
    RecordingContext dc(record, {0, 0, client.cx, client.cy});
    IPaintContext& paint = dc;
    record.systemPainted = !m_window.Dialog()->HandlePaint(paint);
    return record;
}

PaintRecord Screen::PaintItem(int id)
{
    ControlModel& control = m_window.Control(id);
    if (control.subclass == nullptr) {
        PaintRecord record;
        record.systemPainted = true;
        return record;
    }
    control.needsPaint = true;
    control.needsErase = true;
    control.subclass->PaintNow();
    return control.lastPaint;
}

PaintRecord Screen::LastItemPaint(int id) const { return m_window.Control(id).lastPaint; }
int Screen::ItemRepaintCount(int id) const { return m_window.Control(id).repaints; }
int Screen::ItemInvalidationCount(int id) const { return m_window.Control(id).invalidations; }
bool Screen::ItemNeedsPaint(int id) const { return m_window.Control(id).needsPaint; }
Size Screen::ItemSize(int id) const { return m_window.Control(id).size; }

void Screen::ResizeItem(int id, int cx, int cy)
{
    ControlModel& control = m_window.Control(id);
    if (control.subclass != nullptr) {
        control.subclass->Resize(cx, cy);
    } else {
        control.size = Size{cx, cy};
    }
}

long long Screen::SendSetText(int id, const wchar_t* text)
{
    ControlModel& control = m_window.Control(id);
    if (control.subclass != nullptr) {
        return control.subclass->SendSetText(text);
    }
    control.text = text != nullptr ? text : L"";
    return 1;
}

Screen::GetTextReply Screen::SendGetText(int id, std::size_t capacity)
{
    GetTextReply reply;
    reply.buffer.assign(capacity, L'#');
    ControlModel& control = m_window.Control(id);
    reply.result = control.subclass != nullptr ? control.subclass->SendGetText(capacity, reply.buffer.data())
                                               : CopyWindowText(control.text, capacity, reply.buffer.data());
    return reply;
}

ColorRef HeadlessUi::GetSysColor(int index)
{
    const auto it = m_sysColors.find(index);
    return it != m_sysColors.end() ? it->second : Rgb(0, 0, 0);
}

} // namespace ui::headless
