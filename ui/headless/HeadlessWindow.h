#pragma once
// The model of one dialog window: its caption, its controls, its timers. Built
// from the same template as the real window.

#include "ui/Backend.h"
#include "ui/Dialog.h"
#include "ui/headless/HeadlessControl.h"

#include <cstddef>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ui::headless {

class HeadlessUi;

// Dialog units to pixels at the base units of Tahoma 9 on a 96-dpi screen
// (7 x 15 pixels per character cell, 4 x 8 dialog units per cell), truncated.
Size DialogUnitsToPixels(int cx, int cy);

class HeadlessWindow : public IDialogWindow {
public:
    // A dialog window on `tmpl`; `dialog` is null for a message box.
    HeadlessWindow(HeadlessUi& ui, const DialogTemplate& tmpl, CDialog* dialog);
    // The window goes: its subclassed controls let go of their objects.
    ~HeadlessWindow() override;
    HeadlessWindow(const HeadlessWindow&) = delete;
    HeadlessWindow& operator=(const HeadlessWindow&) = delete;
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

    void SetItemText(int id, std::wstring_view text) override;
    std::wstring ItemText(int id) const override;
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

    void ListSetExtendedStyle(int id, unsigned styles) override { Control(id).listExStyle = styles; }
    int ListInsertColumn(int id, int index, std::wstring_view heading, int format, int width) override;
    void ListDeleteAllItems(int id) override { Control(id).rows.clear(); }
    int ListInsertItem(int id, int index, std::wstring_view text) override;
    bool ListSetItemText(int id, int item, int subItem, std::wstring_view text) override;
    int ListItemCount(int id) const override { return static_cast<int>(Control(id).rows.size()); }
    std::wstring ListItemText(int id, int item, int subItem) const override;
    bool ListSetCheck(int id, int item, bool check) override;
    bool ListCheck(int id, int item) const override;

    void SetTimer(unsigned id, unsigned milliseconds) override;
    void KillTimer(unsigned id) override { m_timers.erase(id); }
    void EndModal(int result) override;
    IControlWindow* SubclassItem(int id, CControl& control) override;

    // For the backend and the test's Screen.
    const DialogTemplate& Template() const { return m_template; }
    // "message box" or "dialog <template id>", for the script's errors.
    std::string Describe() const;
    CDialog* Dialog() const { return m_dialog; }
    bool Ended() const { return m_ended; }
    int Result() const { return m_result; }
    void SetMinimized(bool minimized) { m_minimized = minimized; }
    // A message box owned by this window disables it while the box is up: the
    // user can do nothing to the window until the box is answered. The box may
    // be another thread's.
    void OwnedBoxShown() { ++m_ownedBoxes; }
    void OwnedBoxGone() { --m_ownedBoxes; }
    bool DisabledByOwnedBox() const { return m_ownedBoxes.load() > 0; }
    IconHandle Icon(bool big) const { return big ? m_bigIcon : m_smallIcon; }
    const std::vector<std::wstring>& SystemMenuItems() const { return m_systemMenu; }
    ControlModel& Control(int id);
    const ControlModel& Control(int id) const;
    bool HasControl(int id) const;
    int DefaultButtonId() const;
    // What clicking an automatic radio button does: it is checked and the
    // other automatic radio buttons of its group (from the control that starts
    // the group up to the next one that does) are cleared.
    void CheckRadioInGroup(int id);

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
    std::vector<ControlModel> m_controls; // never resized after construction: models stay put
    std::vector<std::unique_ptr<HeadlessControl>> m_subclasses;
    std::map<unsigned, Timer> m_timers;
    std::vector<std::wstring> m_systemMenu;
    IconHandle m_bigIcon;
    IconHandle m_smallIcon;
    bool m_visible = false;
    bool m_minimized = false;
    bool m_ended = false;
    int m_result = 0;
    std::atomic<int> m_ownedBoxes{0};
};

} // namespace ui::headless
