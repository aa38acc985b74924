#include "ListView.h"

#include <commctrl.h>

#include <vector>

#include "RemoteBlock.h"

namespace robot {
namespace {

// Characters read for one cell or heading; the pages' cells are short.
constexpr size_t kTextCapacity = 260;

// Sends `message` with a structure (whose text buffer lies right behind it in
// the remote block) and reads the text back.
template <typename Structure>
std::wstring RemoteText(const Window& list, UINT message, WPARAM wParam, Structure structure)
{
    RemoteBlock block(list, sizeof(Structure) + kTextCapacity * sizeof(wchar_t));
    structure.pszText = static_cast<LPWSTR>(block.At(sizeof(Structure)));
    structure.cchTextMax = static_cast<int>(kTextCapacity);
    block.Write(0, &structure, sizeof structure);
    std::vector<wchar_t> zeros(kTextCapacity, L'\0');
    block.Write(sizeof(Structure), zeros.data(), zeros.size() * sizeof(wchar_t));
    list.Send(message, wParam, reinterpret_cast<LPARAM>(block.At(0)));
    std::vector<wchar_t> text(kTextCapacity, L'\0');
    block.Read(sizeof(Structure), text.data(), text.size() * sizeof(wchar_t));
    text.back() = L'\0';
    return text.data();
}

} // namespace

int ListViewCount(const Window& list) { return static_cast<int>(list.Send(LVM_GETITEMCOUNT)); }

std::wstring ListViewText(const Window& list, int item, int column)
{
    LVITEMW cell{};
    cell.iSubItem = column;
    return RemoteText(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(item), cell);
}

std::wstring ListViewColumnHeading(const Window& list, int column)
{
    LVCOLUMNW heading{};
    heading.mask = LVCF_TEXT;
    return RemoteText(list, LVM_GETCOLUMNW, static_cast<WPARAM>(column), heading);
}

bool ListViewChecked(const Window& list, int item)
{
    // The state image index is 2 for a ticked box, 1 for an empty one.
    LRESULT state = list.Send(LVM_GETITEMSTATE, static_cast<WPARAM>(item), LVIS_STATEIMAGEMASK);
    return ((static_cast<UINT>(state) & LVIS_STATEIMAGEMASK) >> 12) == 2;
}

void ListViewSetChecked(const Window& list, int item, bool checked)
{
    LVITEMW change{};
    change.stateMask = LVIS_STATEIMAGEMASK;
    change.state = INDEXTOSTATEIMAGEMASK(checked ? 2 : 1);
    RemoteBlock block(list, sizeof change);
    block.Write(0, &change, sizeof change);
    if (!list.Send(LVM_SETITEMSTATE, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(block.At(0))))
        Fail("LVM_SETITEMSTATE refused row " + std::to_string(item) + " of " + list.Describe());
    if (ListViewChecked(list, item) != checked)
        Fail("row " + std::to_string(item) + " of " + list.Describe() + " did not become " +
             (checked ? "ticked" : "unticked"));
}

} // namespace robot
