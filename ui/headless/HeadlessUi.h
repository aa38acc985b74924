#pragma once
// The headless window system of the native world. Dialogs run their real code on
// a model of their windows; the test plays the user with a queue of steps, each
// meant for the dialog that is then on top and waiting. Time is virtual: timers
// fire only when a step advances the clock.

#include "ui/Backend.h"
#include "ui/Dialog.h"
#include "ui/headless/Recording.h"
#include "ui/headless/Screen.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ui::headless {

// The template id under which message boxes appear to steps.
inline constexpr int kMessageBox = 0;

struct MessageBoxRecord {
    std::wstring text;
    std::wstring caption;
    unsigned type = 0;
    // Template id of the owning dialog, -1 without owner. Like Windows, a box
    // shown without an owner is owned by the active dialog; the owner is
    // disabled while the box is up.
    int ownerTemplate = -1;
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
