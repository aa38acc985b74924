#include "ui/headless/HeadlessWindow.h"

#include "ui/ListCtrl.h"
#include "ui/headless/HeadlessUi.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace ui::headless {

namespace {

std::string Narrow(std::wstring_view text)
{
    std::string out;
    for (const wchar_t c : text) {
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    }
    return out;
}

} // namespace

// Multiplies before dividing, so only the final fraction is lost: 50 x 14 units give 87 x 26
// pixels.
Size DialogUnitsToPixels(int cx, int cy) { return {cx * 7 / 4, cy * 15 / 8}; }

HeadlessWindow::HeadlessWindow(HeadlessUi& ui, const DialogTemplate& tmpl, CDialog* dialog)
    : m_ui(ui), m_template(tmpl), m_dialog(dialog), m_caption(tmpl.caption)
{
    for (const ControlTemplate& control : tmpl.controls) {
        ControlModel model;
        model.tmpl = control;
        model.text = control.text;
        model.visible = (control.flags & kHidden) == 0;
        model.enabled = (control.flags & kDisabled) == 0;
        model.size = DialogUnitsToPixels(control.place.cx, control.place.cy);
        m_controls.push_back(std::move(model));
    }
}

HeadlessWindow::~HeadlessWindow()
{
    // Also reaches objects that SubclassItem replaced earlier, so Unsubclass must bear a second
    // call.
    for (const auto& subclass : m_subclasses) {
        subclass->Unsubclass();
    }
}

void HeadlessWindow::SetItemText(int id, std::wstring_view text)
{
    ControlModel& control = Control(id);
    if (control.subclass != nullptr) {
        // Once a control is subclassed, its text goes through that object in both directions, here
        // and in ItemText. The temporary string is there because a string_view need not end in a
        // null character.
        control.subclass->SendSetText(std::wstring(text).c_str());
    } else {
        control.text = text;
    }
}

std::wstring HeadlessWindow::ItemText(int id) const
{
    const ControlModel& control = Control(id);
    return control.subclass != nullptr ? ReadWindowText(*control.subclass) : control.text;
}

IControlWindow* HeadlessWindow::SubclassItem(int id, CControl& control)
{
    ControlModel& model = Control(id);
    if (model.subclass != nullptr) {
        model.subclass->Unsubclass(); // one object per control window at a time
    }
    // Replaced objects stay in the list until the window goes, so a pointer returned earlier does
    // not dangle; unique_ptr keeps the addresses fixed while the vector grows.
    m_subclasses.push_back(std::make_unique<HeadlessControl>(m_ui, model, control));
    model.subclass = m_subclasses.back().get();
    return model.subclass;
}

std::vector<ControlTemplate> HeadlessWindow::MessageBoxControls(std::wstring_view text, unsigned type)
{
    std::vector<ControlTemplate> controls{{ControlKind::Text, kMessageBoxTextId, text, {}}};
    switch (type & 0x0F) {
    case kMbOkCancel:
        controls.push_back({ControlKind::DefPushButton, kIdOk, L"OK", {}});
        controls.push_back({ControlKind::PushButton, kIdCancel, L"Cancel", {}});
        break;
    case kMbRetryCancel:
        controls.push_back({ControlKind::DefPushButton, kIdRetry, L"&Retry", {}});
        controls.push_back({ControlKind::PushButton, kIdCancel, L"Cancel", {}});
        break;
    case kMbYesNo:
        controls.push_back({ControlKind::DefPushButton, kIdYes, L"&Yes", {}});
        controls.push_back({ControlKind::PushButton, kIdNo, L"&No", {}});
        break;
    default:
        controls.push_back({ControlKind::DefPushButton, kIdOk, L"OK", {}});
        break;
    }
    return controls;
}

std::string HeadlessWindow::Describe() const
{
    return m_dialog == nullptr ? "message box" : "dialog " + std::to_string(m_template.resourceId);
}

Size HeadlessWindow::ClientSize() const { return DialogUnitsToPixels(m_template.size.cx, m_template.size.cy); }

void HeadlessWindow::AppendSystemMenuItem(unsigned id, std::wstring_view text)
{
    // One call adds two entries: id 16 with "About" gives an empty string, then "16:About".
    m_systemMenu.push_back(L"");
    m_systemMenu.push_back(std::to_wstring(id) + L":" + std::wstring(text));
}

ControlModel& HeadlessWindow::Control(int id)
{
    return const_cast<ControlModel&>(static_cast<const HeadlessWindow&>(*this).Control(id));
}

const ControlModel& HeadlessWindow::Control(int id) const
{
    // Controls without an id of their own share kNoId, so it never matches. With duplicate ids the
    // first in template order is found.
    const auto it = std::find_if(m_controls.begin(), m_controls.end(),
                                 [id](const ControlModel& c) { return c.tmpl.id == id && id != kNoId; });
    if (it == m_controls.end()) {
        throw ScriptError("dialog " + std::to_string(m_template.resourceId) + " has no control " + std::to_string(id) +
                          " (caption \"" + Narrow(m_caption) + "\")");
    }
    return *it;
}

bool HeadlessWindow::HasControl(int id) const
{
    return std::any_of(m_controls.begin(), m_controls.end(),
                       [id](const ControlModel& c) { return c.tmpl.id == id && id != kNoId; });
}

void HeadlessWindow::CheckRadioInGroup(int id)
{
    const auto clicked = std::find_if(m_controls.begin(), m_controls.end(),
                                      [id](const ControlModel& c) { return c.tmpl.id == id && id != kNoId; });
    if (clicked == m_controls.end()) {
        return;
    }
    // With controls A, B, C, D where A and D carry kGroup, a click on C spans A to C: A and B are
    // cleared, C is checked. With no kGroup before it, the group starts at the first control.
    auto first = clicked;
    while (first != m_controls.begin() && (first->tmpl.flags & kGroup) == 0) {
        --first;
    }
    // Starts behind the clicked control, whose own kGroup flag would otherwise end the group at
    // once.
    auto last = std::next(clicked);
    while (last != m_controls.end() && (last->tmpl.flags & kGroup) == 0) {
        ++last;
    }
    for (auto it = first; it != last; ++it) {
        if (it->tmpl.kind == ControlKind::AutoRadioButton) {
            it->check = it == clicked ? 1 : 0;
        }
    }
}

int HeadlessWindow::DefaultButtonId() const
{
    for (const ControlModel& control : m_controls) {
        if (control.tmpl.kind == ControlKind::DefPushButton) {
            return control.tmpl.id;
        }
    }
    return kIdOk;
}

void HeadlessWindow::ComboReset(int id)
{
    ControlModel& combo = Control(id);
    combo.items.clear();
    combo.selection = -1;
}

int HeadlessWindow::ComboInsert(int id, int index, std::wstring_view text)
{
    ControlModel& combo = Control(id);
    const int count = static_cast<int>(combo.items.size());
    if (index == -1) {
        index = count; // -1 appends, as the real control does
    }
    if (index < 0 || index > count) {
        return -1; // CB_ERR: a position past the end
    }
    combo.items.insert(combo.items.begin() + index, std::wstring(text));
    // Keeps the same entry selected: with selection 2, inserting at 1 makes it 3, inserting at 3
    // leaves it. No selection is -1 and never passes this test, as index is at least 0 here.
    if (combo.selection >= index) {
        ++combo.selection;
    }
    return index;
}

int HeadlessWindow::ComboCount(int id) const { return static_cast<int>(Control(id).items.size()); }

std::wstring HeadlessWindow::ComboItem(int id, int index) const
{
    const ControlModel& combo = Control(id);
    if (index < 0 || index >= static_cast<int>(combo.items.size())) {
        return {};
    }
    return combo.items[static_cast<std::size_t>(index)];
}

void HeadlessWindow::ComboSelect(int id, int index)
{
    ControlModel& combo = Control(id);
    // A position out of range clears the selection instead of keeping the old one.
    combo.selection = index >= 0 && index < static_cast<int>(combo.items.size()) ? index : -1;
}

int HeadlessWindow::ListInsertColumn(int id, int index, std::wstring_view heading, int format, int width)
{
    ControlModel& list = Control(id);
    const int count = static_cast<int>(list.columns.size());
    if (index < 0) {
        return -1;
    }
    index = std::min(index, count);
    list.columns.insert(list.columns.begin() + index, ListColumnModel{std::wstring(heading), format, width});
    return index;
}

int HeadlessWindow::ListInsertItem(int id, int index, std::wstring_view text)
{
    ControlModel& list = Control(id);
    const int count = static_cast<int>(list.rows.size());
    if (index < 0) {
        return -1;
    }
    index = std::min(index, count); // past the end appends, as the real control does
    list.rows.insert(list.rows.begin() + index, ListRowModel{{std::wstring(text)}, false});
    return index;
}

bool HeadlessWindow::ListSetItemText(int id, int item, int subItem, std::wstring_view text)
{
    ControlModel& list = Control(id);
    if (item < 0 || item >= static_cast<int>(list.rows.size()) || subItem < 0) {
        return false;
    }
    std::vector<std::wstring>& texts = list.rows[static_cast<std::size_t>(item)].texts;
    // Rows start with one text and grow on demand, without a look at the column count: setting
    // sub-item 3 on a new row leaves 1 and 2 empty.
    if (subItem >= static_cast<int>(texts.size())) {
        texts.resize(static_cast<std::size_t>(subItem) + 1);
    }
    texts[static_cast<std::size_t>(subItem)] = text;
    return true;
}

std::wstring HeadlessWindow::ListItemText(int id, int item, int subItem) const
{
    const ControlModel& list = Control(id);
    if (item < 0 || item >= static_cast<int>(list.rows.size()) || subItem < 0) {
        return {};
    }
    const std::vector<std::wstring>& texts = list.rows[static_cast<std::size_t>(item)].texts;
    return subItem < static_cast<int>(texts.size()) ? texts[static_cast<std::size_t>(subItem)] : std::wstring();
}

bool HeadlessWindow::ListSetCheck(int id, int item, bool check)
{
    ControlModel& list = Control(id);
    // Without the check-box style a row has no box to tick.
    if ((list.listExStyle & kLvsExCheckBoxes) == 0 || item < 0 || item >= static_cast<int>(list.rows.size())) {
        return false;
    }
    list.rows[static_cast<std::size_t>(item)].checked = check;
    return true;
}

bool HeadlessWindow::ListCheck(int id, int item) const
{
    const ControlModel& list = Control(id);
    return item >= 0 && item < static_cast<int>(list.rows.size()) && list.rows[static_cast<std::size_t>(item)].checked;
}

void HeadlessWindow::SetTimer(unsigned id, unsigned milliseconds)
{
    // Setting an id that already runs replaces its interval and counts afresh from now.
    m_timers[id] = Timer{milliseconds, m_ui.Now() + milliseconds};
}

void HeadlessWindow::EndModal(int result)
{
    // The first result stands; later calls change nothing.
    if (!m_ended) {
        m_ended = true;
        m_result = result;
    }
}

unsigned HeadlessWindow::DueTimer(unsigned long long time, unsigned long long& due) const
{
    // 0 means nothing is due, so a timer needs an id other than 0. The caller's `due` is written
    // only on a find and not read before one. Equal times go to the lowest id, as the map is
    // sorted.
    unsigned found = 0;
    for (const auto& [id, timer] : m_timers) {
        if (timer.due <= time && (found == 0 || timer.due < due)) {
            found = id;
            due = timer.due;
        }
    }
    return found;
}

void HeadlessWindow::Rearm(unsigned id)
{
    const auto it = m_timers.find(id);
    if (it != m_timers.end()) {
        // An interval of 0 counts as 1 ms; otherwise the due time would stand still and Advance
        // would never finish.
        it->second.due += it->second.interval == 0 ? 1 : it->second.interval;
    }
}

} // namespace ui::headless
