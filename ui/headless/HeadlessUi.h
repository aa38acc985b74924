#pragma once
// The headless window system of the native world. Dialogs run their real code on
// a model of their windows; the test plays the user with a queue of steps, each
// meant for the dialog that is then on top and waiting. Time is virtual: timers
// fire only when a step advances the clock.

#include "ui/Backend.h"
#include "ui/Dialog.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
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
    int ownerTemplate = -1; // template id of the owning dialog, -1 without owner
};

struct PaintRecord {
    bool systemPainted = false; // the dialog left painting to the system
    bool iconBackgroundErased = false;
    struct IconDraw {
        int x;
        int y;
        IconHandle icon;
    };
    std::vector<IconDraw> icons;
};

class HeadlessUi;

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
    IconHandle Icon(bool big) const;
    std::vector<std::wstring> SystemMenuItems() const;

    void Click(int id);              // a visible, enabled button
    void Select(int comboId, int index);
    void PressKey(unsigned virtualKey);
    void CloseBox();
    void SysCommand(unsigned id);
    void Advance(unsigned milliseconds);
    PaintRecord Paint();

private:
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

    // Virtual time, shared by every window's timers.
    unsigned long long Now() const { return m_now; }
    void Advance(unsigned milliseconds);

private:
    friend class HeadlessWindow;
    int RunLoop(HeadlessWindow& window);

    std::deque<std::pair<int, Step>> m_steps;
    std::vector<HeadlessWindow*> m_stack;
    std::vector<MessageBoxRecord> m_messageBoxes;
    std::vector<int> m_dialogsShown;
    unsigned long long m_now = 0;
    bool m_commonControls = false;
};

} // namespace ui::headless
