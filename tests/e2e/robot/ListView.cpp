#include "ListView.h"

#include <commctrl.h>

#include <vector>

namespace robot {
namespace {

// Characters read for one cell or heading; the pages' cells are short.
constexpr size_t kTextCapacity = 260;

// A block of memory in the process that owns a window, freed again at the end
// of the call that needed it.
class RemoteBlock {
 public:
  RemoteBlock(const Window& window, size_t size) : size_(size) {
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, window.ProcessId());
    if (!process_)
      Fail("cannot open the process of " + window.Describe() + ": error " + std::to_string(GetLastError()));
    address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (!address_) {
      DWORD error = GetLastError();
      CloseHandle(process_);
      Fail("VirtualAllocEx in the process of " + window.Describe() + " failed: error " + std::to_string(error));
    }
  }
  ~RemoteBlock() {
    VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    CloseHandle(process_);
  }
  RemoteBlock(const RemoteBlock&) = delete;
  RemoteBlock& operator=(const RemoteBlock&) = delete;

  // The remote address `offset` bytes into the block.
  void* At(size_t offset) const { return static_cast<char*>(address_) + offset; }

  void Write(size_t offset, const void* data, size_t size) const {
    SIZE_T written = 0;
    if (offset + size > size_ || !WriteProcessMemory(process_, At(offset), data, size, &written) || written != size)
      Fail("WriteProcessMemory failed: error " + std::to_string(GetLastError()));
  }
  void Read(size_t offset, void* data, size_t size) const {
    SIZE_T read = 0;
    if (offset + size > size_ || !ReadProcessMemory(process_, At(offset), data, size, &read) || read != size)
      Fail("ReadProcessMemory failed: error " + std::to_string(GetLastError()));
  }

 private:
  HANDLE process_ = nullptr;
  void* address_ = nullptr;
  size_t size_;
};

// Sends `message` with a structure (whose text buffer lies right behind it in
// the remote block) and reads the text back.
template <typename Structure>
std::wstring RemoteText(const Window& list, UINT message, WPARAM wParam, Structure structure) {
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

}  // namespace

int ListViewCount(const Window& list) { return static_cast<int>(list.Send(LVM_GETITEMCOUNT)); }

std::wstring ListViewText(const Window& list, int item, int column) {
  LVITEMW cell{};
  cell.iSubItem = column;
  return RemoteText(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(item), cell);
}

std::wstring ListViewColumnHeading(const Window& list, int column) {
  LVCOLUMNW heading{};
  heading.mask = LVCF_TEXT;
  return RemoteText(list, LVM_GETCOLUMNW, static_cast<WPARAM>(column), heading);
}

bool ListViewChecked(const Window& list, int item) {
  // The state image index is 2 for a ticked box, 1 for an empty one.
  LRESULT state = list.Send(LVM_GETITEMSTATE, static_cast<WPARAM>(item), LVIS_STATEIMAGEMASK);
  return ((static_cast<UINT>(state) & LVIS_STATEIMAGEMASK) >> 12) == 2;
}

void ListViewSetChecked(const Window& list, int item, bool checked) {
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

}  // namespace robot
