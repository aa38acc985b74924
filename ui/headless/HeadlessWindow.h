#pragma once
// The model of one dialog window: its caption, its controls' texts and states,
// its timers. Built from the same template as the real window.

#include "ui/Backend.h"
#include "ui/Dialog.h"

#include <map>
#include <string>
#include <vector>

namespace ui::headless {

class HeadlessUi;

struct ControlModel {
    ControlTemplate tmpl{ControlKind::Text, kNoId, L"", {}};
    std::wstring text;
    bool visible = true;
    bool enabled = true;
    int check = 0;
    std::vector<std::wstring> items;
    int selection = -1;
};

class HeadlessWindow : public IDialogWindow {
public:
    // A dialog window on `tmpl`; `dialog` is null for a message box.
    HeadlessWindow(HeadlessUi& ui, const DialogTemplate& tmpl, CDialog* dialog);
    // A message box with its text static and the buttons of `type`.
    static std::vector<ControlTemplate> MessageBoxControls(std::wstring_view text, unsigned type);

    void SetCaption(std::wstring_view text) override { m_caption = text; }
    std::wstring Caption() const override { return m_caption; }
    void Show(bool show) override { m_visible = show; }
    bool IsVisible() const override { return m_visible; }
    bool IsMinimized() const override { return m_minimized; }
    Size ClientSize() const override;
    void SetIcon(IconHandle icon, bool big) override { (big ? m_bigIcon : m_smallIcon) = icon; }
    bool HasSystemMenu() const override { return (m_template.flags & kSystemMenu) != 0; }
    void AppendSystemMenuItem(unsigned id, std::wstring_view text) override;

    void SetItemText(int id, std::wstring_view text) override { Control(id).text = text; }
    std::wstring ItemText(int id) const override { return Control(id).text; }
    void ShowItem(int id, bool show) override { Control(id).visible = show; }
    void EnableItem(int id, bool enable) override { Control(id).enabled = enable; }
    void SetCheck(int id, int state) override { Control(id).check = state; }
    int Check(int id) const override { return Control(id).check; }

    void ComboReset(int id) override;
    int ComboInsert(int id, int index, std::wstring_view text) override;
    int ComboCount(int id) const override;
    std::wstring ComboItem(int id, int index) const override;
    int ComboSelection(int id) const override { return Control(id).selection; }
    void ComboSelect(int id, int index) override;

    void SetTimer(unsigned id, unsigned milliseconds) override;
    void KillTimer(unsigned id) override { m_timers.erase(id); }
    void EndModal(int result) override;

    // For the backend and the test's Screen.
    const DialogTemplate& Template() const { return m_template; }
    CDialog* Dialog() const { return m_dialog; }
    bool Ended() const { return m_ended; }
    int Result() const { return m_result; }
    void SetMinimized(bool minimized) { m_minimized = minimized; }
    IconHandle Icon(bool big) const { return big ? m_bigIcon : m_smallIcon; }
    const std::vector<std::wstring>& SystemMenuItems() const { return m_systemMenu; }
    ControlModel& Control(int id);
    const ControlModel& Control(int id) const;
    bool HasControl(int id) const;
    int DefaultButtonId() const;

    // Timers due at or before `time`: the earliest one, or 0.
    unsigned DueTimer(unsigned long long time, unsigned long long& due) const;
    void Rearm(unsigned id);

private:
    struct Timer {
        unsigned interval;
        unsigned long long due;
    };

    HeadlessUi& m_ui;
    const DialogTemplate& m_template;
    CDialog* m_dialog;
    std::wstring m_caption;
    std::vector<ControlModel> m_controls;
    std::map<unsigned, Timer> m_timers;
    std::vector<std::wstring> m_systemMenu;
    IconHandle m_bigIcon;
    IconHandle m_smallIcon;
    bool m_visible = false;
    bool m_minimized = false;
    bool m_ended = false;
    int m_result = 0;
};

} // namespace ui::headless
