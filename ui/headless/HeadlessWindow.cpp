#include "ui/headless/HeadlessWindow.h"

#include "ui/headless/HeadlessUi.h"

#include <algorithm>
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

HeadlessWindow::HeadlessWindow(HeadlessUi& ui, const DialogTemplate& tmpl, CDialog* dialog)
    : m_ui(ui), m_template(tmpl), m_dialog(dialog), m_caption(tmpl.caption)
{
    for (const ControlTemplate& control : tmpl.controls) {
        ControlModel model;
        model.tmpl = control;
        model.text = control.text;
        model.visible = (control.flags & kHidden) == 0;
        model.enabled = (control.flags & kDisabled) == 0;
        m_controls.push_back(std::move(model));
    }
}

std::vector<ControlTemplate> HeadlessWindow::MessageBoxControls(std::wstring_view text, unsigned type)
{
    std::vector<ControlTemplate> controls{{ControlKind::Text, kMessageBoxTextId, text, {}}};
    switch (type & 0x0F) {
    case kMbOkCancel:
        controls.push_back({ControlKind::DefPushButton, kIdOk, L"OK", {}});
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

Size HeadlessWindow::ClientSize() const
{
    // Dialog units at the base units of Tahoma 9 on a 96-dpi screen.
    return {m_template.size.cx * 7 / 4, m_template.size.cy * 15 / 8};
}

void HeadlessWindow::AppendSystemMenuItem(unsigned id, std::wstring_view text)
{
    m_systemMenu.push_back(L"");
    m_systemMenu.push_back(std::to_wstring(id) + L":" + std::wstring(text));
}

ControlModel& HeadlessWindow::Control(int id)
{
    return const_cast<ControlModel&>(static_cast<const HeadlessWindow&>(*this).Control(id));
}

const ControlModel& HeadlessWindow::Control(int id) const
{
    const auto it = std::find_if(m_controls.begin(), m_controls.end(),
                                 [id](const ControlModel& c) { return c.tmpl.id == id && id != kNoId; });
    if (it == m_controls.end()) {
        throw ScriptError("dialog " + std::to_string(m_template.resourceId) + " has no control " +
                          std::to_string(id) + " (caption \"" + Narrow(m_caption) + "\")");
    }
    return *it;
}

bool HeadlessWindow::HasControl(int id) const
{
    return std::any_of(m_controls.begin(), m_controls.end(),
                       [id](const ControlModel& c) { return c.tmpl.id == id && id != kNoId; });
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
    combo.selection = index >= 0 && index < static_cast<int>(combo.items.size()) ? index : -1;
}

void HeadlessWindow::SetTimer(unsigned id, unsigned milliseconds)
{
    m_timers[id] = Timer{milliseconds, m_ui.Now() + milliseconds};
}

void HeadlessWindow::EndModal(int result)
{
    if (!m_ended) {
        m_ended = true;
        m_result = result;
    }
}

unsigned HeadlessWindow::DueTimer(unsigned long long time, unsigned long long& due) const
{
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
        it->second.due += it->second.interval == 0 ? 1 : it->second.interval;
    }
}

} // namespace ui::headless
